#pragma once

#include <array>

// Sixth-order low-passes as three state-variable sections, each output taken as its low-pass
// plus c times its high-pass, which places a pair of transmission zeros at the section's
// frequency over sqrt(c). Frequencies are relative to the cutoff.
struct LowPassSectionDesign
{
    std::array<double, 3> frequencyScale{};
    std::array<double, 3> damping{};
    std::array<double, 3> zeroCoefficient{};
};

// Elliptic (Cauer) low-pass of order 6 with the given pass-band ripple (dB, > 0 and < 60) and a
// 60 dB stop band; the pass-band edge is the cutoff. Poles and zeros follow the Jacobi-function
// construction of Orfanidis, "Lecture notes on elliptic filter design" (2006).
LowPassSectionDesign designEllipticSections (double rippleDb) noexcept;

// Inverse Chebyshev (type II) low-pass of order 6 with the given stop-band attenuation
// (dB, above about 3.01); the -3 dB point is the cutoff.
LowPassSectionDesign designInverseChebyshevSections (double attenuationDb) noexcept;

// One sample through the three sections in order; g0 is the prewarped cutoff tan(pi fc / rate)
// and states holds (s1, s2) of section 0, 1, 2.
double processLowPassSections (double input, double g0, const std::array<double, 3>& frequencyScale,
                               const std::array<double, 3>& damping, const std::array<double, 3>& zeroCoefficient,
                               std::array<double, 6>& states) noexcept;
