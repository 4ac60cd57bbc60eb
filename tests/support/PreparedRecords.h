/*
 * Builds state records for the modulated and designed-filter families with chosen targets, then
 * applies a processing rate and a smoothing coefficient derived from that rate. This leaves each
 * record as the processor does after a factor change. Each maker writes targets, flags and start
 * phase first, because applyProcessingRate is what resets, snaps and designs from them. The
 * settings structs carry defaults of 48 kHz, 1000 Hz, and zero feedback, LFO and depth. Separate
 * setTargets overloads write only targets and flags, so tests can move targets on an already
 * prepared record without touching its rate.
 */
#pragma once

// Records of the non-analog families set up as the processor leaves them after a factor change:
// targets written, then rate and smoothing applied (reset, snapped, designed). One maker per
// family, shared by the family tests and the contracts every family keeps.

#include "framework/FilterTypes.h"
#include "framework/SmoothedControl.h"
#include "modulated/BarberpoleState.h"
#include "modulated/FlangerState.h"
#include "modulated/PhaserState.h"
#include "modulated/ShifterState.h"
#include "svf_and_designs/ButterworthState.h"
#include "svf_and_designs/ChebyIIState.h"
#include "svf_and_designs/ChebyshevState.h"
#include "svf_and_designs/EllipticState.h"
#include "svf_and_designs/SvfState.h"

#include <cstdint>

inline EllipticState makeElliptic (double rate, double cutoffHz, double rippleDb)
{
    EllipticState state;
    state.cutoff.target = cutoffHz;
    state.rippleDb.target = rippleDb;
    // Must come after the target writes, so the snap and design it triggers use the requested
    // cutoff and ripple.
    state.applyProcessingRate (rate, smoothingCoefficientFor (rate));
    return state;
}

inline ChebyIIState makeChebyII (double rate, double cutoffHz, double attenuationDb)
{
    ChebyIIState state;
    state.cutoff.target = cutoffHz;
    state.attenuationDb.target = attenuationDb;
    // Same order as the elliptic maker: attenuation is set before the rate is applied, so the
    // design sees it.
    state.applyProcessingRate (rate, smoothingCoefficientFor (rate));
    return state;
}

inline ChebyshevState makeChebyshev (double rate, double cutoffHz, double rippleDb)
{
    ChebyshevState state;
    state.cutoff.target = cutoffHz;
    state.rippleDb.target = rippleDb;
    state.applyProcessingRate (rate, smoothingCoefficientFor (rate));
    return state;
}

inline ButterworthState makeButterworth (double rate, double cutoffHz, double resonance, SvfMode mode)
{
    ButterworthState state;
    state.cutoff.target = cutoffHz;
    state.resonance.target = resonance;
    // Stored as the record's int32_t field, so the enum is cast here.
    state.svfMode = static_cast<int32_t> (mode);
    state.applyProcessingRate (rate, smoothingCoefficientFor (rate));
    return state;
}

// iterations: the Newton budget the processor writes per quality (0, 4 or 12).
inline SvfState makeSvf (double rate, double cutoffHz, double resonance, SvfMode mode, int iterations)
{
    SvfState state;
    state.cutoff.target = cutoffHz;
    state.resonance.target = resonance;
    state.svfMode = static_cast<int32_t> (mode);
    state.iterations = iterations;
    state.applyProcessingRate (rate, smoothingCoefficientFor (rate));
    return state;
}

// Every field defaults, so a test names only what it changes, for example PhaserSettings{44100.0}
// keeps 1000 Hz and zero motion.
struct PhaserSettings
{
    double rate = 48000.0;
    double cutoffHz = 1000.0;
    double feedback = 0.0;
    double lfoHz = 0.0;
    double depth = 0.0;
};

// Writes targets only; current values move toward them through smoothing or the next snap.
inline void setTargets (PhaserState& phaser, const PhaserSettings& settings)
{
    phaser.cutoff.target = settings.cutoffHz;
    phaser.feedback.target = settings.feedback;
    phaser.lfoRate.target = settings.lfoHz;
    phaser.depth.target = settings.depth;
}

inline PhaserState makePhaser (const PhaserSettings& settings, double startPhase = 0.0)
{
    PhaserState phaser;
    setTargets (phaser, settings);
    // Set before applyProcessingRate, so the reset and snap it performs apply with this phase in
    // place.
    phaser.startPhase = startPhase;
    phaser.applyProcessingRate (settings.rate, smoothingCoefficientFor (settings.rate));
    return phaser;
}

struct BarberpoleSettings
{
    double rate = 48000.0;
    double cutoffHz = 1000.0;
    double feedback = 0.0;
    double shiftHz = 0.0;
    bool down = false;
};

// down is a plain flag, not a smoothed control, so it takes effect without any snap.
inline void setTargets (BarberpoleState& barberpole, const BarberpoleSettings& settings)
{
    barberpole.cutoff.target = settings.cutoffHz;
    barberpole.feedback.target = settings.feedback;
    barberpole.shiftRate.target = settings.shiftHz;
    barberpole.down = settings.down;
}

inline BarberpoleState makeBarberpole (const BarberpoleSettings& settings, double startPhase = 0.0)
{
    BarberpoleState barberpole;
    setTargets (barberpole, settings);
    barberpole.startPhase = startPhase;
    barberpole.applyProcessingRate (settings.rate, smoothingCoefficientFor (settings.rate));
    return barberpole;
}

// No settings struct: only shift, feedback and start phase vary for this family.
inline ShifterState makeShifter (double rate, double shiftHz, double feedback, double startPhase = 0.0)
{
    ShifterState shifter;
    shifter.shift.target = shiftHz;
    shifter.feedback.target = feedback;
    shifter.startPhase = startPhase;
    shifter.applyProcessingRate (rate, smoothingCoefficientFor (rate));
    return shifter;
}

// One record serves Flanger, Barber Flange and Comb; barber and down are the flags the
// processor writes for them.
struct FlangerSettings
{
    double rate = 48000.0;
    double cutoffHz = 1000.0;
    double feedback = 0.0;
    double lfoHz = 0.0;
    double depth = 0.0;
    bool barber = false;
    bool down = false;
};

inline void setTargets (FlangerState& flanger, const FlangerSettings& settings)
{
    flanger.cutoff.target = settings.cutoffHz;
    flanger.feedback.target = settings.feedback;
    flanger.lfoRate.target = settings.lfoHz;
    flanger.depth.target = settings.depth;
    flanger.barber = settings.barber;
    flanger.down = settings.down;
}

// One maker for three families; which one depends on the barber and down flags and on LFO rate and
// depth.
inline FlangerState makeFlanger (const FlangerSettings& settings, double startPhase = 0.0)
{
    FlangerState flanger;
    setTargets (flanger, settings);
    flanger.startPhase = startPhase;
    flanger.applyProcessingRate (settings.rate, smoothingCoefficientFor (settings.rate));
    return flanger;
}

// Comb: the flanger path with LFO rate and depth held at 0, as the processor writes them.
inline FlangerSettings combSettings (double rate, double cutoffHz, double feedback)
{
    // Aggregate initialisation leaves barber and down false. For example, combSettings(44100, 500,
    // 0.9) gives {44100, 500, 0.9, 0, 0, false, false}.
    return { rate, cutoffHz, feedback, 0.0, 0.0 };
}
