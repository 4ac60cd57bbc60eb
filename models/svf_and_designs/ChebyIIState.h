#pragma once

#include "framework/SmoothedControl.h"
#include "svf_and_designs/LowPassSections.h"

// Per-channel record of the sixth-order inverse Chebyshev (type II) low-pass: flat pass band,
// equiripple stop band of attenuationDb, the cutoff at the -3 dB point. The sections, their
// memory, the rate and the cutoff are the shared DesignedLowPass; there is no input gain, the
// pass band peaks at 0 dB.
struct ChebyIIState : DesignedLowPass
{
    // Below about 3 dB the design has no -3 dB point and fails: held at a sane floor.
    static constexpr double minimumAttenuationDb = 20.0;
    // Change of the smoothed attenuation, strictly beyond which the sections are redesigned.
    static constexpr double redesignThresholdDb = 0.1;

    // controls
    SmoothedControl attenuationDb{ 60.0 };
    double designedAttenuationDb = -1.0; // -1 until the first design

    double process (double x) noexcept;
    // Redesigns the sections for the current attenuation and records it as designed.
    void design() noexcept;
    void applyProcessingRate (double rate, double coefficient) noexcept;
};
