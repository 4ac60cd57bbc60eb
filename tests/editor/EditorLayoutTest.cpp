/*
 * Works out the editor's layout independently and compares it with the real component bounds for
 * every model at several sizes. Mapping turns coordinates in the 840 x 620 design space into
 * pixels, using one scale and centring offsets. placeKnob derives a knob's caption box and font
 * height from the pixels of its cell. expectLayout places the model box, the two corner knobs, the
 * hero knob, the compact column and the bottom row of choices and toggles. WorkedPositions pins
 * some of these results to literal numbers, so the rules themselves are checked against fixed
 * values.
 */
#include "EditorTestSupport.h"
#include "ExpectedModelControls.h"

#include <cmath>

using editortest::Access;
using editortest::EditorOnProcessor;

namespace
{
// The layout rules, worked out here on their own: one uniform scale, the design space centred.
struct Mapping
{
    float s, offX, offY;

    // The scale comes from the tighter dimension and the leftover space is split evenly. At 1000 x
    // 620, s = min(1, 1.19) = 1 and offX = (1000 − 840) / 2 = 80, so the model box at design x 286
    // lands at 366. At 672 x 496, s = 0.8 on both axes.
    Mapping (int width, int height)
        : s (std::min (static_cast<float> (height) / 620.0f, static_cast<float> (width) / 840.0f))
        , offX ((static_cast<float> (width) - s * 840.0f) * 0.5f)
        , offY ((static_cast<float> (height) - s * 620.0f) * 0.5f)
    {
    }

