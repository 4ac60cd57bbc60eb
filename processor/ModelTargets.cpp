/*
 * Turns the raw parameter values loaded once per block into targets and plain fields on the
 * per-channel records of the filter families. writeModelTargets picks the family that runs the
 * selected model and calls the matching writeTargets overload for each active channel. Each
 * overload clamps to the range its family accepts. It also maps the single resonance control onto
 * that family's own quantity: feedback, ripple, attenuation or resonance.
 */
#include "ModelTargets.h"

#include "framework/Decibels.h"
#include "framework/SolverSettings.h"

#include <algorithm>
#include <cmath>

namespace
{
// Upper bound tested first, as everywhere in the conversions.
double clampTo (double value, double lo, double hi) noexcept
{
    // A NaN fails both comparisons and is returned as it is.
    if (value > hi)
        return hi;
    if (value < lo)
        return lo;
    return value;
}

// The swept models' loop gain stays below 1 whatever the resonance.
double feedbackFromResonance (float resonance) noexcept
{
    // Resonance 1 gives feedback 0.95, and 0.5 gives 0.475.
    return clampTo (resonance, 0.0, 1.0) * 0.95;
}

double sweepRate (float rate) noexcept
{
    return clampTo (rate, 0.0, 20.0);
}

// Only the barber-pole and the flanger family limit the cutoff target; the others limit their
// smoothed cutoff per sample, so they get it as it is.
double audibleCutoff (float cutoff) noexcept
{
    return clampTo (cutoff, 20.0, 20000.0);
}

int activeRecords (int activeChannels) noexcept
{
    // Bounds the loop in writeModelTargets to the bank's records; a negative count writes none.
    return std::clamp (activeChannels, 0, ModelStateBank::numChannels);
}
} // namespace

// Examples: 2.9 gives 2 and -0.7 gives 0; 3e9 is first held at 1e6, so the cast stays in range.
int choiceIndex (float rawValue, int defaultIndex) noexcept
{
    if (!std::isfinite (rawValue))
        return defaultIndex;
    // Truncation toward zero, kept inside int so the conversion is defined.
    const float limited = std::clamp (rawValue, -1.0e6f, 1.0e6f);
    return static_cast<int> (limited);
}

void writeTargets (AnalogLadderState& r, int model, const RawParameterValues& v) noexcept
{
    // "Clean" is the linear ladder: drive and character would only colour it.
    const bool clean = model == static_cast<int> (FilterModel::clean);
    r.cutoff.target = v.cutoff;
    // The 0..1 resonance is scaled by the selected model's own maximum, then held within 0..20.
    r.resonance.target = clampTo (v.resonance * maxResonanceForModel (model), 0.0, 20.0);
    // Drive is held within -100..36 dB before conversion, and any gain below zero becomes 0.
    r.driveGain.target = clean ? 1.0 : std::max (0.0, gainFromDecibels (clampTo (v.drive, -100.0, 36.0)));
    r.character.target = clean ? 0.0 : clampTo (v.character, 0.0, 1.0);
    r.model = model;
    r.quality = v.quality;
    r.mode = v.mode; // the ladder mixes its own taps per mode
    r.bassCompensation = v.comp;
    r.adaa = v.adaa;
}

void writeTargets (PhaserState& r, int, const RawParameterValues& v) noexcept
{
    r.cutoff.target = v.cutoff;
    r.feedback.target = feedbackFromResonance (v.resonance);
    r.lfoRate.target = sweepRate (v.rate);
    r.depth.target = clampTo (v.depth, 0.0, 1.0);
}

void writeTargets (ChebyshevState& r, int, const RawParameterValues& v) noexcept
{
    r.cutoff.target = v.cutoff;
    // Resonance 0.5 asks for 6 dB of ripple; at resonance 0 the 0.05 dB floor still applies.
    r.rippleDb.target = clampTo (v.resonance * 12.0, 0.05, 12.0);
}

void writeTargets (BarberpoleState& r, int, const RawParameterValues& v) noexcept
{
    r.cutoff.target = audibleCutoff (v.cutoff);
    r.feedback.target = feedbackFromResonance (v.resonance);
    r.shiftRate.target = sweepRate (v.rate);
    r.down = v.bdown;
}

void writeTargets (SvfState& r, int, const RawParameterValues& v) noexcept
{
    r.cutoff.target = v.cutoff;
    r.resonance.target = clampTo (v.resonance, 0.0, 1.0);
    r.svfMode = static_cast<int> (svfModeForMode (v.mode));
    // The quality index selects a step count from the solver settings; SvfState stores only that
    // count.
    r.iterations = svfSettings (v.quality).maxIterations;
}

void writeTargets (EllipticState& r, int, const RawParameterValues& v) noexcept
{
    r.cutoff.target = v.cutoff;
    // Resonance 0.5 gives 1.5 dB of ripple; resonance 0 is raised to 0.01 dB.
    r.rippleDb.target = clampTo (v.resonance * 3.0, 0.01, 3.0);
}

void writeTargets (ShifterState& r, int, const RawParameterValues& v) noexcept
{
    r.shift.target = clampTo (v.shift, -2000.0, 2000.0);
    r.feedback.target = feedbackFromResonance (v.resonance);
}

void writeTargets (ButterworthState& r, int, const RawParameterValues& v) noexcept
{
    r.cutoff.target = v.cutoff;
    r.resonance.target = clampTo (v.resonance, 0.0, 1.0);
    r.svfMode = static_cast<int> (svfModeForMode (v.mode));
}

void writeTargets (ChebyIIState& r, int, const RawParameterValues& v) noexcept
{
    r.cutoff.target = v.cutoff;
    // Higher resonance means less stopband attenuation: 0 gives 90 dB and 1 gives 30 dB. The
    // 20..100 bounds act only outside 0..1.
    r.attenuationDb.target = clampTo (90.0 - 60.0 * static_cast<double> (v.resonance), 20.0, 100.0);
}

void writeTargets (FlangerState& r, int model, const RawParameterValues& v) noexcept
{
    // "Comb" is the flanger standing still.
    const bool comb = model == static_cast<int> (FilterModel::comb);
    r.cutoff.target = audibleCutoff (v.cutoff);
    r.feedback.target = feedbackFromResonance (v.resonance);
    // Rate and depth of 0 hold the delay still, which is what makes the comb model.
    r.lfoRate.target = comb ? 0.0 : sweepRate (v.rate);
    r.depth.target = comb ? 0.0 : clampTo (v.depth, 0.0, 1.0);
    r.barber = model == static_cast<int> (FilterModel::barberFlange);
    r.down = v.bdown;
}

void writeModelTargets (ModelStateBank& bank, int model, int activeChannels, const RawParameterValues& v) noexcept
{
    // The generic lambda gets the record array of whichever family visitFamily selects, so one
    // body serves every record type.
    visitFamily (bank, familyForModel (model),
                 [&] (auto& records)
                 {
                     for (int ch = 0; ch < activeRecords (activeChannels); ++ch)
                         writeTargets (records[static_cast<size_t> (ch)], model, v);
                 });
}
