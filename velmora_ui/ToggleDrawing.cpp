// Toggle pill: a rounded switch with a status dot and its text in capitals. A 40-high button
// (inner height 38.6) is the reference size.
#include "SizeClass.h"
#include "VelmoraLookAndFeel.h"

namespace velmora_ui
{
void VelmoraLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Inset so the 1-pixel outline is not clipped at the edges. A pressed button shrinks a further
    // 0.6 as feedback.
    auto r = button.getLocalBounds().toFloat().reduced (0.7f);

    if (shouldDrawButtonAsDown)
        r = r.reduced (0.6f);

    const auto on = button.getToggleState();
    // The value 38.6 is 40 minus two 0.7 insets. A 20-high button gives 18.6 / 38.6 ≈ 0.48, which
    // is raised to 0.65.
    const auto k = limitScale (r.getHeight() / 38.6f, 0.65f, 1.75f);
    // A radius of half the height gives fully round ends.
    const auto corner = 0.5f * r.getHeight();

    auto fill = on ? Palette::accent.withAlpha (0.14f) : Palette::surface.withAlpha (0.74f);

    if (shouldDrawButtonAsHighlighted)
        fill = fill.brighter (0.05f);

    g.setColour (fill);
    g.fillRoundedRectangle (r, corner);

    g.setColour (on ? Palette::accent.withAlpha (0.58f) : Palette::outline.withAlpha (0.84f));
    g.drawRoundedRectangle (r, corner, 1.0f);

    const auto dot = juce::Rectangle<float> (7.0f * k, 7.0f * k).withCentre ({ r.getX() + 17.0f * k, r.getCentreY() });
    g.setColour (on ? Palette::accent : Palette::textDim.withAlpha (0.66f));
    g.fillEllipse (dot);

    if (on)
    {
        g.setColour (Palette::accent.withAlpha (0.15f));
        g.drawEllipse (dot.expanded (3.0f * k), 1.0f);
    }

    const auto textX = r.getX() + 32.0f * k;
    // Text starts 32k from the left and leaves 10k on the right, with the width floored at zero. A
    // 120 x 40 button gives textX 32.7 and textW 76.6.
    const auto textW = juce::jmax (juce::jmax (r.getRight() - textX, 0.0f) - 10.0f * k, 0.0f);
    drawFittedLine (g, button.getButtonText().toUpperCase(), makeFont (11.0f * k, juce::Font::bold, 0.075f),
                    on ? Palette::textPrimary : Palette::textSecondary, { textX, r.getY(), textW, r.getHeight() },
                    false);
}
} // namespace velmora_ui
