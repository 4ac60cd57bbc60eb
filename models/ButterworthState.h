/*
 * Declares the per-channel Butterworth record: four SVF sections as memory, the processing rate
 * and smoothing coefficient, and two smoothed controls whose targets the processor sets.
 */
#pragma once

#include "SmoothedControl.h"
#include "SvfSection.h"

#include <array>
#include <cstdint>

// Per-channel record of the eighth-order Butterworth cascade.
struct ButterworthState
{
    // filter memory
    std::array<SvfSection, 4> sections{};

    double processingRate = 96000.0;
    double smoothingCoefficient = 0.01;

    // controls
    SmoothedControl cutoff{ 1000.0 };
    SmoothedControl resonance{ 0.2 };

    int32_t svfMode = 0;

    double process (double x) noexcept;
    void reset() noexcept;
    void applyProcessingRate (double rate, double coefficient) noexcept;
};
