// Combo boxes rendered with their label: body, outline, chevron and where the text lands.
#include "UiTestSupport.h"

namespace
{
using namespace velmora_ui;
using uitest::inkBounds;
using uitest::isBright;
using uitest::over;

struct Box
{
    // heroChoice is a component property that the look-and-feel reads. The text under test is item
    // 1 and is selected without a change notification.
    Box (int width, int height, const juce::String& text, bool heroChoice = true)
    {
        box.getProperties().set ("heroChoice", heroChoice);
        box.addItemList ({ text, "Other" }, 1);
        box.setSelectedId (1, juce::dontSendNotification);
        box.setLookAndFeel (&lookAndFeel);
        box.setBounds (0, 0, width, height);
    }

    ~Box() { box.setLookAndFeel (nullptr); }

    // paintEntireComponent also paints the child label, so this image holds both the body and the
    // text.
    juce::Image render()
    {
        auto image = uitest::makeCanvas (box.getWidth(), box.getHeight() + 4);
        juce::Graphics g (image);
        box.paintEntireComponent (g, true);
        return image;
    }

    // Calls drawComboBox alone, so the image holds only the body, outline and chevron with no
    // label.
    juce::Image renderBody (bool pressed)
    {
        auto image = uitest::makeCanvas (box.getWidth(), box.getHeight() + 4);
        juce::Graphics g (image);
        lookAndFeel.drawComboBox (g, box.getWidth(), box.getHeight(), pressed, 0, 0, 0, 0, box);
        return image;
    }

