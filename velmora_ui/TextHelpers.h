#pragma once

#include <JuceHeader.h>

namespace velmora_ui
{
// Draws text as one line inside area: squeezed horizontally when too wide (never cut),
// centred vertically, and centred horizontally or placed at the area's left edge.
// Draws nothing, and leaves g's colour alone, for an empty text or an empty area.
void drawFittedLine (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Colour colour,
                     juce::Rectangle<float> area, bool centred);

// Size classes that the editor attaches to its knob sliders as component properties.
bool isHero (const juce::Component& component);
bool isCompact (const juce::Component& component);
} // namespace velmora_ui
