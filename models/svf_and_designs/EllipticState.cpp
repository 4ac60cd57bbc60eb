#include "svf_and_designs/EllipticState.h"

#include <cmath>

double EllipticState::process (double x) noexcept
{
    cutoff.step (smoothingCoefficient);
    // A glide redesigns once per threshold step of the smoothed value, not every sample.
    if (std::abs (rippleDb.step (smoothingCoefficient) - designedRippleDb) > redesignThresholdDb)
        design();

    return processSections (x * inputGain);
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
    restartAtRate (*this, rate, coefficient, cutoff, rippleDb);
    design();
}