    // Every field is rounded on its own, so width and height come from s × w rather than from
    // rounded edges. At s = 0.8 the model box (286, 124, 340, 40) becomes (229, 99, 272, 32).
    juce::Rectangle<int> map (float x, float y, float w, float h) const
    {
        return { juce::roundToInt (offX + s * x), juce::roundToInt (offY + s * y), juce::roundToInt (s * w),
                 juce::roundToInt (s * h) };
    }
};

struct KnobPlacement
{
    juce::Rectangle<int> dial;
    juce::Rectangle<int> caption;
    float captionFontHeight;
};

// Compact knobs: caption at the cell's top left; hero: a strip under the knob. k from the cell's pixels.
KnobPlacement placeKnob (juce::Rectangle<int> cell, bool hero)
{
    const auto w = static_cast<float> (cell.getWidth());
    const auto h = static_cast<float> (cell.getHeight());
    if (hero)
    {
        // For a hero knob, k is the cell's smaller side over 240, floored at 0.01. At the default
        // size the 240 x 240 cell gives k = 1: a caption 196 down, 18 high, font 11. For cutoff
        // that is (336, 404, 240, 18).
        const auto k = std::max (std::min (h / 240.0f, w / 240.0f), 0.01f);
        return { cell,
                 { cell.getX(), cell.getY() + juce::roundToInt (196.0f * k), cell.getWidth(),
                   juce::roundToInt (18.0f * k) },
                 11.0f * k };
    }
    // Compact knobs scale against a 144 x 64 design cell. The corner cells give k = 1 and a
    // caption at (x + 12, y + 12, 76, 16). The 168 x 72 column cells give k = min(1.125, 1.167) =
    // 1.125, so the caption is 86 x 18, offset by 14 (13.5 rounded), with font 10.6875, as
    // resonance shows.
    const auto k = std::max (std::min (h / 64.0f, w / 144.0f), 0.01f);
    return { cell,
             { cell.getX() + juce::roundToInt (12.0f * k), cell.getY() + juce::roundToInt (12.0f * k),
               juce::roundToInt (76.0f * k), juce::roundToInt (16.0f * k) },
             9.5f * k };
}

// The toggle's width in design units is the text's width in bold 11-point default sans serif with
// extra kerning, plus 42, rounded up to a multiple of 4 and clamped to 72..200. Text 50 wide gives
// ceil(92 / 4) × 4 = 92.
float toggleDesignWidth (const juce::String& text)
{
    const auto font =
        juce::Font (juce::Font::getDefaultSansSerifFontName(), 11.0f, juce::Font::bold).withExtraKerningFactor (0.075f);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    // The bounding box over every glyph (-1 runs to the end), whitespace included, gives the
    // line's width.
    const auto textWidth = glyphs.getBoundingBox (0, -1, true).getWidth();
    const auto w = std::ceil ((textWidth + 42.0f) / 4.0f) * 4.0f;
    return std::max (72.0f, std::min (200.0f, w));
}

const char* toggleText (const juce::String& id)
{
    // Any id other than comp or adaa gets the bdown text.
    return id == "comp" ? "BASS COMPENSATION" : (id == "adaa" ? "ADAA" : "SWEEP DOWN");
}

void expectKnob (ZylEditor& editor, const char* id, const KnobPlacement& expected, const std::string& where)
{
    EXPECT_EQ (Access::dial (editor, id).getBounds(), expected.dial) << id << " dial " << where;
    auto& caption = Access::knobCaption (editor, id);
    EXPECT_EQ (caption.getBounds(), expected.caption) << id << " caption " << where;
    EXPECT_FLOAT_EQ (caption.getFont().getHeight(), expected.captionFontHeight) << id << " caption font " << where;
}

void expectLayout (ZylEditor& editor, const editortest::ExpectedModelControls& row, int width, int height)
{
    const Mapping m (width, height);
    const auto where = std::string (row.name) + " at " + std::to_string (width) + " x " + std::to_string (height);

    for (const auto* id : editortest::choiceIds)
        EXPECT_FLOAT_EQ (Access::choiceCaption (editor, id).getFont().getHeight(), 9.5f * m.s) << id << " " << where;
    EXPECT_EQ (Access::choiceCaption (editor, "model").getBounds(), m.map (296, 104, 320, 12)) << where;
    EXPECT_EQ (Access::comboBox (editor, "model").getBounds(), m.map (286, 124, 340, 40)) << where;

    expectKnob (editor, "output", placeKnob (m.map (512, 8, 144, 64), false), where);
    expectKnob (editor, "mix", placeKnob (m.map (664, 8, 144, 64), false), where);
    expectKnob (editor, row.heroKnob, placeKnob (m.map (336, 208, 240, 240), true), where);

    const auto n = static_cast<float> (row.compactColumn.size());
    // The compact column is centred in the hero knob's 240-high band: n cells of 72 with gaps of
    // 12, each 84 below the last. Three cells fill 240 exactly and start at 208, two start at 250,
    // and one starts at 292.
    const auto columnHeight = 72.0f * n + 12.0f * (n - 1.0f);
    for (size_t j = 0; j < row.compactColumn.size(); ++j)
    {
        const auto y = 208.0f + (240.0f - columnHeight) / 2.0f + 84.0f * static_cast<float> (j);
        expectKnob (editor, row.compactColumn[j], placeKnob (m.map (624, y, 168, 72), false), where);
    }

    const auto count = row.bottomChoices.size() + row.bottomToggles.size();
    // With no bottom-row controls the row is not checked; the last test shows that hidden controls
    // keep their earlier bounds.
    if (count == 0)
        return;
    // Five or more controls close up to gaps of 12.
    const auto gap = count >= 5 ? 12.0f : 16.0f;
    std::vector<float> toggleWidths;
    float togglesWidth = 0.0f;
    for (const auto* id : row.bottomToggles)
        togglesWidth += toggleWidths.emplace_back (toggleDesignWidth (toggleText (id)));
    const auto gaps = gap * static_cast<float> (count - 1);
    const auto c = static_cast<float> (row.bottomChoices.size());
    auto u = 176.0f;
    // Boxes are 176 wide unless the row would pass 776 design units. In that case they share what
    // the toggles and gaps leave, but never drop below 136.
    if (c > 0.0f && c * 176.0f + togglesWidth + gaps > 776.0f)
        u = std::max (136.0f, (776.0f - togglesWidth - gaps) / c);

    // The row is centred on design x 420. SVF's three boxes take 3 × 176 + 2 × 16 = 560, so x
    // starts at 420 − 280 = 140, then moves to 332 and 524.
    auto x = 420.0f - (c * u + togglesWidth + gaps) / 2.0f;
    for (const auto* id : row.bottomChoices)
    {
        EXPECT_EQ (Access::choiceCaption (editor, id).getBounds(), m.map (x, 516, u, 12)) << id << " " << where;
        EXPECT_EQ (Access::comboBox (editor, id).getBounds(), m.map (x, 536, u, 40)) << id << " " << where;
        x += u + gap;
    }
    for (size_t i = 0; i < row.bottomToggles.size(); ++i)
    {
        EXPECT_EQ (Access::toggle (editor, row.bottomToggles[i]).getBounds(), m.map (x, 536, toggleWidths[i], 40))
            << row.bottomToggles[i] << " " << where;
        x += toggleWidths[i] + gap;
    }
}

struct Size
{
    int width, height;
};

// Default, both resize limits, a host-imposed letterbox and an offset of 1.5 pixels.
const Size sizes[] = { { 840, 620 }, { 672, 496 }, { 1260, 930 }, { 1000, 620 }, { 843, 620 }, { 900, 700 } };
} // namespace

