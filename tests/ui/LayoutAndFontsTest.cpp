// Knob and value-box layout for each size class, value-box fonts, combo-box fonts and text placement.
#include "UiTestSupport.h"

namespace
{
using namespace velmora_ui;
using juce::roundToInt;

// Chooses which size-class properties setKind writes onto a component.
enum class Kind
{
    compact,
    hero,
    neither
};

const char* nameOf (Kind kind)
{
    return kind == Kind::compact ? "compact" : (kind == Kind::hero ? "hero" : "neither");
}

// For neither, no property is written at all, not even false. For hero and compact, both
// properties are written: one true, one false.
void setKind (juce::Component& component, Kind kind)
{
    if (kind == Kind::neither)
        return;

    component.getProperties().set ("hero", kind == Kind::hero);
    component.getProperties().set ("compact", kind == Kind::compact);
}

// Expected knob square, value-box rectangle and value-box font height for one cell.
struct ExpectedLayout
{
    juce::Rectangle<int> knob, valueBox;
    float fontHeight;
};

// The layout rules written out again from the design cells: compact 144 x 64 (knob 52 at the right,
// value at the left under the caption), hero 240 x 240 (knob 192 on top), otherwise 120 x 126 (knob 80).
ExpectedLayout expectedLayout (Kind kind, int w, int h)
{
    // Worked example: compact 168 x 72 gives k = min(72/64, 168/144) = 1.125. The knob is then 58
    // (the worked example expects 58.5 to round to 58), right is 168 - 4 = 164, the knob x is 106,
    // and the font height is 13 x 1.125 = 14.625.
    const auto wf = static_cast<float> (w);
    const auto hf = static_cast<float> (h);

    if (kind == Kind::compact)
    {
        // k takes the tighter of the two axis ratios, and the floor of 0.01 keeps the scale
        // positive for a 0 x 0 cell. For example, compact 300 x 40 is height-limited at k = 0.625.
        const auto k = std::max (std::min (hf / 64.0f, wf / 144.0f), 0.01f);
        const auto knob = roundToInt (k * 52.0f);
        const auto right = w - roundToInt (k * 4.0f);
        // The knob sits 4k in from the right edge and is centred vertically with integer division.
        // The value box has fixed design offsets scaled by k.
        return { { right - knob, (h - knob) / 2, knob, knob },
                 { roundToInt (k * 12.0f), roundToInt (k * 34.0f), roundToInt (k * 76.0f), roundToInt (k * 20.0f) },
                 13.0f * k };
    }

    // Hero and the plain class share one shape: the knob is centred at the top, and a strip 24k
    // high runs along the bottom, inset 4k on each side (width w - 8k). At k = 1, hero gives a
    // knob at x 24 and a box of {4, 216, 232, 24}.
    const auto cellW = kind == Kind::hero ? 240.0f : 120.0f;
    const auto cellH = kind == Kind::hero ? 240.0f : 126.0f;
    const auto k = std::max (std::min (hf / cellH, wf / cellW), 0.01f);
    const auto knob = roundToInt (k * (kind == Kind::hero ? 192.0f : 80.0f));
    const auto inset = roundToInt (k * 4.0f);
    const auto strip = roundToInt (k * 24.0f);
    return { { (w - knob) / 2, 0, knob, knob },
             { inset, h - strip, w - roundToInt (k * 8.0f), strip },
             (kind == Kind::hero ? 18.0f : 14.0f) * k };
}

// Finds the slider's value box as its first Label child, or nullptr when it has none.
juce::Label* valueBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}

struct LayoutCase
{
    Kind kind;
    int w, h;
};

class SliderLayoutTest : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P (SliderLayoutTest, KnobAndValueBoxFollowTheCell)
{
    const auto c = GetParam();
    // The look-and-feel is declared before the slider so it is destroyed after it, and the slider
    // is detached from it at the end of the test.
    VelmoraLookAndFeel lookAndFeel;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
    setKind (slider, c.kind);
    slider.setLookAndFeel (&lookAndFeel);
    // Setting the bounds makes the slider lay out its value box, which the later check reads back
    // from the child itself.
    slider.setBounds (0, 0, c.w, c.h);

