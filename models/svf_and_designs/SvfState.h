#pragma once

#include "framework/RecordRate.h"
#include "framework/SmoothedControl.h"

#include <cstdint>

// Per-channel record of the antisaturating state-variable filter: a zero-delay-feedback SVF
// whose damping 2 R bp becomes 2 (h - 1) bp + 2 sinh(bp), so damping grows with the band-pass
// level. Small signals see a linear SVF with damping h = 1.2 - 1.35 res; above res = 0.889 h is
// negative, the filter self-oscillates and the sinh bounds the amplitude. The band-pass value
// is solved per sample by Newton's method on C = sinh(bp).
struct SvfState
{
    // filter memory
    double s1 = 0.0;        // band-pass integrator
    double s2 = 0.0;        // low-pass integrator
    double lastSinh = 0.0;  // C solved at the last sample
    double lastAsinh = 0.0; // asinh(C), the last saturated band-pass value

    uint32_t noiseSeed = 0xa5a5a5a5u; // never reset

    double processingRate = initialProcessingRate;
    double smoothingCoefficient = initialSmoothingCoefficient;

    // controls
    SmoothedControl cutoff{ 1000.0 }; // Hz
    SmoothedControl resonance{ 0.2 }; // 0..1

    // discrete settings
    int32_t svfMode = 0;    // SvfMode taken as output
    int32_t iterations = 4; // Newton iterations: 0 draft (4 when its prediction misses), 4 normal, 12 ultra

    double process (double x) noexcept;
    void reset() noexcept;
    void applyProcessingRate (double rate, double coefficient) noexcept;
};
