#pragma once

#include "framework/ModelStateBank.h"

// Raw plain parameter values as the processing frame loads them once per block.
struct RawParameterValues
{
    float cutoff = 1000.0f;
    float resonance = 0.2f;
    float drive = 0.0f;
    float character = 0.0f;
    float rate = 0.3f;
    float depth = 0.7f;
    float shift = 0.0f;
    int mode = 0;
    int quality = 1;
    bool comp = true;
    bool adaa = false;
    bool bdown = false;
};

// Index of a choice parameter: its raw value truncated. A non-finite value (which no JUCE
// parameter should hold, but hosts and states have sent) falls back to the default index.
int choiceIndex (float rawValue, int defaultIndex) noexcept;

// A switch is on above 0.5; NaN counts as off.
inline bool switchIsOn (float rawValue) noexcept
{
    return rawValue > 0.5f;
}

// Writes the targets and plain fields of the family that runs the model, for channels
// 0 .. activeChannels - 1; the records of other families are left alone.
void writeModelTargets (ModelStateBank& bank, int model, int activeChannels, const RawParameterValues& values) noexcept;
