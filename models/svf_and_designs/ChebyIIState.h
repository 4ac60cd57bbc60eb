#pragma once

#include "framework/RecordDefaults.h"
#include "framework/SmoothedControl.h"
#include "svf_and_designs/LowPassSections.h"

// Per-channel record of the sixth-order inverse Chebyshev (type II) low-pass: flat pass band,
// equiripple stop band of attenuationDb, the cutoff at the -3 dB point. The sections, their
// design and their memory (sectionStates, frequencyScale, damping, zeroCoefficient; reset) are
// the shared DesignedLowPassSections.
struct ChebyIIState : DesignedLowPassSections
{
    // Below about 3 dB the design has no -3 dB point and fails: held at a sane floor.
    static constexpr double minimumAttenuationDb = 20.0;

    double processingRate = initialProcessingRate;
    double smoothingCoefficient = initialSmoothingCoefficient;

    // controls
    SmoothedControl cutoff{ 1000.0 };
    SmoothedControl attenuationDb{ 60.0 };
    double designedAttenuationDb = -1.0; // -1 until the first design

    double process (double x) noexcept;
    // Redesigns the sections for the current attenuation and records it as designed.
    void design() noexcept;
    void applyProcessingRate (double rate, double coefficient) noexcept;
};
