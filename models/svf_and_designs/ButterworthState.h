#pragma once

#include "framework/RecordRate.h"
#include "framework/SmoothedControl.h"
#include "framework/SvfSection.h"

#include <array>
#include <cstdint>

// Per-channel record of the eighth-order Butterworth cascade: four state-variable sections in
// one response whose dampings and frequencies follow a spread c set by the resonance. At c = 1
// they are two fourth-order Butterworth filters in series; below 1 all poles rotate toward the
// imaginary axis (the last section resonates); above 1 the sections detune, two above the
// cutoff and two below.
struct ButterworthState
{
    // filter memory
    std::array<SvfSection, 4> sections{};

    double processingRate = initialProcessingRate;
    double smoothingCoefficient = initialSmoothingCoefficient;

    // controls
    SmoothedControl cutoff{ 1000.0 }; // Hz
    SmoothedControl resonance{ 0.2 }; // 0..1, sets the spread

    int32_t svfMode = 0; // SvfMode of every section

    double process (double x) noexcept;
    void reset() noexcept;
    void applyProcessingRate (double rate, double coefficient) noexcept;
};
