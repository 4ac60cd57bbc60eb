#pragma once

#include "framework/RecordRate.h"
#include "framework/SmoothedControl.h"
#include "modulated/PhaseDifferenceNetwork.h"

// Per-channel record of the barber-pole phaser: an endlessly rising or falling sweep.
struct BarberpoleState
{
    // filter memory
    PhaseDifferenceNetwork network;
    BandLimiter bandLimiter;
    double previousOutput = 0.0; // rotated network output of the last sample
    double phase = 0.0;          // rotation phase, radians in [-pi, pi]
    double startPhase = 0.0;

    // discrete settings
    bool down = false; // sweep downwards

    double processingRate = initialProcessingRate;
    double smoothingCoefficient = initialSmoothingCoefficient;

    // controls
    SmoothedControl cutoff{ 1000.0 }; // network centre, Hz
    double designedCutoff = 1000.0;   // centre of the current network design, Hz
    SmoothedControl feedback{ 0.0 };  // 0 .. 0.95
    SmoothedControl shiftRate{ 0.3 }; // Hz, 0 .. 20

    double process (double x) noexcept;
    void reset() noexcept;
    void applyProcessingRate (double rate, double coefficient) noexcept;
};
