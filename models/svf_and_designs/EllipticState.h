#pragma once

#include "framework/SmoothedControl.h"

#include <array>

// Per-channel record of the sixth-order elliptic low-pass: equiripple pass band of rippleDb,
// a 60 dB stop band, the cutoff at the pass-band edge.
struct EllipticState
{
    // Below this the design degenerates (no ripple leaves no discrimination): held here.
    static constexpr double minimumRippleDb = 0.01;

    // filter memory: three sections x (s1, s2)
    std::array<double, 6> sectionStates{};

    // designed coefficients
    std::array<double, 3> frequencyScale{};
    std::array<double, 3> damping{};
    std::array<double, 3> zeroCoefficient{};
    double inputGain = 1.0;

    double processingRate = 96000.0;
    double smoothingCoefficient = 0.01;

    // controls
    SmoothedControl cutoff{ 1000.0 };
    SmoothedControl rippleDb{ 0.5 };
    double designedRippleDb = -1.0; // -1 until the first design

    double process (double x) noexcept;
    // Redesigns the sections for the current ripple and records it as designed.
    void design() noexcept;
    void reset() noexcept;
    void applyProcessingRate (double rate, double coefficient) noexcept;
};
