// One line of text fitted into a rectangle: squeezed when too wide, centred vertically on the
// font's line box, centred or left-aligned horizontally. Checked on rendered pixels.
#include "UiTestSupport.h"

namespace
{
using namespace velmora_ui;
using uitest::inkBounds;
using uitest::isBright;

// Ink colour for every line drawn in this file; the checks pick text out of the canvas with
// isBright, so the text must be drawn bright.
const auto white = juce::Colours::white;

// Renders one fitted line on a fresh canvas, 320 x 80 by default, so that images from different
// calls can be compared pixel for pixel or by ink bounds.
juce::Image drawLine (const juce::String& text, const juce::Font& font, juce::Rectangle<float> area, bool centred,
                      int width = 320, int height = 80)
{
    auto image = uitest::makeCanvas (width, height);
    juce::Graphics g (image);
    drawFittedLine (g, text, font, white, area, centred);
    return image;
}

// Gives the unsqueezed width of the whole glyph run laid out from x = 0. The count of -1 covers
// every glyph, and false keeps whitespace out of the bounding box.
float naturalBoxWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, false).getWidth();
}

// The font's line box (ascent plus descent) centred on the area.
float expectedBaseline (const juce::Font& font, juce::Rectangle<float> area)
{
    // Worked example: for an area at y 10 with height 40, the centre is 30; with ascent 9 and
    // descent 3 the box top is 30 - 6 = 24, so the baseline is 24 + 9 = 33.
    return area.getCentreY() - 0.5f * (font.getAscent() + font.getDescent()) + font.getAscent();
}

TEST (DrawFittedLine, DrawsNothingAndKeepsTheColourForEmptyTextOrArea)
{
    struct Case
    {
        const char* name;
        juce::String text;
        juce::Rectangle<float> area;
    };

    // Each case is degenerate in one way: no text, no width, no height, or a right edge (40) to
    // the left of the left edge (50).
    const Case cases[] = {
        { "empty text", "", { 10.0f, 10.0f, 100.0f, 30.0f } },
        { "zero width", "TEXT", { 10.0f, 10.0f, 0.0f, 30.0f } },
        { "zero height", "TEXT", { 10.0f, 10.0f, 100.0f, 0.0f } },
        { "negative width", "TEXT", juce::Rectangle<float>::leftTopRightBottom (50.0f, 10.0f, 40.0f, 40.0f) },
    };

    for (const auto& c : cases)
    {
        auto image = uitest::makeCanvas (160, 60);
        juce::Graphics g (image);
        // The accent is selected before the call so the later one-pixel fill shows whether
        // drawFittedLine put the caller's colour back.
        g.setColour (Palette::accent);
        drawFittedLine (g, c.text, makeFont (20.0f, 1, 0.0f), white, c.area, true);

        // No bright pixel anywhere: nothing was drawn for this case.
        EXPECT_TRUE (inkBounds (image, image.getBounds(), isBright).isEmpty()) << c.name;

        // The fill uses whatever colour is current, so a white pixel here would mean the call left
        // its own colour selected.
        g.fillRect (0, 0, 1, 1);
        EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), Palette::accent.getARGB()) << c.name << ": colour changed";
    }
}

TEST (DrawFittedLine, SqueezesAWideLineIntoTheAreaKeepingItsHeight)
{
    const juce::String text = "WIDE LINE OF CAPITALS";
    auto font = makeFont (18.0f, 1, 0.0f);
    // Glyph width grows in proportion to font height, so scaling the height by 200 / width makes
    // the line exactly 200 px wide. For example, if 18 gives 150, the new height is 24. The assert
    // below guards that assumption to half a pixel.
    font = font.withHeight (18.0f * 200.0f / naturalBoxWidth (font, text));
    ASSERT_NEAR (naturalBoxWidth (font, text), 200.0f, 0.5f);

    // This area is half the line's natural width, so the line must be compressed to about half.
    const juce::Rectangle<float> area{ 110.0f, 20.0f, 100.0f, 40.0f };
    const auto squeezed = drawLine (text, font, area, true);
    // The same line, left-aligned in a 300-wide area where it fits, gives the natural vertical ink
    // extent to compare against.
    const auto natural = drawLine (text, font, { 10.0f, 20.0f, 300.0f, 40.0f }, false);
    uitest::saveArtefact (squeezed, "fitted-line-squeezed");

    const auto ink = inkBounds (squeezed, squeezed.getBounds(), isBright);
    const auto naturalInk = inkBounds (natural, natural.getBounds(), isBright);
    ASSERT_FALSE (ink.isEmpty());

    // The ink stays inside 110..210, yet spans at least 94 px. A clipped line would fill the area
    // only partly, so this shows it was compressed.
    EXPECT_GE (ink.getX(), 110);
    EXPECT_LE (ink.getRight(), 210);
    EXPECT_GE (ink.getWidth(), 94) << "squeezed, not cut";
    EXPECT_NEAR (ink.getCentreX(), area.getCentreX(), 1.5f);
    // Top and bottom match the natural rendering: only the horizontal scale changes.
    EXPECT_NEAR (ink.getY(), naturalInk.getY(), 1) << "height kept";
    EXPECT_NEAR (ink.getBottom(), naturalInk.getBottom(), 1) << "height kept";
}

