/*
 * Zeroes s1, s2 and the last sinh and asinh values, and on a rate change stores the rate and snaps
 * cutoff and resonance.
 */
#include "SvfState.h"

// Placeholder until the antisaturating SVF lands.
double SvfState::process (double x) noexcept
{
    return x;
}

void SvfState::reset() noexcept
{
    s1 = 0.0;
    s2 = 0.0;
    lastSinh = 0.0;
    lastAsinh = 0.0;
}

void SvfState::applyProcessingRate (double rate, double coefficient) noexcept
{
    processingRate = rate;
    smoothingCoefficient = coefficient;
    reset();
    cutoff.snap();
    resonance.snap();
}
