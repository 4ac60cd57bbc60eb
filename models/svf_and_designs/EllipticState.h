#pragma once

#include "framework/RecordDefaults.h"
#include "framework/SmoothedControl.h"
#include "svf_and_designs/LowPassSections.h"

// Per-channel record of the sixth-order elliptic low-pass: equiripple pass band of rippleDb,
// a 60 dB stop band, the cutoff at the pass-band edge. The sections, their design and their
// memory (sectionStates, frequencyScale, damping, zeroCoefficient; reset) are the shared
// DesignedLowPassSections.
struct EllipticState : DesignedLowPassSections
{
    // Below this the design degenerates (no ripple leaves no discrimination): held here.
    static constexpr double minimumRippleDb = 0.01;

    // designed coefficients, beside the sections'
    double inputGain = 1.0;

    double processingRate = initialProcessingRate;
    double smoothingCoefficient = initialSmoothingCoefficient;

    // controls
    SmoothedControl cutoff{ 1000.0 };
    SmoothedControl rippleDb{ 0.5 };
    double designedRippleDb = -1.0; // -1 until the first design

    double process (double x) noexcept;
    // Redesigns the sections for the current ripple and records it as designed.
    void design() noexcept;
    void applyProcessingRate (double rate, double coefficient) noexcept;
};
