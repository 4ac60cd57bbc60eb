#pragma once

#include "framework/SmoothedControl.h"
#include "svf_and_designs/LowPassSections.h"

// Per-channel record of the sixth-order elliptic low-pass: equiripple pass band of rippleDb,
// a 60 dB stop band, the cutoff at the pass-band edge. The sections, their memory, the rate and
// the cutoff are the shared DesignedLowPass.
struct EllipticState : DesignedLowPass
{
    // Below this the design degenerates (no ripple leaves no discrimination): held here.
    static constexpr double minimumRippleDb = 0.01;
    // Change of the smoothed ripple, strictly beyond which the sections are redesigned.
    static constexpr double redesignThresholdDb = 0.01;

    // designed coefficients, beside the sections': the input gain 10^(-ripple / 20)
    double inputGain = 1.0;

    // controls
    SmoothedControl rippleDb{ 0.5 };
    double designedRippleDb = -1.0; // -1 until the first design

    double process (double x) noexcept;
    // Redesigns the sections and the input gain for the current ripple and records it as designed.
    void design() noexcept;
    void applyProcessingRate (double rate, double coefficient) noexcept;
};
