#include "ChebyshevState.h"

// Placeholder until the Chebyshev cascade lands.
double ChebyshevState::process (double x) noexcept
{
    return x;
}

void ChebyshevState::reset() noexcept
{
    for (auto& section : sections)
        section.reset();
}

void ChebyshevState::applyProcessingRate (double rate, double coefficient) noexcept
{
    processingRate = rate;
    smoothingCoefficient = coefficient;
    reset();
    cutoff.snap();
    rippleDb.snap();
}
