#include "svf_and_designs/ChebyIIState.h"

#include "svf_and_designs/DesignedSections.h"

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

    return processDesignedSections (*this, x);
}

void ChebyIIState::design() noexcept
{
    // The designed value records the control itself, so a control held below the floor does
    // not trigger a redesign on every sample.
    designedAttenuationDb = attenuationDb.current;
    const double attenuation =
        attenuationDb.current > minimumAttenuationDb ? attenuationDb.current : minimumAttenuationDb;

    adoptDesign (*this, designInverseChebyshevSections (attenuation));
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
    design();
}
