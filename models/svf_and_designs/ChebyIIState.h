#pragma once

#include "framework/SmoothedControl.h"

#include <array>

// Per-channel record of the sixth-order inverse Chebyshev (type II) low-pass: flat pass band,
// equiripple stop band of attenuationDb, the cutoff at the -3 dB point.
struct ChebyIIState
{
    // Below about 3 dB the design has no -3 dB point and fails: held at a sane floor.
    static constexpr double minimumAttenuationDb = 20.0;

    // filter memory: three sections x (s1, s2)
    std::array<double, 6> sectionStates{};

    // designed coefficients
    std::array<double, 3> frequencyScale{};
    std::array<double, 3> damping{};
    std::array<double, 3> zeroCoefficient{};

    double processingRate = 96000.0;
    double smoothingCoefficient = 0.01;

    // controls
    SmoothedControl cutoff{ 1000.0 };
    SmoothedControl attenuationDb{ 60.0 };
    double designedAttenuationDb = -1.0; // -1 until the first design

    double process (double x) noexcept;
    // Redesigns the sections for the current attenuation and records it as designed.
    void design() noexcept;
    void reset() noexcept;
    void applyProcessingRate (double rate, double coefficient) noexcept;
};
