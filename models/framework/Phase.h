#pragma once

#include "framework/MathConstants.h"

// Running phases of the modulated models, in radians.

// Phase step per sample of an oscillator at frequencyHz.
inline double phaseIncrement (double frequencyHz, double rateHz) noexcept
{
    return frequencyHz * twoPi / rateHz;
}

// An LFO phase kept in [0, 2 pi]: its step is never negative and below a turn, so one wrap at
// the top suffices; 2 pi itself stays.
inline double advanceLfoPhase (double phase, double increment) noexcept
{
    phase = increment + phase;
    if (phase > twoPi)
        phase -= twoPi;
    return phase;
}

// A rotation phase kept in [-pi, pi]: its step may have either sign but stays below a turn, so
// one correction at either end suffices.
inline double advanceRotationPhase (double phase, double increment) noexcept
{
    phase = increment + phase;
    if (phase > pi)
        phase -= twoPi;
    if (phase < -pi)
        phase += twoPi;
    return phase;
}