    const auto expected = expectedLayout (c.kind, c.w, c.h);
    // Both the reported layout and the child's real bounds must match the independent computation
    // from expectedLayout.
    const auto layout = lookAndFeel.getSliderLayout (slider);
    EXPECT_EQ (layout.sliderBounds, expected.knob);
    EXPECT_EQ (layout.textBoxBounds, expected.valueBox);

    auto* box = valueBoxOf (slider);
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getBounds(), expected.valueBox) << "the slider places its value box there";

    // The value-box font is always plain default sans serif with no kerning. Only its height
    // follows the cell scale.
    const auto font = lookAndFeel.getLabelFont (*box);
    EXPECT_FLOAT_EQ (font.getHeight(), expected.fontHeight);
    EXPECT_FALSE (font.isBold());
    EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.0f);

    slider.setLookAndFeel (nullptr);
}

// Cells of the editor at its minimum (0.8), default (1) and maximum (1.5) scales, odd sizes, and
// degenerate ones.
INSTANTIATE_TEST_SUITE_P (Cells, SliderLayoutTest,
                          ::testing::Values (LayoutCase{ Kind::compact, 144, 64 }, LayoutCase{ Kind::compact, 168, 72 },
                                             LayoutCase{ Kind::compact, 115, 51 }, LayoutCase{ Kind::compact, 134, 58 },
                                             LayoutCase{ Kind::compact, 216, 96 },
                                             LayoutCase{ Kind::compact, 252, 108 },
                                             LayoutCase{ Kind::compact, 300, 40 }, LayoutCase{ Kind::compact, 0, 0 },
                                             LayoutCase{ Kind::hero, 240, 240 }, LayoutCase{ Kind::hero, 192, 192 },
                                             LayoutCase{ Kind::hero, 360, 360 }, LayoutCase{ Kind::hero, 241, 239 },
                                             LayoutCase{ Kind::hero, 200, 300 }, LayoutCase{ Kind::neither, 120, 126 },
                                             LayoutCase{ Kind::neither, 96, 101 },
                                             LayoutCase{ Kind::neither, 300, 90 }),
                          [] (const ::testing::TestParamInfo<LayoutCase>& param)
                          {
                              // Test names come out like compact_144x64, which uses only the
                              // characters gtest accepts in names.
                              return (juce::String (nameOf (param.param.kind)) + "_" + juce::String (param.param.w) +
                                      "x" + juce::String (param.param.h))
                                  .toStdString();
                          });

// Hard-coded results, so an error copied into both expectedLayout and the look-and-feel would
// still fail here.
TEST (SliderLayout, MatchesTheWorkedExamples)
{
    struct Case
    {
        Kind kind;
        int w, h;
        juce::Rectangle<int> knob, valueBox;
        float fontHeight;
    };

    const Case cases[] = {
        { Kind::compact, 144, 64, { 88, 6, 52, 52 }, { 12, 34, 76, 20 }, 13.0f },
        { Kind::compact, 168, 72, { 106, 7, 58, 58 }, { 14, 38, 86, 22 }, 14.625f },
        { Kind::hero, 240, 240, { 24, 0, 192, 192 }, { 4, 216, 232, 24 }, 18.0f },
        { Kind::neither, 120, 126, { 20, 0, 80, 80 }, { 4, 102, 112, 24 }, 14.0f },
    };

    // One look-and-feel serves every case. Each slider is detached before it goes out of scope at
    // the end of its iteration.
    VelmoraLookAndFeel lookAndFeel;

    for (const auto& c : cases)
    {
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
        setKind (slider, c.kind);
        slider.setLookAndFeel (&lookAndFeel);
        slider.setBounds (0, 0, c.w, c.h);
        const auto layout = lookAndFeel.getSliderLayout (slider);
        EXPECT_EQ (layout.sliderBounds, c.knob) << nameOf (c.kind) << " " << c.w << "x" << c.h;
        EXPECT_EQ (layout.textBoxBounds, c.valueBox) << nameOf (c.kind) << " " << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ (lookAndFeel.getLabelFont (*valueBoxOf (slider)).getHeight(), c.fontHeight);
        slider.setLookAndFeel (nullptr);
    }
}

// With both properties true, the compact layout (knob 52 at 88, 6) is chosen. The look-and-feel is
// queried directly, without being attached to the slider.
TEST (SliderLayout, CompactWinsOverHero)
{
    VelmoraLookAndFeel lookAndFeel;
    juce::Slider slider;
    slider.getProperties().set ("hero", true);
    slider.getProperties().set ("compact", true);
    slider.setBounds (0, 0, 144, 64);
    EXPECT_EQ (lookAndFeel.getSliderLayout (slider).sliderBounds, juce::Rectangle<int> (88, 6, 52, 52));
}

