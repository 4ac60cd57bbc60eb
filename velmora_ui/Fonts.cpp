// The one way the plug-in makes fonts.
#include "Fonts.h"

namespace velmora_ui
{
juce::Font makeFont (float height, int styleFlags, float kerningFactor)
{
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), height, styleFlags)
        .withExtraKerningFactor (kerningFactor);
}
} // namespace velmora_ui
