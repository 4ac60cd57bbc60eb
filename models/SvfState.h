/*
 * Declares the per-channel state-variable record: s1, s2 and the last sinh and asinh values as
 * memory, a noise seed, the rate and smoothing coefficient, two smoothed controls, and the mode
 * and iteration settings.
 */
#pragma once

#include "SmoothedControl.h"

#include <cstdint>

// Per-channel record of the antisaturating state-variable filter.
struct SvfState
{
    // filter memory
    double s1 = 0.0;
    double s2 = 0.0;
    double lastSinh = 0.0;
    double lastAsinh = 0.0;

    // reset leaves the seed untouched, so the noise sequence carries on across resets.
    uint32_t noiseSeed = 0xa5a5a5a5u;

    double processingRate = 96000.0;
    double smoothingCoefficient = 0.01;

    // controls
    SmoothedControl cutoff{ 1000.0 };
    SmoothedControl resonance{ 0.2 };

    // discrete settings
    int32_t svfMode = 0;
    int32_t iterations = 4;

    double process (double x) noexcept;
    void reset() noexcept;
    void applyProcessingRate (double rate, double coefficient) noexcept;
};
