#pragma once

#include "framework/RecordRate.h"
#include "framework/SmoothedControl.h"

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

// Highest cutoff of the two designed low-passes, as a share of the processing rate: a little
// below the prewarp ceiling of the other filters.
constexpr double designedLowPassCutoffCeiling = 0.45;

// What the elliptic and inverse Chebyshev records share: three designed sections and their
// memory, run at a smoothed cutoff. Each record adds the control its design follows, its
// redesign rule and its design, which it hands to adopt.
struct DesignedLowPass
{
    // filter memory: three sections x (s1, s2), section 0 first
    std::array<double, 6> sectionStates{};

    // designed coefficients
    std::array<double, 3> frequencyScale{};
    std::array<double, 3> damping{};
    std::array<double, 3> zeroCoefficient{};

    double processingRate = initialProcessingRate;
    double smoothingCoefficient = initialSmoothingCoefficient;

    // controls
    SmoothedControl cutoff{ 1000.0 }; // Hz, held within 10 Hz .. 0.45 x the rate

    // Takes over a design's coefficients; the section states carry on.
    void adopt (const LowPassSectionDesign& design) noexcept;

    // One sample through sections 0, 1 and 2 at the cutoff's current value (the caller steps
    // it). A non-finite output clears the section states and comes out as 0.
    double processSections (double input) noexcept;

    // Zeroes the six section states; the design, the rate and the cutoff stay.
    void reset() noexcept;
};
