// Layout: every rectangle is a design rectangle (840 x 620 units) mapped to pixels by one uniform
// scale with the design space centred. Knob cells match the look-and-feel's size divisors
// (hero 240 x 240, compact 144 x 64; the compact column's 168 x 72 cells are 1.125 times larger).
#include "SizeClass.h"
#include "ZylEditor.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Bottom row: the width between the two painted rules (x = 32 .. 808), and the choice widths.
constexpr float rowWidth = 776.0f;
constexpr float choiceWidth = 176.0f;
constexpr float narrowestChoiceWidth = 136.0f;

// A toggle pill fits its upper-case text after a 32-unit inset and a 10-unit margin, in steps of 4.
float toggleWidth (const juce::ToggleButton& toggle)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (velmora_ui::makeFont (11.0f, juce::Font::bold, 0.075f), toggle.getButtonText().toUpperCase(),
                          0.0f, 0.0f);
    const auto textWidth = glyphs.getBoundingBox (0, -1, true).getWidth();
    const auto width = std::ceil ((textWidth + 32.0f + 10.0f) * 0.25f) * 4.0f;
    return width < 72.0f ? 72.0f : juce::jmin (200.0f, width);
}
} // namespace

ZylEditor::DesignMapping ZylEditor::designMapping() const noexcept
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto scale =
        juce::jmin (height / static_cast<float> (designHeight), width / static_cast<float> (designWidth));
    return { scale, (width - scale * static_cast<float> (designWidth)) * 0.5f,
             (height - scale * static_cast<float> (designHeight)) * 0.5f };
}

juce::Rectangle<int> ZylEditor::scaledBounds (float x, float y, float width, float height) const
{
    // Position and size round separately (halves to even), so a right edge may differ by one.
    const auto m = designMapping();
    return { juce::roundToInt (m.offsetX + m.scale * x), juce::roundToInt (m.offsetY + m.scale * y),
             juce::roundToInt (m.scale * width), juce::roundToInt (m.scale * height) };
}

void ZylEditor::layoutSliderGroup (SliderControl& control, juce::Rectangle<int> cell)
{
    control.dial.setBounds (cell);

    // The scale the look-and-feel gives the knob in this cell.
    const auto k = velmora_ui::cellScale (velmora_ui::sizeClassOf (control.dial), static_cast<float> (cell.getWidth()),
                                          static_cast<float> (cell.getHeight()));

    if (control.compact)
    {
        // Caption at the top left, above the value box that the look-and-feel puts under it.
        control.caption.setFont (velmora_ui::makeFont (9.5f * k, juce::Font::bold, 0.105f));
        control.caption.setBounds (cell.getX() + juce::roundToInt (12.0f * k),
                                   cell.getY() + juce::roundToInt (12.0f * k), juce::roundToInt (76.0f * k),
                                   juce::roundToInt (16.0f * k));
    }
    else
    {
        // A full-width strip under the knob.
        control.caption.setFont (velmora_ui::makeFont (11.0f * k, juce::Font::bold, 0.075f));
        control.caption.setBounds (cell.getX(), cell.getY() + juce::roundToInt (196.0f * k), cell.getWidth(),
                                   juce::roundToInt (18.0f * k));
    }

    control.caption.toFront (false);
}

