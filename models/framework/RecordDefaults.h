#pragma once

// Rate and smoothing step every model record holds from construction until the processor
// first sets it up for a processing rate.
constexpr double initialProcessingRate = 96000.0; // Hz
constexpr double initialSmoothingCoefficient = 0.01;
