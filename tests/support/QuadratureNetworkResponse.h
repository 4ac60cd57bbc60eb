#pragma once

// Closed forms of the phase-difference network and its band limiter, from their designed
// coefficients: every stage a bilinear one-pole, with g = c / (1 - c) for coefficient c.

#include "framework/MathConstants.h"
#include "modulated/PhaseDifferenceNetwork.h"

#include <array>
#include <complex>

// Bilinear transform variable s = (z - 1) / (z + 1) on the unit circle at f.
inline std::complex<double> bilinearS (double frequencyHz, double rate)
{
    const auto z = std::polar (1.0, twoPi * frequencyHz / rate);
    return (z - 1.0) / (z + 1.0);
}

// A chain of all-passes (g - s) / (g + s).
inline std::complex<double> chainResponse (const std::array<double, 6>& coefficients, double frequencyHz, double rate)
{
    const auto s = bilinearS (frequencyHz, rate);
    std::complex<double> h = 1.0;
    for (const double c : coefficients)
    {
        const double g = c / (1.0 - c);
        h *= (g - s) / (g + s);
    }
    return h;
}

// The band limiter: a low-pass at the upper edge times a high-pass at the lower edge.
inline std::complex<double> bandLimiterResponse (const BandLimiter& limiter, double frequencyHz, double rate)
{
    const auto s = bilinearS (frequencyHz, rate);
    const double gHi = limiter.upperCoefficient / (1.0 - limiter.upperCoefficient);
    const double gLo = limiter.lowerCoefficient / (1.0 - limiter.lowerCoefficient);
    return gHi / (s + gHi) * s / (s + gLo);
}

// How far the two chains' phase difference departs from 90 degrees at f, in radians.
inline double quadratureError (const PhaseDifferenceNetwork& network, double frequencyHz, double rate)
{
    return std::arg (chainResponse (network.coefficientsA, frequencyHz, rate) /
                     chainResponse (network.coefficientsB, frequencyHz, rate)) -
           halfPi;
}