void ZylEditor::resized()
{
    const auto choiceCaptionFont = velmora_ui::makeFont (9.5f * designMapping().scale, juce::Font::bold, 0.105f);

    for (auto* choice : { &modelChoice, &modeChoice, &qualityChoice, &oversamplingChoice })
        choice->caption.setFont (choiceCaptionFont);

    modelChoice.caption.setBounds (scaledBounds (296.0f, 104.0f, 320.0f, 12.0f));
    modelChoice.comboBox.setBounds (scaledBounds (286.0f, 124.0f, 340.0f, 40.0f));

    layoutSliderGroup (outputKnob, scaledBounds (512.0f, 8.0f, 144.0f, 64.0f));
    layoutSliderGroup (mixKnob, scaledBounds (664.0f, 8.0f, 144.0f, 64.0f));

    // The hidden one of the two hero knobs keeps its previous bounds.
    layoutSliderGroup (shiftKnob.dial.isVisible() ? shiftKnob : cutoffKnob,
                       scaledBounds (336.0f, 208.0f, 240.0f, 240.0f));

    // Compact column, centred on the hero cell's span 208 .. 448 at a pitch of 84 (72 + 12).
    std::vector<SliderControl*> column{ &resonanceKnob };

    if (driveKnob.dial.isVisible())
        column.push_back (&driveKnob);
    else if (rateKnob.dial.isVisible())
        column.push_back (&rateKnob);

    if (characterKnob.dial.isVisible())
        column.push_back (&characterKnob);
    else if (depthKnob.dial.isVisible())
        column.push_back (&depthKnob);

    const auto n = static_cast<int> (column.size());
    const auto columnHeight = 72 * n + 12 * juce::jmax (n - 1, 0);
    const auto y0 = static_cast<float> (240 - columnHeight) * 0.5f + 208.0f;

    for (int j = 0; j < n; ++j)
        layoutSliderGroup (*column[static_cast<size_t> (j)],
                           scaledBounds (624.0f, y0 + 84.0f * static_cast<float> (j), 168.0f, 72.0f));

    layoutBottomRow();
}

std::array<ZylEditor::ChoiceControl*, 3> ZylEditor::bottomRowChoices() noexcept
{
    return { &modeChoice, &qualityChoice, &oversamplingChoice };
}

std::array<ZylEditor::ToggleControl*, 3> ZylEditor::bottomRowToggles() noexcept
{
    return { &compToggle, &adaaToggle, &bdownToggle };
}

// Nothing shown in the bottom row: the painted notice takes its place.
bool ZylEditor::bottomRowIsEmpty() noexcept
{
    const auto choices = bottomRowChoices();
    const auto toggles = bottomRowToggles();
    return std::none_of (choices.begin(), choices.end(), [] (auto* c) { return c->comboBox.isVisible(); }) &&
           std::none_of (toggles.begin(), toggles.end(), [] (auto* t) { return t->toggle.isVisible(); });
}

void ZylEditor::layoutBottomRow()
{
    std::vector<ChoiceControl*> choices;

    for (auto* choice : bottomRowChoices())
        if (choice->comboBox.isVisible())
            choices.push_back (choice);

    std::vector<juce::ToggleButton*> toggles;

    for (auto* toggle : bottomRowToggles())
        if (toggle->toggle.isVisible())
            toggles.push_back (&toggle->toggle);

    const auto count = choices.size() + toggles.size();

    if (count == 0)
        return;

    const auto gap = count < 5 ? 16.0f : 12.0f;

    std::vector<float> toggleWidths;
    auto togglesWidth = 0.0f;

    for (const auto* toggle : toggles)
    {
        toggleWidths.push_back (toggleWidth (*toggle));
        togglesWidth += toggleWidths.back();
    }

    const auto gaps = static_cast<float> (count - 1) * gap;
    const auto numChoices = static_cast<float> (choices.size());

    // Choices shrink (down to a floor) to keep the row between the rules; toggles never do.
    auto u = choiceWidth;

    if (numChoices * choiceWidth + togglesWidth + gaps > rowWidth && !choices.empty())
        u = juce::jmax ((rowWidth - togglesWidth - gaps) / numChoices, narrowestChoiceWidth);

    auto x = (static_cast<float> (designWidth) - (numChoices * u + togglesWidth + gaps)) * 0.5f;

    for (auto* choice : choices)
    {
        choice->caption.setBounds (scaledBounds (x, 516.0f, u, 12.0f));
        choice->comboBox.setBounds (scaledBounds (x, 536.0f, u, 40.0f));
        x += u + gap;
    }

    for (size_t i = 0; i < toggles.size(); ++i)
    {
        toggles[i]->setBounds (scaledBounds (x, 536.0f, toggleWidths[i], 40.0f));
        x += toggleWidths[i] + gap;
    }
}
