#pragma once

#include "SmoothedControl.h"

#include <array>
#include <cstdint>

// Ceiling of the ladder feedback gain k for each analog model.
double maxResonanceForModel (int model) noexcept;

// Per-channel record of the seven analog models; the selected model is a field, so
// switching among them keeps the ladder's memory.
struct AnalogLadderState
{
    // filter memory
    std::array<double, 8> stage{};
    std::array<double, 4> tap{};
    double lastInput = 0.0;
    double adaaPrevious = 0.0;
    double characterLow = 0.0;
    double characterFollower = 0.0;

    uint32_t noiseSeed = 0x9e3779b9u;

    double processingRate = 96000.0;
    double smoothingCoefficient = 0.01;

    // controls
    SmoothedControl cutoff{ 1000.0 };
    SmoothedControl resonance{ 0.0 };
    SmoothedControl driveGain{ 1.0 };
    SmoothedControl character{ 0.0 };

    // discrete settings
    int32_t model = 3;
    int32_t quality = 1;
    int32_t mode = 0;
    bool bassCompensation = true;
    bool adaa = false;

    double process (double x) noexcept;
    void reset() noexcept;
    void applyProcessingRate (double rate, double coefficient) noexcept;
};
