// One-line fitted text and the size-class properties, shared by the look-and-feel and the editor.
#include "TextHelpers.h"

namespace velmora_ui
{
void drawFittedLine (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Colour colour,
                     juce::Rectangle<float> area, bool centred)
{
    if (text.isEmpty() || area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);

    if (glyphs.getNumGlyphs() == 0)
        return;

    // Leading and trailing spaces take no room; the font's full line box is what gets centred.
    auto box = glyphs.getBoundingBox (0, -1, false);

    if (box.getWidth() > area.getWidth() && box.getWidth() > 0.0f)
    {
        glyphs.stretchRangeOfGlyphs (0, -1, area.getWidth() / box.getWidth());
        box = glyphs.getBoundingBox (0, -1, false);
    }

    const auto dx = centred ? area.getCentreX() - box.getCentreX() : area.getX() - box.getX();
    const auto dy = area.getCentreY() - box.getCentreY();
    glyphs.moveRangeOfGlyphs (0, -1, dx, dy);

    g.setColour (colour);
    glyphs.draw (g);
}

bool isHero (const juce::Component& component)
{
    static const juce::Identifier key{ "hero" };
    return static_cast<bool> (component.getProperties().getWithDefault (key, false));
}

bool isCompact (const juce::Component& component)
{
    static const juce::Identifier key{ "compact" };
    return static_cast<bool> (component.getProperties().getWithDefault (key, false));
}
} // namespace velmora_ui
