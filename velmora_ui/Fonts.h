#pragma once

#include <JuceHeader.h>

namespace velmora_ui
{
// Every font of the plug-in: the platform's default sans-serif typeface at a height (pixels),
// with JUCE style flags (0 plain, 1 bold) and an extra kerning factor (proportion of the height).
juce::Font makeFont (float height, int styleFlags, float kerningFactor);
} // namespace velmora_ui
