#include "svf_and_designs/EllipticState.h"

#include <cmath>

namespace
{
constexpr double redesignThresholdDb = 0.01;
} // namespace

double EllipticState::process (double x) noexcept
{
    cutoff.step (smoothingCoefficient);
    rippleDb.step (smoothingCoefficient);

    if (std::abs (rippleDb.current - designedRippleDb) > redesignThresholdDb)
        design();

    return processSections (x * inputGain, cutoff.current, processingRate);
}

void EllipticState::design() noexcept
{
    // The designed value records the control itself, so a control held below the floor does
    // not trigger a redesign on every sample.
    designedRippleDb = rippleDb.current;
    const double ripple = rippleDb.current > minimumRippleDb ? rippleDb.current : minimumRippleDb;

    adopt (designEllipticSections (ripple));
    // Even order: the gain at 0 Hz sits at the bottom of the ripple band.
    inputGain = std::pow (10.0, -ripple / 20.0);
}

void EllipticState::applyProcessingRate (double rate, double coefficient) noexcept
{
    processingRate = rate;
    smoothingCoefficient = coefficient;
    reset();
    cutoff.snap();
    rippleDb.snap();
    design();
}
