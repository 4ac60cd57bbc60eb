/*
 * Gives each analog model its feedback ceiling and keeps the per-channel ladder record: reset
 * clears the filter memory, and a rate change also snaps every control to its target.
 */
#include "AnalogLadderState.h"

double maxResonanceForModel (int model) noexcept
{
    // Any model value other than 0, 4, 5 and 6, including out-of-range ones, gets the 4.6 ceiling.
    switch (model)
    {
        case 0:
            return 3.997;
        case 4:
            return 19.55;
        case 5:
            return 2.3;
        case 6:
            return 2.17;
        default:
            return 4.6;
    }
}

// Placeholder until the ladder cores land.
double AnalogLadderState::process (double x) noexcept
{
    return x;
}

void AnalogLadderState::reset() noexcept
{
    // Only filter memory is cleared; the noise seed, the controls and the discrete settings keep
    // their values.
    stage.fill (0.0);
    tap.fill (0.0);
    lastInput = 0.0;
    adaaPrevious = 0.0;
    characterLow = 0.0;
    characterFollower = 0.0;
}

void AnalogLadderState::applyProcessingRate (double rate, double coefficient) noexcept
{
    processingRate = rate;
    smoothingCoefficient = coefficient;
    // Memory is cleared before the snaps, so the new rate starts from silence with no glide
    // carried over.
    reset();
    cutoff.snap();
    resonance.snap();
    driveGain.snap();
    character.snap();
}
