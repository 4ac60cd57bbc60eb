#pragma once

#include "framework/RecordRate.h"
#include "framework/SmoothedControl.h"
#include "modulated/PhaseDifferenceNetwork.h"

// Per-channel record of the single-sideband frequency shifter.
struct ShifterState
{
    // filter memory
    PhaseDifferenceNetwork network;
    BandLimiter bandLimiter;
    double previousOutput = 0.0; // output of the last sample, fed back
    double preFilterState = 0.0;
    double phase = 0.0; // rotation phase, radians in [-pi, pi]
    double startPhase = 0.0;

    double processingRate = initialProcessingRate;
    double smoothingCoefficient = initialSmoothingCoefficient;

    // controls
    SmoothedControl shift{ 0.0 };    // signed shift, Hz, -2000 .. 2000
    SmoothedControl feedback{ 0.0 }; // 0 .. 0.95

    double process (double x) noexcept;
    void reset() noexcept;
    void applyProcessingRate (double rate, double coefficient) noexcept;
};
