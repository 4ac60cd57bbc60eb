#pragma once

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
