#include "ModelTargets.h"

#include "framework/Decibels.h"
#include "framework/ModelCatalogue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Upper bound tested first; NaN (which passes both tests) becomes the fallback, so a broken
// value never sticks in a smoothed control.
double clampOr (double value, double lo, double hi, double fallback) noexcept
{
    if (value > hi)
        return hi;
    if (value < lo)
        return lo;
    return std::isnan (value) ? fallback : value;
}

// The filters clamp their own cutoff per sample; only NaN must be kept out.
double finiteCutoff (float cutoff) noexcept
{
    return std::isnan (cutoff) ? 1000.0 : static_cast<double> (cutoff);
}

double feedbackFromResonance (float resonance) noexcept
{
    return clampOr (resonance, 0.0, 1.0, 0.2) * 0.95;
}

int activeRecords (int activeChannels) noexcept
{
    return std::clamp (activeChannels, 0, ModelStateBank::numChannels);
}

template <typename Records, typename Write>
void forActive (Records& records, int activeChannels, Write&& write) noexcept
{
    for (int ch = 0; ch < activeRecords (activeChannels); ++ch)
        write (records[static_cast<size_t> (ch)]);
}

void writeAnalog (ModelStateBank& bank, int model, int activeChannels, const RawParameterValues& v) noexcept
{
    const bool clean = model == static_cast<int> (FilterModel::clean);
    const double k = clampOr (v.resonance * maxResonanceForModel (model), 0.0, 20.0, 0.0);
    const double driveGain = clean ? 1.0 : std::max (0.0, gainFromDecibels (clampOr (v.drive, -100.0, 36.0, 0.0)));
    const double character = clean ? 0.0 : clampOr (v.character, 0.0, 1.0, 0.0);

    forActive (bank.analogStates, activeChannels,
               [&] (AnalogLadderState& r)
               {
                   r.cutoff.target = finiteCutoff (v.cutoff);
                   r.resonance.target = k;
                   r.driveGain.target = driveGain;
                   r.character.target = character;
                   r.model = model;
                   r.quality = v.quality;
                   r.mode = v.mode;
                   r.bassCompensation = v.comp;
                   r.adaa = v.adaa;
               });
}

void writeFlanger (ModelStateBank& bank, int model, int activeChannels, const RawParameterValues& v) noexcept
{
    const bool comb = model == static_cast<int> (FilterModel::comb);
    forActive (bank.flangerStates, activeChannels,
               [&] (FlangerState& r)
               {
                   r.cutoff.target = clampOr (v.cutoff, 20.0, 20000.0, 1000.0);
                   r.feedback.target = feedbackFromResonance (v.resonance);
                   r.lfoRate.target = comb ? 0.0 : clampOr (v.rate, 0.0, 20.0, 0.3);
                   r.depth.target = comb ? 0.0 : clampOr (v.depth, 0.0, 1.0, 0.7);
                   r.barber = model == static_cast<int> (FilterModel::barberFlange);
                   r.down = v.bdown;
               });
}
} // namespace

int choiceIndex (float rawValue, int defaultIndex) noexcept
{
    if (!std::isfinite (rawValue))
        return defaultIndex;
    // Truncation toward zero, kept inside int so the conversion is defined.
    const float limited = std::clamp (rawValue, -1.0e6f, 1.0e6f);
    return static_cast<int> (limited);
}

void writeModelTargets (ModelStateBank& bank, int model, int activeChannels, const RawParameterValues& v) noexcept
{
    const double cutoff = finiteCutoff (v.cutoff);

    switch (familyForModel (model))
    {
        case ModelFamily::analog:
            writeAnalog (bank, model, activeChannels, v);
            break;

        case ModelFamily::phaser:
            forActive (bank.phaserStates, activeChannels,
                       [&] (PhaserState& r)
                       {
                           r.cutoff.target = cutoff;
                           r.feedback.target = feedbackFromResonance (v.resonance);
                           r.lfoRate.target = clampOr (v.rate, 0.0, 20.0, 0.3);
                           r.depth.target = clampOr (v.depth, 0.0, 1.0, 0.7);
                       });
            break;

        case ModelFamily::chebyshev:
            forActive (bank.chebyshevStates, activeChannels,
                       [&] (ChebyshevState& r)
                       {
                           r.cutoff.target = cutoff;
                           r.rippleDb.target = clampOr (v.resonance * 12.0, 0.05, 12.0, 2.4);
                       });
            break;

        case ModelFamily::barberpole:
            forActive (bank.barberpoleStates, activeChannels,
                       [&] (BarberpoleState& r)
                       {
                           r.cutoff.target = clampOr (v.cutoff, 20.0, 20000.0, 1000.0);
                           r.feedback.target = feedbackFromResonance (v.resonance);
                           r.shiftRate.target = clampOr (v.rate, 0.0, 20.0, 0.3);
                           r.down = v.bdown;
                       });
            break;

        case ModelFamily::svf:
            forActive (bank.svfStates, activeChannels,
                       [&] (SvfState& r)
                       {
                           r.cutoff.target = cutoff;
                           r.resonance.target = clampOr (v.resonance, 0.0, 1.0, 0.2);
                           r.svfMode = static_cast<int> (svfModeForMode (v.mode));
                           r.iterations = v.quality == 0 ? 0 : (v.quality == 1 ? 4 : 12);
                       });
            break;

        case ModelFamily::elliptic:
            forActive (bank.ellipticStates, activeChannels,
                       [&] (EllipticState& r)
                       {
                           r.cutoff.target = cutoff;
                           r.rippleDb.target = clampOr (v.resonance * 3.0, 0.01, 3.0, 0.6);
                       });
            break;

        case ModelFamily::shifter:
            forActive (bank.shifterStates, activeChannels,
                       [&] (ShifterState& r)
                       {
                           r.shift.target = clampOr (v.shift, -2000.0, 2000.0, 0.0);
                           r.feedback.target = feedbackFromResonance (v.resonance);
                       });
            break;

        case ModelFamily::butterworth:
            forActive (bank.butterworthStates, activeChannels,
                       [&] (ButterworthState& r)
                       {
                           r.cutoff.target = cutoff;
                           r.resonance.target = clampOr (v.resonance, 0.0, 1.0, 0.2);
                           r.svfMode = static_cast<int> (svfModeForMode (v.mode));
                       });
            break;

        case ModelFamily::chebyII:
            forActive (bank.chebyIIStates, activeChannels,
                       [&] (ChebyIIState& r)
                       {
                           r.cutoff.target = cutoff;
                           r.attenuationDb.target =
                               clampOr (90.0 - 60.0 * static_cast<double> (v.resonance), 20.0, 100.0, 78.0);
                       });
            break;

        case ModelFamily::flanger:
            writeFlanger (bank, model, activeChannels, v);
            break;
    }
}