    VelmoraLookAndFeel lookAndFeel;
    juce::ComboBox box;
};

// Pixels more than half covered by text, on the box body or on the bare background alike.
bool isMostlyText (juce::Colour c)
{
    // The green threshold of 130 separates the text from both the body and the background.
    return c.getGreen() > 130;
}

// Mirrors the label padding, which is scaled by height / 40 and clamped to 0.65..1.75. For
// example, 340x40 gives k = 1 and a pad of 32, so x runs from 32 to 308. A height of 60 gives k =
// 1.5 and a pad of 48. A height of 32 gives k = 0.8 and a pad of round(25.6) = 26.
juce::Rectangle<int> labelArea (int width, int height)
{
    const auto k = juce::jlimit (0.65f, 1.75f, static_cast<float> (height) / 40.0f);
    const auto pad = juce::roundToInt (32.0f * k);
    return { pad, 0, width - 2 * pad, height };
}

TEST (ComboBoxDrawing, TextIsCentredInTheLabelArea)
{
    struct Case
    {
        const char* name;
        int width, height;
        const char* text;
        bool heroChoice;
    };

    const Case cases[] = { { "model-340x40", 340, 40, "Classic", true },
                           { "choice-176x40", 176, 40, "Normal", false },
                           { "model-510x60", 510, 60, "Butterworth", true },
                           { "choice-136x32", 136, 32, "Auto", false } };

    for (const auto& c : cases)
    {
        Box box (c.width, c.height, c.text, c.heroChoice);
        const auto image = box.render();
        uitest::saveArtefact (image, juce::String ("combo-") + c.name);

        const auto area = labelArea (c.width, c.height);
        const auto ink = inkBounds (image, area, isMostlyText);
        const auto font = box.lookAndFeel.getComboBoxFont (box.box);
        // Centres the font's ascent plus descent vertically. If ascent + descent equals 15 on a
        // 40-pixel box, the top sits at 12.5 and the baseline one ascent below it.
        const auto baseline =
            0.5f * static_cast<float> (c.height) - 0.5f * (font.getAscent() + font.getDescent()) + font.getAscent();
        // A line drawn directly at that baseline gives the expected ink top and bottom. Comparing
        // against it checks vertical placement without assuming glyph metrics.
        const auto reference =
            uitest::renderReferenceLine (c.width, c.height, font, c.text, 40.0f, baseline, Palette::textPrimary);
        const auto referenceInk = inkBounds (reference, reference.getBounds(), isMostlyText);

        ASSERT_FALSE (ink.isEmpty()) << c.name;
        EXPECT_NEAR (ink.getCentreX(), area.getCentreX(), 1.5f) << c.name;
        EXPECT_EQ (ink.getY(), referenceInk.getY()) << c.name;
        EXPECT_EQ (ink.getBottom(), referenceInk.getBottom()) << c.name;
        // The 12-step margin allows for antialiasing, since the brightest pixel is never fully
        // covered by a glyph.
        EXPECT_GE (uitest::maxGreen (image, ink), Palette::textPrimary.getGreen() - 12) << c.name << ": text colour";
        // Nothing bright may sit in the left padding, which is where text that spilled out of the
        // label area would land.
        EXPECT_TRUE (inkBounds (image, { 0, 0, area.getX(), c.height }, isBright).isEmpty()) << c.name;
    }
}

TEST (ComboBoxDrawing, LongTextIsSqueezedNotCut)
{
    Box box (340, 40, "Barber Flange With An Exceedingly Long Name For Testing");
    const auto image = box.render();
    uitest::saveArtefact (image, "combo-long-text");
    const auto area = labelArea (340, 40);
    // The region stops at 314 to leave out the chevron. At 340x40 the chevron's centre is at
    // 323.4.
    const auto ink = inkBounds (image, { 0, 0, 314, 40 }, isBright);

    EXPECT_GE (ink.getX(), area.getX());
    EXPECT_LE (ink.getRight(), area.getRight());
    // The ink must span to within 8 pixels of the area's width, so an overlong name is fitted
    // across the whole area.
    EXPECT_GE (ink.getWidth(), area.getWidth() - 8);
}

TEST (ComboBoxDrawing, DisabledTextIsDimmed)
{
    Box box (340, 40, "Classic");
    box.box.setEnabled (false);
    const auto image = box.render();
    uitest::saveArtefact (image, "combo-disabled");

    // Builds the expected colour in layers: the body at 0.78 over the background, then the text at
    // 0.42 over that body.
    const auto body = over (uitest::background(), Palette::surface.withAlpha (0.78f));
    const auto text = over (body, Palette::textPrimary.withAlpha (0.42f));
    const auto peak = static_cast<float> (uitest::maxGreen (image, labelArea (340, 40)));
    EXPECT_NEAR (peak, text.g, 8.0f);
}

TEST (ComboBoxDrawing, ChevronSitsSixteenFromTheRightOnTheCentreLine)
{
    struct Case
    {
        int width, height;
    };

    for (const auto c : { Case{ 340, 40 }, Case{ 510, 60 }, Case{ 176, 20 } })
    {
        Box box (c.width, c.height, "OTA");
        const auto image = box.render();
        // The outline inset is 0.6 on each side, so 1.2 comes off each dimension. For 340x40 this
        // gives innerH = 38.8, k = 1, ax = 0.6 + 338.8 - 16 = 323.4 and ay = 20. For 176x20, k =
        // 18.8 / 38.8 ≈ 0.48, which is clamped to 0.65.
        const auto innerW = static_cast<float> (c.width) - 1.2f;
        const auto innerH = static_cast<float> (c.height) - 1.2f;
        const auto k = juce::jlimit (0.65f, 1.75f, innerH / 38.8f);
        const auto ax = 0.6f + innerW - 16.0f * k;
        const auto ay = 0.6f + 0.5f * innerH;

        // The search window is 20k wide and centred on ax. Its threshold of 60 is dimmer than the
        // text threshold, so it catches the whole antialiased stroke.
        const auto ink =
            inkBounds (image, { juce::roundToInt (ax - 10.0f * k), 0, juce::roundToInt (20.0f * k), c.height },
                       [] (juce::Colour p) { return p.getGreen() > 60; });
        // Half the stroke width (1.35k), which widens the V's nominal extent of ±3.5k across and
        // -1.7k to +1.9k down.
        const auto half = 0.675f * k;
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height));
        EXPECT_NEAR (static_cast<float> (ink.getX()), ax - 3.5f * k - half, 1.0f);
        EXPECT_NEAR (static_cast<float> (ink.getRight()), ax + 3.5f * k + half, 1.0f);
        EXPECT_NEAR (static_cast<float> (ink.getY()), ay - 1.7f * k - half, 1.0f);
        EXPECT_NEAR (static_cast<float> (ink.getBottom()), ay + 1.9f * k + half, 1.0f);

