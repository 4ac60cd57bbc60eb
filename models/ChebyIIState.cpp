/*
 * Runs the inverse Chebyshev low-pass one sample at a time: it steps cutoff and attenuation,
 * redesigns the section coefficients only when attenuation has drifted far enough from the last
 * design, then filters through prewarped sections. A non-finite output clears the memory and
 * returns silence.
 */
#include "ChebyIIState.h"

#include "LowPassSections.h"
#include "NonFinite.h"
#include "Prewarp.h"

#include <cmath>

namespace
{
constexpr double redesignThresholdDb = 0.1;
constexpr double cutoffLimitFactor = 0.45;
} // namespace

double ChebyIIState::process (double x) noexcept
{
    cutoff.step (smoothingCoefficient);
    attenuationDb.step (smoothingCoefficient);

    // Example: designed at 40 dB, a glide to 40.05 dB keeps the old coefficients, and 40.11 dB
    // triggers a redesign.
    if (std::abs (attenuationDb.current - designedAttenuationDb) > redesignThresholdDb)
        design();

    const double g0 = prewarpedGain (cutoff.current, processingRate, cutoffLimitFactor);
    const double y = processLowPassSections (x, g0, frequencyScale, damping, zeroCoefficient, sectionStates);

    if (isNonFinite (y))
    {
        reset();
        return 0.0;
    }
    return y;
}

void ChebyIIState::design() noexcept
{
    // The designed value records the control itself, so a control held below the floor does
    // not trigger a redesign on every sample.
    designedAttenuationDb = attenuationDb.current;
    // The floor only bounds the value handed to the designer.
    const double attenuation =
        attenuationDb.current > minimumAttenuationDb ? attenuationDb.current : minimumAttenuationDb;

    const LowPassSectionDesign sections = designInverseChebyshevSections (attenuation);
    frequencyScale = sections.frequencyScale;
    damping = sections.damping;
    zeroCoefficient = sections.zeroCoefficient;
}

void ChebyIIState::reset() noexcept
{
    sectionStates.fill (0.0);
}

void ChebyIIState::applyProcessingRate (double rate, double coefficient) noexcept
{
    processingRate = rate;
    smoothingCoefficient = coefficient;
    reset();
    cutoff.snap();
    attenuationDb.snap();
    // Designing after the snap makes the coefficients match the attenuation target right away, not
    // a value partway through a glide.
    design();
}
