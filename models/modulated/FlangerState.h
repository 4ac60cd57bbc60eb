#pragma once

#include "framework/RecordRate.h"
#include "framework/SmoothedControl.h"
#include "modulated/PhaseDifferenceNetwork.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Per-channel record of the flanger, the barber-pole flanger and the static comb, which share
// one delay ring.
struct FlangerState
{
    FlangerState() = default;

    // Ring length for a processing rate: a power of two of at least 1024 holding 60 ms plus the
    // interpolator's reach.
    static size_t delayLineLengthFor (double rateHz) noexcept;

    // filter memory
    std::vector<double> delayLine;
    uint64_t indexMask = 0;
    uint64_t writeCounter = 0;
    PhaseDifferenceNetwork network;
    BandLimiter bandLimiter;
    double lfoPhase = 0.0;    // radians in [0, 2 pi]
    double barberPhase = 0.0; // radians in [-pi, pi]
    double startPhase = 0.0;

    // discrete settings
    bool barber = false; // barber-flange path
    bool down = false;   // barber sweep downwards

    double processingRate = initialProcessingRate;
    double smoothingCoefficient = initialSmoothingCoefficient;

    // controls
    SmoothedControl cutoff{ 500.0 }; // first-notch frequency, Hz
    SmoothedControl feedback{ 0.0 }; // 0 .. 0.95
    SmoothedControl lfoRate{ 0.3 };  // LFO rate or barber shift, Hz, 0 .. 20
    SmoothedControl depth{ 0.5 };    // sweep depth in octaves of delay, 0 .. 1

    // Returns 0 and touches nothing while the ring has not been sized.
    double process (double x) noexcept;
    void reset() noexcept;

    // Grows the ring's storage (never shrinks it) so that a later rate change up to rateHz
    // needs no allocation. Message thread only.
    void reserveDelayLine (double rateHz);

    // Sizes the ring for the rate within the reserved storage, redesigns the barber network
    // and resets.
    void applyProcessingRate (double rate, double coefficient) noexcept;
};