TEST (DrawFittedLine, KeepsTheNaturalWidthOfALineThatFits)
{
    const auto font = makeFont (16.0f, 1, 0.0f);
    const juce::String text = "MODE";
    const juce::Rectangle<float> area{ 40.0f, 10.0f, 240.0f, 50.0f };

    const auto fitted = drawLine (text, font, area, true);
    // Reference drawn with plain drawSingleLineText at an arbitrary spot. Only the ink size is
    // compared with it, never its position.
    auto reference = uitest::makeCanvas (320, 80);
    {
        juce::Graphics g (reference);
        g.setColour (white);
        g.setFont (font);
        g.drawSingleLineText (text, 100, 40);
    }

    const auto ink = inkBounds (fitted, fitted.getBounds(), isBright);
    const auto referenceInk = inkBounds (reference, reference.getBounds(), isBright);
    EXPECT_NEAR (ink.getWidth(), referenceInk.getWidth(), 1);
    // The ink height must match exactly, since a line that fits is drawn at natural size.
    EXPECT_EQ (ink.getHeight(), referenceInk.getHeight());
    EXPECT_NEAR (ink.getCentreX(), area.getCentreX(), 1.5f);
}

TEST (DrawFittedLine, CentresTheFontLineBoxVertically)
{
    struct Case
    {
        float height;
        juce::Rectangle<float> area;
    };

    // The third case has a fractional top (30.5) and an area barely taller than the font, to test
    // the centring rounding.
    const Case cases[] = { { 12.0f, { 20.0f, 10.0f, 200.0f, 40.0f } },
                           { 20.0f, { 20.0f, 5.0f, 200.0f, 70.0f } },
                           { 11.0f, { 20.0f, 30.5f, 200.0f, 21.0f } } };

    for (const auto& c : cases)
    {
        const auto font = makeFont (c.height, 1, 0.0f);
        const auto image = drawLine ("Centred line", font, c.area, true);
        // Reference line at x 40 on the baseline from expectedBaseline. Requiring the same ink top
        // and bottom pins the vertical placement to the whole pixel.
        const auto reference =
            uitest::renderReferenceLine (320, 80, font, "Centred line", 40.0f, expectedBaseline (font, c.area), white);
        const auto ink = inkBounds (image, image.getBounds(), isBright);
        const auto referenceInk = inkBounds (reference, reference.getBounds(), isBright);
        EXPECT_EQ (ink.getY(), referenceInk.getY()) << "font " << c.height;
        EXPECT_EQ (ink.getBottom(), referenceInk.getBottom()) << "font " << c.height;
    }
}

TEST (DrawFittedLine, LeftAlignedTextStartsAtTheAreaEdgeIgnoringLeadingSpaces)
{
    // A non-zero kerning factor is used so the left-edge check also covers kerned text.
    const auto font = makeFont (14.0f, 1, 0.075f);
    const juce::Rectangle<float> area{ 37.0f, 10.0f, 200.0f, 40.0f };

    const auto plain = drawLine ("HELLO", font, area, false);
    const auto spaced = drawLine ("   HELLO", font, area, false);
    const auto ink = inkBounds (plain, plain.getBounds(), isBright);

    // The first ink column must fall between the area's left edge (37) and two pixels past it,
    // which allows for the glyphs' own side bearing.
    EXPECT_GE (ink.getX(), 37);
    EXPECT_LE (ink.getX(), 39);

    // Every pixel is compared: any shift from the leading spaces, even by one pixel, fails the
    // test.
    auto identical = true;

    for (int y = 0; y < plain.getHeight(); ++y)
        for (int x = 0; x < plain.getWidth(); ++x)
            identical = identical && plain.getPixelAt (x, y) == spaced.getPixelAt (x, y);

    EXPECT_TRUE (identical) << "leading spaces moved the text";
}

TEST (DrawFittedLine, CentredTextIgnoresTrailingSpaces)
{
    const auto font = makeFont (14.0f, 1, 0.0f);
    const juce::Rectangle<float> area{ 20.0f, 10.0f, 260.0f, 40.0f };
    // The padded string must give the very same ink box. Trailing spaces counted in the width
    // would pull the centred text to the left.
    const auto a = drawLine ("CENTRE", font, area, true);
    const auto b = drawLine ("CENTRE    ", font, area, true);
    EXPECT_EQ (inkBounds (a, a.getBounds(), isBright), inkBounds (b, b.getBounds(), isBright));
    EXPECT_NEAR (inkBounds (a, a.getBounds(), isBright).getCentreX(), area.getCentreX(), 1.5f);
}
} // namespace
