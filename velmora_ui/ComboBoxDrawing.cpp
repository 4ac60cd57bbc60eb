// Combo box body: a translucent rounded box with a soft shadow and a thin chevron. The selected
// text is drawn by drawLabel. A 40-high box (inner height 38.8) is the reference size.
#include "SizeClass.h"
#include "VelmoraLookAndFeel.h"

namespace velmora_ui
{
void VelmoraLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int,
                                       juce::ComboBox& box)
{
    const auto innerW = juce::jmax (static_cast<float> (width) - 1.2f, 0.0f);
    const auto innerH = juce::jmax (static_cast<float> (height) - 1.2f, 0.0f);
    const juce::Rectangle<float> area{ 0.6f, 0.6f, innerW, innerH };

    const auto k = limitScale (innerH / 38.8f, 0.65f, 1.75f);
    const auto corner = juce::jmin (0.28f * innerH, 11.0f);
    const auto enabled = box.isEnabled();

    g.setColour (juce::Colours::black.withAlpha (0.2f));
    g.fillRoundedRectangle (area.translated (0.0f, 1.0f), corner);

    g.setColour ((isButtonDown ? Palette::surfaceRaised : Palette::surface).withAlpha (0.78f));
    g.fillRoundedRectangle (area, corner);

    const auto outline = isButtonDown ? Palette::accent.withAlpha (0.46f) : Palette::outline.withAlpha (0.86f);
    g.setColour (outline.withMultipliedAlpha (enabled ? 1.0f : 0.42f));
    g.drawRoundedRectangle (area, corner, 1.0f);

    // Placed from the box's size alone; JUCE's arrow-button area is not used.
    const auto ax = 0.6f + innerW - 16.0f * k;
    const auto ay = 0.6f + 0.5f * innerH;
    juce::Path chevron;
    chevron.startNewSubPath (ax - 3.5f * k, ay - 1.7f * k);
    chevron.lineTo (ax, ay + 1.9f * k);
    chevron.lineTo (ax + 3.5f * k, ay - 1.7f * k);
    g.setColour (Palette::textSecondary.withAlpha (enabled ? 0.88f : 0.34f));
    g.strokePath (chevron, roundedStroke (1.35f * k));
}
} // namespace velmora_ui