        // The tip is the lowest point, midway: a downward V.
        EXPECT_GT (uitest::pixelAt (image, ax, ay + 1.9f * k - 0.3f).getGreen(), 60);
        // Above the tip at the centre there is no ink, which is what makes the V point downward.
        EXPECT_LT (uitest::pixelAt (image, ax, ay - 1.7f * k).getGreen(), 40);
    }
}

TEST (ComboBoxDrawing, PressedBodyIsRaisedWithAnAccentOutline)
{
    Box box (340, 40, "Classic");
    const auto idle = box.renderBody (false);
    const auto pressed = box.renderBody (true);
    uitest::saveArtefact (pressed, "combo-body-pressed");

    // The pixel at (16, 20) is inside the body, clear of the outline and the text.
    EXPECT_TRUE (uitest::colourNear (idle.getPixelAt (16, 20),
                                     over (uitest::background(), Palette::surface.withAlpha (0.78f)), 2.0f));
    EXPECT_TRUE (uitest::colourNear (pressed.getPixelAt (16, 20),
                                     over (uitest::background(), Palette::surfaceRaised.withAlpha (0.78f)), 2.0f));
    // The pixel at (170, 0) lies on the top outline. It leans away from red when idle, and toward
    // it when pressed, from the accent outline.
    EXPECT_LT (uitest::redness (idle.getPixelAt (170, 0)), 0);
    EXPECT_GT (uitest::redness (pressed.getPixelAt (170, 0)), 20);
}

TEST (ComboBoxDrawing, DisabledOutlineAndChevronFade)
{
    Box box (340, 40, "Classic");
    const auto enabled = box.renderBody (false);
    box.box.setEnabled (false);
    const auto disabled = box.renderBody (false);

    EXPECT_LT (disabled.getPixelAt (170, 0).getGreen(), enabled.getPixelAt (170, 0).getGreen());
    // Disabling changes the outline and chevron but leaves the body's colour and alpha as they
    // were.
    EXPECT_TRUE (uitest::colourNear (disabled.getPixelAt (16, 20), uitest::rgbOf (enabled.getPixelAt (16, 20)), 0.5f))
        << "the body keeps its alpha";

    // Covers the chevron at 340x40: x about 319..328 and y about 17.6..22.6, with margin.
    const auto chevron = juce::Rectangle<int> (316, 14, 14, 12);
    EXPECT_LT (uitest::maxGreen (disabled, chevron), uitest::maxGreen (enabled, chevron) * 0.6f);
}

TEST (ComboBoxDrawing, EditedLabelFallsBackToPlainLabelDrawing)
{
    Box box (340, 40, "Classic");
    box.box.setEditableText (true);
    juce::Label* label = nullptr;

    for (auto* child : box.box.getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child))
            label = l;

    ASSERT_NE (label, nullptr);

    const auto drawLabel = [&box, label]
    {
        auto image = uitest::makeCanvas (label->getWidth(), label->getHeight());
        juce::Graphics g (image);
        box.lookAndFeel.drawLabel (g, *label);
        return image;
    };

    // With the editor closed, the look-and-feel draws the label's text.
    EXPECT_FALSE (inkBounds (drawLabel(), { 0, 0, label->getWidth(), label->getHeight() }, isBright).isEmpty());

    label->showEditor();
    ASSERT_TRUE (label->isBeingEdited());
    EXPECT_TRUE (inkBounds (drawLabel(), { 0, 0, label->getWidth(), label->getHeight() }, isBright).isEmpty())
        << "JUCE's label drawing shows no text while its editor is open";
    // Closes the editor with true, so its changes are discarded.
    label->hideEditor (true);
}
} // namespace
