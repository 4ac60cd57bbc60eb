#pragma once

#include "SmoothedControl.h"
#include "SvfSection.h"

#include <array>

// Per-channel record of the eighth-order Chebyshev type I low-pass.
struct ChebyshevState
{
    // filter memory
    std::array<SvfSection, 4> sections{};

    double processingRate = 96000.0;
    double smoothingCoefficient = 0.01;

    // controls
    SmoothedControl cutoff{ 1000.0 };
    SmoothedControl rippleDb{ 1.0 };

    double process (double x) noexcept;
    void reset() noexcept;
    void applyProcessingRate (double rate, double coefficient) noexcept;
};
