#pragma once

#include "framework/RecordRate.h"
#include "framework/SmoothedControl.h"
#include "framework/SvfSection.h"

#include <array>

// Per-channel record of the eighth-order Chebyshev type I low-pass: four state-variable
// sections whose poles are designed every sample from the smoothed ripple and cutoff, with
// one bilinear prewarp at the cutoff for the whole cascade.
struct ChebyshevState
{
    // filter memory
    std::array<SvfSection, 4> sections{};

    double processingRate = initialProcessingRate;
    double smoothingCoefficient = initialSmoothingCoefficient;

    // controls
    SmoothedControl cutoff{ 1000.0 }; // pass-band edge, Hz
    SmoothedControl rippleDb{ 1.0 };  // pass-band ripple, dB (floored at 0.05 dB in the design)

    double process (double x) noexcept;
    void reset() noexcept;
    void applyProcessingRate (double rate, double coefficient) noexcept;
};