// A label whose parent is not a slider, and a label with no parent, both get back exactly the font
// set on them.
TEST (LabelFont, OtherLabelsKeepTheirOwnFont)
{
    VelmoraLookAndFeel lookAndFeel;
    juce::Component editorLike;
    juce::Label caption ({}, "CUTOFF");
    const auto captionFont = makeFont (9.5f, 1, 0.105f);
    caption.setFont (captionFont);
    editorLike.addAndMakeVisible (caption);
    EXPECT_EQ (lookAndFeel.getLabelFont (caption), captionFont);

    juce::Label orphan ({}, "X");
    orphan.setFont (makeFont (21.0f, 0, 0.0f));
    EXPECT_FLOAT_EQ (lookAndFeel.getLabelFont (orphan).getHeight(), 21.0f);
}

// Hero at 360 x 360 gives k = 1.5, so the box font is 18 x 1.5 = 27 and plain, whatever font was
// set on the label.
TEST (LabelFont, ValueBoxIgnoresAFontSetOnIt)
{
    VelmoraLookAndFeel lookAndFeel;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
    setKind (slider, Kind::hero);
    slider.setLookAndFeel (&lookAndFeel);
    slider.setBounds (0, 0, 360, 360);
    auto* box = valueBoxOf (slider);
    ASSERT_NE (box, nullptr);
    box->setFont (makeFont (40.0f, 1, 0.2f));
    EXPECT_FLOAT_EQ (lookAndFeel.getLabelFont (*box).getHeight(), 27.0f);
    EXPECT_FALSE (lookAndFeel.getLabelFont (*box).isBold());
    slider.setLookAndFeel (nullptr);
}

TEST (PopupMenuFont, IsPlainThirteen)
{
    VelmoraLookAndFeel lookAndFeel;
    const auto font = lookAndFeel.getPopupMenuFont();
    EXPECT_EQ (font, makeFont (13.0f, 0, 0.0f));
}

// Worked example: height 20 gives 0.5, which is lifted to 0.65, so the height is 12.5 x 0.65 =
// 8.125. Height 100 gives 2.5, which is capped at 1.75, giving 21.875. Weight and kerning never
// change with size.
TEST (ComboBoxFont, FollowsTheBoxHeightAndTheHeroChoiceProperty)
{
    struct Case
    {
        int height;
        bool heroChoice;
        float expectedHeight;
    };

    // k = height / 40 limited to 0.65 .. 1.75.
    const Case cases[] = { { 40, true, 12.5f },        { 40, false, 12.0f },        { 20, true, 8.125f },
                           { 20, false, 7.8f },        { 100, true, 21.875f },      { 100, false, 21.0f },
                           { 32, true, 12.5f * 0.8f }, { 60, false, 12.0f * 1.5f }, { 26, false, 12.0f * 0.65f },
                           { 70, true, 12.5f * 1.75f } };

    VelmoraLookAndFeel lookAndFeel;

    for (const auto& c : cases)
    {
        juce::ComboBox box;
        // heroChoice picks the 12.5 base height, and any other value picks 12. The box width plays
        // no part in these expectations.
        box.getProperties().set ("heroChoice", c.heroChoice);
        box.setSize (340, c.height);
        const auto font = lookAndFeel.getComboBoxFont (box);
        EXPECT_NEAR (font.getHeight(), c.expectedHeight, 1.0e-5f) << c.height << (c.heroChoice ? " hero" : "");
        EXPECT_TRUE (font.isBold());
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.025f);
    }
}

