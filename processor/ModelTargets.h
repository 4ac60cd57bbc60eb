#pragma once

#include "ParameterIds.h"
#include "framework/ModelStateBank.h"

#include <cmath>

// Raw plain parameter values as the processing frame loads them once per block; a value that
// was not a number is already replaced by its default.
struct RawParameterValues
{
    float cutoff = parameterDefaults::cutoff;
    float resonance = parameterDefaults::resonance;
    float drive = parameterDefaults::drive;
    float character = parameterDefaults::character;
    float rate = parameterDefaults::rate;
    float depth = parameterDefaults::depth;
    float shift = parameterDefaults::shift;
    int mode = static_cast<int> (parameterDefaults::mode);
    int quality = static_cast<int> (parameterDefaults::quality);
    bool comp = parameterDefaults::comp;
    bool adaa = parameterDefaults::adaa;
    bool bdown = parameterDefaults::bdown;
};

// A float parameter's plain value; NaN (which no JUCE parameter should hold, but hosts and
// states have sent) falls back to the default.
inline float plainOrDefault (float rawValue, float defaultValue) noexcept
{
    return std::isnan (rawValue) ? defaultValue : rawValue;
}

// Index of a choice parameter: its raw value truncated. A non-finite value falls back to the
// default index.
int choiceIndex (float rawValue, int defaultIndex) noexcept;

// A switch is on above 0.5; NaN plays the default, as a save then writes it.
inline bool switchIsOn (float rawValue, bool defaultOn) noexcept
{
    return std::isnan (rawValue) ? defaultOn : rawValue > 0.5f;
}

// The targets and plain fields of one record for the selected model, one writer per family.
void writeTargets (AnalogLadderState& record, int model, const RawParameterValues& values) noexcept;
void writeTargets (PhaserState& record, int model, const RawParameterValues& values) noexcept;
void writeTargets (ChebyshevState& record, int model, const RawParameterValues& values) noexcept;
void writeTargets (BarberpoleState& record, int model, const RawParameterValues& values) noexcept;
void writeTargets (SvfState& record, int model, const RawParameterValues& values) noexcept;
void writeTargets (EllipticState& record, int model, const RawParameterValues& values) noexcept;
void writeTargets (ShifterState& record, int model, const RawParameterValues& values) noexcept;
void writeTargets (ButterworthState& record, int model, const RawParameterValues& values) noexcept;
void writeTargets (ChebyIIState& record, int model, const RawParameterValues& values) noexcept;
void writeTargets (FlangerState& record, int model, const RawParameterValues& values) noexcept;

// Writes the targets and plain fields of the family that runs the model, for channels
// 0 .. activeChannels - 1; the records of other families are left alone.
void writeModelTargets (ModelStateBank& bank, int model, int activeChannels, const RawParameterValues& values) noexcept;
