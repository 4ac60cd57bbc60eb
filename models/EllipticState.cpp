#include "EllipticState.h"

#include "LowPassSections.h"
#include "NonFinite.h"
#include "Prewarp.h"

#include <cmath>

namespace
{
constexpr double redesignThresholdDb = 0.01;
constexpr double cutoffLimitFactor = 0.45;
} // namespace

double EllipticState::process (double x) noexcept
{
    cutoff.step (smoothingCoefficient);
    rippleDb.step (smoothingCoefficient);

    if (std::abs (rippleDb.current - designedRippleDb) > redesignThresholdDb)
        design();

    const double g0 = prewarpedGain (cutoff.current, processingRate, cutoffLimitFactor);
    const double y =
        processLowPassSections (x * inputGain, g0, frequencyScale, damping, zeroCoefficient, sectionStates);

    if (isNonFinite (y))
    {
        reset();
        return 0.0;
    }
    return y;
}

void EllipticState::design() noexcept
{
    // The designed value records the control itself, so a control held below the floor does
    // not trigger a redesign on every sample.
    designedRippleDb = rippleDb.current;
    const double ripple = rippleDb.current > minimumRippleDb ? rippleDb.current : minimumRippleDb;

    const LowPassSectionDesign sections = designEllipticSections (ripple);
    frequencyScale = sections.frequencyScale;
    damping = sections.damping;
    zeroCoefficient = sections.zeroCoefficient;
    // Even order: the gain at 0 Hz sits at the bottom of the ripple band.
    inputGain = std::pow (10.0, -ripple / 20.0);
}

void EllipticState::reset() noexcept
{
    sectionStates.fill (0.0);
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
