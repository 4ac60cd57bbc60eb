#pragma once

#include "framework/RecordRate.h"
#include "framework/SmoothedControl.h"

#include <array>

// Per-channel record of the six-stage phaser: identical first-order all-passes swept by a sine
// LFO around the cutoff, with a feedback loop from the last stage solved without a unit delay.
struct PhaserState
{
    static constexpr int numStages = 6;

    // filter memory
    std::array<double, numStages> allpassStates{};
    double phase = 0.0; // LFO phase, radians in [0, 2 pi]
    double startPhase = 0.0;

    double processingRate = initialProcessingRate;
    double smoothingCoefficient = initialSmoothingCoefficient;

    // controls
    SmoothedControl cutoff{ 1000.0 }; // centre of the sweep, Hz
    SmoothedControl feedback{ 0.0 };  // loop gain, 0 .. 0.95
    SmoothedControl lfoRate{ 0.3 };   // Hz, 0 .. 20
    SmoothedControl depth{ 0.7 };     // 0 .. 1, three octaves either side at 1

    double process (double x) noexcept;
    void reset() noexcept;
    void applyProcessingRate (double rate, double coefficient) noexcept;
};
