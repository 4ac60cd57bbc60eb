#pragma once

#include "framework/MathConstants.h"

#include <cmath>

// Highest frequency, as a share of the processing rate, that the filters prewarp: tan stays
// clear of its pole at Nyquist (tan(0.47 pi) = 10.6).
constexpr double prewarpCeiling = 0.47;

// Bilinear prewarp of a frequency in Hz, unlimited: g = tan(pi f / rate).
inline double bilinearGain (double frequencyHz, double rateHz) noexcept
{
    return std::tan (pi * frequencyHz / rateHz);
}

// Bilinear prewarp of a cutoff in Hz: limited to limitFactor x rate above (tested first)
// and 10 Hz below, so tan never nears its pole at Nyquist.
inline double prewarpedGain (double frequencyHz, double rateHz, double limitFactor) noexcept
{
    const double upper = limitFactor * rateHz;
    if (frequencyHz > upper)
        frequencyHz = upper;
    else if (frequencyHz < 10.0)
        frequencyHz = 10.0;
    return bilinearGain (frequencyHz, rateHz);
}

// Coefficient G = g / (1 + g) of a zero-delay-feedback one-pole with prewarped gain g.
inline double onePoleCoefficient (double g) noexcept
{
    return g / (1.0 + g);
}
