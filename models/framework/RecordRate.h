#pragma once

// The processing rate and smoothing step that every model record holds, from construction until
// the processor first sets it up for a rate.
constexpr double initialProcessingRate = 96000.0; // Hz
constexpr double initialSmoothingCoefficient = 0.01;

// What every record does when it is set up for a processing rate (Hz) and its smoothing step:
// it takes both, clears its memory with its own reset() and snaps the given controls (its
// SmoothedControls) to their targets. Record is any model record: public processingRate and
// smoothingCoefficient, and reset().
template <typename Record, typename... Controls>
void restartAtRate (Record& record, double rate, double coefficient, Controls&... controls) noexcept
{
    record.processingRate = rate;
    record.smoothingCoefficient = coefficient;
    record.reset();
    (controls.snap(), ...);
}
