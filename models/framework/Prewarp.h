#pragma once

#include "framework/MathConstants.h"

#include <cmath>

// Bilinear prewarp of a cutoff in Hz: limited to limitFactor x rate above (tested first)
// and 10 Hz below, so tan never nears its pole at Nyquist.
inline double prewarpedGain (double frequencyHz, double rateHz, double limitFactor) noexcept
{
    const double upper = limitFactor * rateHz;
    if (frequencyHz > upper)
        frequencyHz = upper;
    else if (frequencyHz < 10.0)
        frequencyHz = 10.0;
    return std::tan (pi * frequencyHz / rateHz);
}

// Coefficient G = g / (1 + g) of a zero-delay-feedback one-pole with prewarped gain g.
inline double onePoleCoefficient (double g) noexcept
{
    return g / (1.0 + g);
}
