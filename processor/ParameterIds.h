#pragma once

#include "OversamplingChoice.h"
#include "framework/FilterTypes.h"

// String IDs of the sixteen parameters. They name saved state and host automation: never change them.
namespace parameterIds
{
inline constexpr const char* cutoff = "cutoff";
inline constexpr const char* resonance = "resonance";
inline constexpr const char* drive = "drive";
inline constexpr const char* character = "character";
inline constexpr const char* mode = "mode";
inline constexpr const char* model = "model";
inline constexpr const char* quality = "quality";
inline constexpr const char* oversampling = "oversampling";
inline constexpr const char* comp = "comp";
inline constexpr const char* adaa = "adaa";
inline constexpr const char* rate = "rate";
inline constexpr const char* depth = "depth";
inline constexpr const char* bdown = "bdown";
inline constexpr const char* shift = "shift";
inline constexpr const char* output = "output";
inline constexpr const char* mix = "mix";

// Layout order: the order hosts list the parameters in.
inline constexpr const char* all[] = { cutoff, resonance, drive, character, mode,  model, quality, oversampling,
                                       comp,   adaa,      rate,  depth,     bdown, shift, output,  mix };
} // namespace parameterIds

// Default of each parameter in its plain unit (choices as their enumeration). The layout hands
// them to JUCE, and the processor falls back on them where a raw value is not a number, so a
// broken value sounds like a fresh instance.
namespace parameterDefaults
{
inline constexpr float cutoff = 1000.0f; // Hz
inline constexpr float resonance = 0.2f;
inline constexpr float drive = 0.0f; // dB
inline constexpr float character = 0.0f;
inline constexpr FilterMode mode = FilterMode::lp24;
inline constexpr FilterModel model = FilterModel::transistor;
inline constexpr SolverQuality quality = SolverQuality::normal;
inline constexpr OversamplingChoice oversampling = OversamplingChoice::automatic;
inline constexpr bool comp = true;
inline constexpr bool adaa = false;
inline constexpr float rate = 0.3f; // Hz
inline constexpr float depth = 0.7f;
inline constexpr bool bdown = false;
inline constexpr float shift = 0.0f;  // Hz
inline constexpr float output = 0.0f; // dB
inline constexpr float mix = 100.0f;  // %
} // namespace parameterDefaults