TEST (EditorLayout, EveryModelAtEverySizeFollowsTheLayoutRules)
{
    EditorOnProcessor f;
    for (const auto& row : editortest::expectedModelControls())
    {
        // Each model is checked at all six sizes; the editor keeps the last size when the next
        // model is chosen.
        editortest::selectModel (f, row.model);
        for (const auto& size : sizes)
        {
            // The Mapping for 1000 x 620 or 843 x 620 assumes the editor really takes the
            // requested size, with the spare width becoming offset.
            f.editor->setSize (size.width, size.height);
            expectLayout (*f.editor, row, size.width, size.height);
        }
    }
}

TEST (EditorLayout, WorkedPositions)
{
    EditorOnProcessor f; // Transistor: three compact knobs, three choices and one toggle
    auto& editor = *f.editor;

    EXPECT_EQ (Access::knobCaption (editor, "output").getBounds(), juce::Rectangle<int> (524, 20, 76, 16));
    EXPECT_FLOAT_EQ (Access::knobCaption (editor, "output").getFont().getHeight(), 9.5f);
    EXPECT_EQ (Access::knobCaption (editor, "cutoff").getBounds(), juce::Rectangle<int> (336, 404, 240, 18));
    EXPECT_FLOAT_EQ (Access::knobCaption (editor, "cutoff").getFont().getHeight(), 11.0f);
    EXPECT_EQ (Access::knobCaption (editor, "resonance").getBounds(), juce::Rectangle<int> (638, 222, 86, 18));
    EXPECT_FLOAT_EQ (Access::knobCaption (editor, "resonance").getFont().getHeight(), 10.6875f);
    EXPECT_EQ (Access::dial (editor, "drive").getY(), 292);
    EXPECT_EQ (Access::dial (editor, "character").getY(), 376);

    editor.setSize (672, 496);
    EXPECT_EQ (Access::comboBox (editor, "model").getBounds(), juce::Rectangle<int> (229, 99, 272, 32));
    EXPECT_EQ (Access::dial (editor, "output").getBounds(), juce::Rectangle<int> (410, 6, 115, 51));
    // The corner cell rounds to 115 x 51, so k = min(51 / 64, 115 / 144) = 0.796875 rather than
    // 0.8. The font is then 9.5 × 0.796875 = 7.5703125.
    EXPECT_FLOAT_EQ (Access::knobCaption (editor, "output").getFont().getHeight(), 7.5703125f);
    // At scale 0.8: 336 × 0.8 = 268.8 rounds to 269, 208 × 0.8 = 166.4 rounds to 166, and 240 ×
    // 0.8 = 192.
    EXPECT_EQ (Access::dial (editor, "cutoff").getBounds(), juce::Rectangle<int> (269, 166, 192, 192));

    editor.setSize (1260, 930);
    EXPECT_EQ (Access::comboBox (editor, "model").getBounds(), juce::Rectangle<int> (429, 186, 510, 60));
    // At scale 1.5: 336 × 1.5 = 504, 208 × 1.5 = 312, and 240 × 1.5 = 360.
    EXPECT_EQ (Access::dial (editor, "cutoff").getBounds(), juce::Rectangle<int> (504, 312, 360, 360));

    editor.setSize (1000, 620);
    EXPECT_EQ (Access::comboBox (editor, "model").getBounds(), juce::Rectangle<int> (366, 124, 340, 40));
    editor.setSize (841, 620); // offset 0.5: halves round to even, nothing moves
    EXPECT_EQ (Access::choiceCaption (editor, "model").getX(), 296);
    editor.setSize (843, 620); // offset 1.5: 297.5 rounds to 298
    EXPECT_EQ (Access::choiceCaption (editor, "model").getX(), 298);

    editor.setSize (840, 620);
    editortest::selectModel (f, FilterModel::svf); // three choices, no toggle
    EXPECT_EQ (Access::comboBox (editor, "mode").getX(), 140);
    EXPECT_EQ (Access::comboBox (editor, "quality").getX(), 332);
    EXPECT_EQ (Access::comboBox (editor, "oversampling").getX(), 524);
    editortest::selectModel (f, FilterModel::barberpole); // two compact knobs
    // Two compact cells make a column 156 high, centred 42 below 208, with the next cell 84
    // further down.
    EXPECT_EQ (Access::dial (editor, "resonance").getY(), 250);
    EXPECT_EQ (Access::dial (editor, "rate").getY(), 334);
    editortest::selectModel (f, FilterModel::clean); // one compact knob
    EXPECT_EQ (Access::dial (editor, "resonance").getY(), 292);
}

