#pragma once

#include "framework/ModelCatalogue.h"

#include <algorithm>
#include <cmath>

// The "oversampling" choice, by index.
enum class OversamplingChoice : int
{
    automatic = 0,
    off,
    twoTimes,
    fourTimes
};

// Oversampling index (0 none, 1 = 2x, 2 = 4x) for a model, a choice and a host rate. Only the
// analog models and the SVF oversample; "Auto" aims at a processing rate of about 176 kHz.
constexpr int oversamplingIndexFor (int model, int choice, double hostSampleRate) noexcept
{
    if (!modelIsOversampled (model))
        return 0;

    switch (choice)
    {
        case static_cast<int> (OversamplingChoice::off):
            return 0;
        case static_cast<int> (OversamplingChoice::twoTimes):
            return 1;
        case static_cast<int> (OversamplingChoice::fourTimes):
            return 2;
        default:
            break;
    }

    if (hostSampleRate >= 176400.0)
        return 0;
    if (hostSampleRate >= 88200.0)
        return 1;
    return 2;
}

// The highest oversampling index (4x).
inline constexpr int maxOversamplingIndex = 2;

// The models never run slower than this, whatever rate a host asks for.
inline constexpr double minimumProcessingRate = 8000.0; // Hz

// Rate the models run at for a host rate and an oversampling index.
inline double processingRateFor (double hostSampleRate, int oversamplingIndex) noexcept
{
    return std::max (minimumProcessingRate, std::exp2 (oversamplingIndex) * hostSampleRate);
}