// The label gets a pad of 32k on each side, with k taken as in the font test. For 340 x 40, k is
// 1, so the label runs from 32 with width 340 - 64 = 276.
TEST (ComboBoxText, LabelIsPlacedBetweenEqualPadsWithTheBoxFont)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> expected;
    };

    const Case cases[] = { { 340, 40, { 32, 0, 276, 40 } },  { 176, 40, { 32, 0, 112, 40 } },
                           { 272, 32, { 26, 0, 220, 32 } },     // 32 * 0.8 = 25.6
                           { 510, 60, { 48, 0, 414, 60 } },     // 32 * 1.5
                           { 120, 20, { 21, 0, 78, 20 } },      // 32 * 0.65 = 20.8
                           { 400, 100, { 56, 0, 288, 100 } } }; // 32 * 1.75

    VelmoraLookAndFeel lookAndFeel;

    for (const auto& c : cases)
    {
        juce::ComboBox box;
        box.setLookAndFeel (&lookAndFeel);
        box.addItemList ({ "LP 24", "LP 12" }, 1);
        box.setBounds (0, 0, c.w, c.h);

        juce::Label* label = nullptr;

        // The loop keeps the last Label child it finds; the check below requires at least one.
        for (auto* child : box.getChildren())
            if (auto* l = dynamic_cast<juce::Label*> (child))
                label = l;

        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getBounds(), c.expected) << c.w << "x" << c.h;
        EXPECT_EQ (label->getFont(), lookAndFeel.getComboBoxFont (box)) << c.w << "x" << c.h;
        EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred));
        box.setLookAndFeel (nullptr);
    }
}

// A further override of the box font reaches the label.
TEST (ComboBoxText, HonoursAnOverriddenBoxFont)
{
    // Only the box font is overridden, so the label's 30 px font can only come from
    // positionComboBoxText asking getComboBoxFont.
    struct Custom : VelmoraLookAndFeel
    {
        juce::Font getComboBoxFont (juce::ComboBox&) override { return makeFont (30.0f, 0, 0.0f); }
    };

    Custom lookAndFeel;
    juce::ComboBox box;
    juce::Label label;
    box.setSize (340, 40);
    // Called directly on a standalone label and a box with no look-and-feel attached.
    lookAndFeel.positionComboBoxText (box, label);
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 30.0f);
}
} // namespace

namespace
{
// A whole slider painted as the editor shows it: the knob in its square and the value text, in the
// primary colour, centred in the value box.
TEST (SliderLayout, PaintedValueTextSitsInTheValueBox)
{
    struct Case
    {
        const char* name;
        Kind kind;
        int w, h;
        double minimum, maximum, value;
    };

    const Case cases[] = { { "hero-240", Kind::hero, 240, 240, 20.0, 20000.0, 1000.0 },
                           { "hero-192", Kind::hero, 192, 192, -2000.0, 2000.0, 750.0 },
                           { "compact-144x64", Kind::compact, 144, 64, 0.0, 100.0, 71.0 },
                           { "compact-168x72", Kind::compact, 168, 72, -24.0, 24.0, -6.0 } };

    for (const auto& c : cases)
    {
        VelmoraLookAndFeel lookAndFeel;
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
        setKind (slider, c.kind);
        // Rotary angles as the tests' shared start and end. The step of 1.0 gives whole-number
        // value text.
        slider.setRotaryParameters (uitest::rotaryStart, uitest::rotaryEnd, true);
        slider.setRange (c.minimum, c.maximum, 1.0);
        slider.setValue (c.value, juce::dontSendNotification);
        slider.setLookAndFeel (&lookAndFeel);
        slider.setBounds (0, 0, c.w, c.h);

        auto image = uitest::makeCanvas (c.w, c.h);
        {
            juce::Graphics g (image);
            // paintEntireComponent also paints child components, so the value label's text is in
            // the image.
            slider.paintEntireComponent (g, true);
        }
        uitest::saveArtefact (image, juce::String ("slider-") + c.name);

        const auto valueBox = lookAndFeel.getSliderLayout (slider).textBoxBounds;
        // A pixel counts as text when its green channel exceeds 130. The box around all such
        // pixels must lie inside the value box.
        const auto isText = [] (juce::Colour p) { return p.getGreen() > 130; };
        const auto ink = uitest::inkBounds (image, image.getBounds(), isText);

        SCOPED_TRACE (c.name);
        ASSERT_FALSE (ink.isEmpty());
        EXPECT_TRUE (valueBox.contains (ink)) << ink.toString() << " outside " << valueBox.toString();
        EXPECT_NEAR (ink.getCentreX(), valueBox.getCentreX(), 1.5f);
        // The brightest green in the ink must come within 12 of textPrimary's green, which ties
        // the text to the primary colour rather than a dimmer shade.
        EXPECT_GE (uitest::maxGreen (image, ink), Palette::textPrimary.getGreen() - 12);
        slider.setLookAndFeel (nullptr);
    }
}
} // namespace
