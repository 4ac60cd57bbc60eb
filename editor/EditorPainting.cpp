// Everything that is not a control: background, glow and rings behind the hero knob, title,
// rules, the selected model's panel and the notice for models without bottom-row controls.
#include "ModelPanels.h"
#include "ZylEditor.h"

namespace
{
// Draws ten ellipses in design units, interpolated by f from 0 to 1: ring 0 is 148 x 48 centred at
// (539, 322), and ring 9 is 496 x 214 centred at (549, 326). The transform set in paint scales
// them to pixels.
void drawRingsAroundHeroKnob (juce::Graphics& g)
{
    using velmora_ui::Palette::accent;
    using velmora_ui::Palette::outline;

    for (int i = 0; i < 10; ++i)
    {
        const auto f = static_cast<float> (i) / 9.0f;
        const auto w = 148.0f + 348.0f * f;
        const auto h = 48.0f + 166.0f * f;
        const auto cx = 544.0f + 10.0f * (f - 0.5f);
        const auto cy = 322.0f + 4.0f * f;

        juce::Path ring;
        ring.addEllipse (cx - w / 2.0f, cy - h / 2.0f, w, h);

        // Every third ring, from the second, picks up the accent.
        const auto accented = i == 1 || i == 4 || i == 7;
        // Alpha fades with f. Accent rings run from 0.035 down to 0.0252; for example, ring 4 (f ≈
        // 0.444) gets about 0.0307. Outline rings run from 0.22 down to 0.145.
        g.setColour (accented ? accent.withAlpha ((1.0f - 0.28f * f) * 0.035f)
                              : outline.withAlpha ((1.0f - 0.34f * f) * 0.22f));
        g.strokePath (ring, juce::PathStrokeType (0.9f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

// Each text draw needs both colour and font set first. The height is in design units because the
// transform scales it.
void setTextStyle (juce::Graphics& g, juce::Colour colour, float height, int style, float kerning)
{
    g.setColour (colour);
    g.setFont (velmora_ui::makeFont (height, style, kerning));
}
} // namespace

void ZylEditor::paint (juce::Graphics& g)
{
    namespace palette = velmora_ui::Palette;

    // Covers any letterbox margins; everything else is drawn in design units.
    g.fillAll (palette::backgroundBottom);

    // The saved state undoes the transform when paint returns. The transform maps (x, y) to
    // (offsetX + scale·x, offsetY + scale·y), the same mapping scaledBounds uses, so painted
    // shapes line up with the controls' bounds to within rounding.
    const juce::Graphics::ScopedSaveState savedState (g);
    const auto m = designMapping();
    g.addTransform (juce::AffineTransform (m.scale, 0.0f, m.offsetX, 0.0f, m.scale, m.offsetY));

    // Vertical gradient across the whole design height, with the mid colour at 0.48 (y ≈ 298).
    juce::ColourGradient background (palette::backgroundTop, 0.0f, 0.0f, palette::backgroundBottom, 0.0f, 620.0f,
                                     false);
    background.addColour (0.48, palette::backgroundMid);
    g.setGradientFill (background);
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, 840.0f, 620.0f));

    // Radial glow centred at (536, 316) with radius 264, so it fades out at x = 800. That is the
    // right edge of the ellipse it fills (x 280..800, y 186..446).
    const juce::ColourGradient glow (palette::accent.withAlpha (0.022f), 536.0f, 316.0f,
                                     juce::Colours::transparentBlack, 800.0f, 316.0f, true);
    g.setGradientFill (glow);
    g.fillEllipse (280.0f, 186.0f, 520.0f, 260.0f);

    drawRingsAroundHeroKnob (g);

    setTextStyle (g, palette::textPrimary, 18.0f, juce::Font::bold, 0.105f);
    g.drawText (juce::String (JucePlugin_Name).toUpperCase(), 32, 18, 360, 24, juce::Justification::centredLeft, false);
    setTextStyle (g, palette::textSecondary.withAlpha (0.82f), 9.5f, juce::Font::plain, 0.075f);
    g.drawText ("MODELLED FILTER COLLECTION  /  v" JucePlugin_VersionString, 33, 44, 360, 16,
                juce::Justification::centredLeft, false);

    g.setColour (palette::outline.withAlpha (0.82f));
    // The rules at y = 80 and y = 480 span x 32..808, the same span the bottom-row layout keeps
    // its controls inside.
    g.fillRect (juce::Rectangle<float> (32.0f, 80.0f, 776.0f, 1.0f));
    g.fillRect (juce::Rectangle<float> (32.0f, 480.0f, 776.0f, 1.0f));

    // The panel reads the parameter itself, so it may run ahead of the controls' pending update.
    const auto model = juce::jlimit (0, numFilterModels - 1, selectedModel());
    const auto& panel = model_panels::panelForModel (model);

    setTextStyle (g, palette::accent.withAlpha (0.86f), 8.5f, juce::Font::bold, 0.15f);
    // Model 0 reads "ENGINE  01": the index plus one, padded to two digits.
    g.drawText ("ENGINE  " + juce::String (model + 1).paddedLeft ('0', 2), 40, 216, 216, 14,
                juce::Justification::centredLeft, false);
    setTextStyle (g, palette::textPrimary, 15.0f, juce::Font::bold, 0.055f);
    g.drawText (juce::String (modelCatalogue[static_cast<size_t> (model)].name).toUpperCase(), 40, 238, 216, 22,
                juce::Justification::centredLeft, true);
    setTextStyle (g, palette::textDim.withAlpha (0.94f), 8.5f, juce::Font::bold, 0.095f);
    // The subtitle may wrap to two lines and squeeze to 92 % width before it is cut.
    g.drawFittedText (panel.subtitle, 40, 264, 216, 24, juce::Justification::centredLeft, 2, 0.92f);

    g.setColour (palette::outline.withAlpha (0.74f));
    g.fillRect (juce::Rectangle<float> (40.0f, 300.0f, 216.0f, 1.0f));
    // Vertical divider between the information panel and the hero knob area.
    g.fillRect (juce::Rectangle<float> (280.0f, 216.0f, 1.0f, 224.0f));

    setTextStyle (g, palette::textSecondary.withAlpha (0.9f), 10.5f, juce::Font::plain, 0.012f);
    g.drawFittedText (panel.description, 40, 316, 216, 124, juce::Justification::topLeft, 8, 0.96f);

    // The notice is centred in x 220..620, around the design centre 420. It shows only when
    // updateModelControls has hidden every bottom-row control.
    if (bottomRowIsEmpty())
    {
        setTextStyle (g, palette::textDim.withAlpha (0.78f), 10.0f, juce::Font::bold, 0.12f);
        g.drawText ("NO AUXILIARY CONFIGURATION", 220, 540, 400, 20, juce::Justification::centred, false);
    }

    g.setColour (palette::outline.withAlpha (0.74f));
    // Inset by half a unit so the 1-unit stroke stays inside the 840 x 620 design area.
    g.drawRoundedRectangle (juce::Rectangle<float> (0.5f, 0.5f, 839.0f, 619.0f), 10.0f, 1.0f);
}
