#include "svf_and_designs/ChebyIIState.h"

#include <cmath>

double ChebyIIState::process (double x) noexcept
{
    cutoff.step (smoothingCoefficient);
    // A glide redesigns once per threshold step of the smoothed value, not every sample.
    if (std::abs (attenuationDb.step (smoothingCoefficient) - designedAttenuationDb) > redesignThresholdDb)
        design();

    return processSections (x);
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
    restartAtRate (*this, rate, coefficient, cutoff, attenuationDb);
    design();
}
