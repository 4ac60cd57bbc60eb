#pragma once

#include <JuceHeader.h>

// The plug-in's eleven colours. All are opaque: translucency is applied where a colour is used.
namespace velmora_ui::Palette
{
inline const juce::Colour backgroundTop{ 0xff111716 };
inline const juce::Colour backgroundMid{ 0xff0c1110 };
inline const juce::Colour backgroundBottom{ 0xff070a09 };
inline const juce::Colour surface{ 0xff171d1b };
inline const juce::Colour surfaceRaised{ 0xff1c2320 };
inline const juce::Colour outline{ 0xff303a36 };
inline const juce::Colour textPrimary{ 0xfff0ece3 };
inline const juce::Colour textSecondary{ 0xff9aa49f };
inline const juce::Colour textDim{ 0xff66716c };
inline const juce::Colour accent{ 0xffdf654f };
inline const juce::Colour accentBright{ 0xfff27a60 };
} // namespace velmora_ui::Palette
