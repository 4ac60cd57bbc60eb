/*
 * Clears the four SVF sections of the Butterworth record, and on a rate change stores the rate and
 * coefficient, then snaps cutoff and resonance to their targets.
 */
#include "ButterworthState.h"

// Placeholder until the Butterworth cascade lands.
double ButterworthState::process (double x) noexcept
{
    return x;
}

void ButterworthState::reset() noexcept
{
    for (auto& section : sections)
        section.reset();
}

void ButterworthState::applyProcessingRate (double rate, double coefficient) noexcept
{
    processingRate = rate;
    smoothingCoefficient = coefficient;
    reset();
    cutoff.snap();
    resonance.snap();
}