TEST (EditorLayout, ClassicsFiveControlRowStaysBetweenTheRules)
{
    EditorOnProcessor f;
    editortest::selectModel (f, FilterModel::classic);
    auto& editor = *f.editor;
    // Classic's row runs from the mode box's left edge to the adaa toggle's right edge. It must
    // stay within 32..808, the 776-wide band centred on 420.
    const auto left = Access::comboBox (editor, "mode").getX();
    const auto right = Access::toggle (editor, "adaa").getRight();
    EXPECT_GE (left, 32);
    EXPECT_LE (right, 808);
    // Gap 12 between neighbours (within a pixel of rounding).
    EXPECT_NEAR (Access::comboBox (editor, "quality").getX() - Access::comboBox (editor, "mode").getRight(), 12, 1);
    EXPECT_NEAR (Access::toggle (editor, "adaa").getX() - Access::toggle (editor, "comp").getRight(), 12, 1);
}

TEST (EditorLayout, HiddenControlsKeepTheirBoundsAndAnEmptyRowMovesNothing)
{
    EditorOnProcessor f;
    editortest::selectModel (f, FilterModel::classic);
    const auto modeBounds = Access::comboBox (*f.editor, "mode").getBounds();
    const auto compBounds = Access::toggle (*f.editor, "comp").getBounds();
    editortest::selectModel (f, FilterModel::phaser); // nothing in the bottom row
    // Resizing while the row is empty must leave the hidden controls at the bounds Classic gave
    // them at 840 x 620, not rescale them.
    f.editor->setSize (1260, 930);
    EXPECT_EQ (Access::comboBox (*f.editor, "mode").getBounds(), modeBounds);
    EXPECT_EQ (Access::toggle (*f.editor, "comp").getBounds(), compBounds);
}
