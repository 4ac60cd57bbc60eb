#pragma once

// Shared names of the filter models, modes and solver qualities. Each value is the
// choice index of its parameter: the order is a saved-project contract, never reorder.

enum class FilterModel : int
{
    clean = 0,
    classic,
    ota,
    transistor,
    diode,
    sallenKey,
    eightPole,
    phaser,
    chebyshev,
    barberpole,
    svf,
    elliptic,
    shifter,
    butterworth,
    chebyII,
    flanger,
    barberFlange,
    comb
};

enum class FilterMode : int
{
    lp24 = 0,
    lp12,
    bp24,
    bp12,
    hp24,
    hp12,
    notch
};

enum class SolverQuality : int
{
    draft = 0,
    normal,
    ultra
};

// Response taken from the state-variable families; notch is low-pass plus high-pass.
enum class SvfMode : int
{
    lowPass = 0,
    bandPass,
    highPass,
    notch
};

// The 12 dB and 24 dB variants of a mode are one response for the state-variable families.
constexpr SvfMode svfModeForMode (int modeIndex) noexcept
{
    if (modeIndex <= 1)
        return SvfMode::lowPass;
    if (modeIndex <= 3)
        return SvfMode::bandPass;
    if (modeIndex <= 5)
        return SvfMode::highPass;
    return SvfMode::notch;
}
