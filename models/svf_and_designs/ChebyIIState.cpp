#include "svf_and_designs/ChebyIIState.h"

#include <cmath>

namespace
{
constexpr double redesignThresholdDb = 0.1;
} // namespace

double ChebyIIState::process (double x) noexcept
{
    cutoff.step (smoothingCoefficient);
    attenuationDb.step (smoothingCoefficient);

    if (std::abs (attenuationDb.current - designedAttenuationDb) > redesignThresholdDb)
        design();

    return processSections (x, cutoff.current, processingRate);
}

void ChebyIIState::design() noexcept
{
    // The designed value records the control itself, so a control held below the floor does
    // not trigger a redesign on every sample.
    designedAttenuationDb = attenuationDb.current;
    const double attenuation =
        attenuationDb.current > minimumAttenuationDb ? attenuationDb.current : minimumAttenuationDb;

    adopt (designInverseChebyshevSections (attenuation));
}

void ChebyIIState::applyProcessingRate (double rate, double coefficient) noexcept
{
    processingRate = rate;
    smoothingCoefficient = coefficient;
    reset();
    cutoff.snap();
    attenuationDb.snap();
    design();
}
