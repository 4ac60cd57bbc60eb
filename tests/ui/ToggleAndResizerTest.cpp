// Toggle pills and the corner resizer rendered into images: fills, status dot, text and strokes.
#include "UiTestSupport.h"

namespace
{
using namespace velmora_ui;
using uitest::inkBounds;
using uitest::isBright;
using uitest::over;

// Pairs a look-and-feel with a ToggleButton whose size, text and state are set up front, so a test
// can paint the button straight into an image without putting it on screen.
struct Toggle
{
    Toggle (int width, int height, const juce::String& text, bool on)
    {
        button.setButtonText (text);
        button.setToggleState (on, juce::dontSendNotification);
        button.setSize (width, height);
    }

    // Each call paints onto a fresh canvas of the button's size, filled with the background, so
    // idle, highlighted and pressed renders of one toggle can be compared.
    juce::Image render (bool highlighted = false, bool pressed = false)
    {
        auto image = uitest::makeCanvas (button.getWidth(), button.getHeight());
        juce::Graphics g (image);
        lookAndFeel.drawToggleButton (g, button, highlighted, pressed);
        return image;
    }

    VelmoraLookAndFeel lookAndFeel;
    juce::ToggleButton button;
};

// Compares only over the size of a, so both images must have the same size; any extra area of b is
// never looked at.
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

TEST (ToggleDrawing, FillDotAndTextFollowTheState)
{
    // Covers all four combinations of on and highlighted, each with a new toggle so no state
    // carries over from the previous pass.
    for (const auto on : { false, true })
        for (const auto highlighted : { false, true })
        {
            Toggle toggle (120, 40, "ADAA", on);
            const auto image = toggle.render (highlighted);
            // For example on and highlighted gives "toggle-120x40-on-hover".
            const auto name = juce::String ("toggle-120x40-") + (on ? "on" : "off") + (highlighted ? "-hover" : "");
            uitest::saveArtefact (image, name);
            SCOPED_TRACE (name);

            // Expected fill: translucent accent when on, translucent surface when off, brightened
            // by 0.05 when highlighted, then composited onto the canvas background with over.
            auto fillColour = on ? Palette::accent.withAlpha (0.14f) : Palette::surface.withAlpha (0.74f);

            if (highlighted)
                fillColour = fillColour.brighter (0.05f);

            const auto fill = over (uitest::background(), fillColour);
            // Pixel (60, 6) is above the text search box and far right of the dot, so only the
            // fill covers it.
            EXPECT_TRUE (uitest::colourNear (image.getPixelAt (60, 6), fill, 2.0f)) << "fill";

            // Dot of 7 centred at (17.7, 20): pixel (17, 19) lies wholly inside it.
            const auto dot = on ? uitest::rgbOf (Palette::accent) : over (fill, Palette::textDim.withAlpha (0.66f));
            EXPECT_TRUE (uitest::colourNear (image.getPixelAt (17, 19), dot, 2.0f)) << "dot";

            // Text: upper case, left edge at 32.7, in the primary colour when on.
            const auto text = inkBounds (image, { 28, 8, 88, 24 }, isBright);
            // The box {28, 8, 88, 24} spans x 28 to 115 and y 8 to 31, right of the dot; the 32 to
            // 35 window leaves room for side bearing and rounding from 32.7.
            EXPECT_GE (text.getX(), 32);
            EXPECT_LE (text.getX(), 35);
            // Only the brightest green is compared because antialiased glyph edges are darker; the
            // tolerance of 14 absorbs what remains.
            EXPECT_NEAR (uitest::maxGreen (image, text),
                         (on ? Palette::textPrimary : Palette::textSecondary).getGreen(), 14);
        }
}

TEST (ToggleDrawing, HaloRingsTheDotOnlyWhenOn)
{
    const auto off = Toggle (120, 40, "ADAA", false).render();
    const auto on = Toggle (120, 40, "ADAA", true).render();

    // The halo is a circle of diameter 13 around (17.7, 20): 6.5 to the right of the dot's centre.
    EXPECT_GT (uitest::peakRedness (on, 24.2f, 20.0f), uitest::peakRedness (off, 24.2f, 20.0f) + 8);
    // Pixel 22 spans 4.3 to 5.3 right of the centre, outside the dot's radius of 3.5 and inside
    // the halo's 6.5, so it should match the fill sampled at (60, 6).
    EXPECT_TRUE (uitest::colourNear (on.getPixelAt (22, 19), uitest::rgbOf (on.getPixelAt (60, 6)), 2.0f))
        << "between dot and halo only the fill shows";
}

TEST (ToggleDrawing, TextIsShownInCapitals)
{
    const auto mixed = Toggle (164, 40, "Sweep Down", true).render();
    const auto upper = Toggle (164, 40, "SWEEP DOWN", true).render();
    // Identical pixels for both spellings show the text is drawn in capitals whatever case it is
    // given in.
    EXPECT_TRUE (sameImage (mixed, upper));
    uitest::saveArtefact (mixed, "toggle-sweep-down-on");
}

TEST (ToggleDrawing, LongTextIsSqueezedInsideThePill)
{
    Toggle toggle (120, 40, "Bass Compensation", false);
    const auto image = toggle.render();
    uitest::saveArtefact (image, "toggle-long-text");
    const auto text = inkBounds (image, { 25, 8, 95, 24 }, isBright);
    EXPECT_GE (text.getX(), 32);
    EXPECT_LE (text.getRight(), 110);
    // A width of at least 70 inside a box 70 wide means the long label fills the box from its
    // first to its last column.
    EXPECT_GE (text.getWidth(), 70);
}

TEST (ToggleDrawing, PressedPillSitsFurtherInside)
{
    Toggle toggle (120, 40, "ADAA", false);
    const auto idle = toggle.render();
    const auto pressed = toggle.render (false, true);
    uitest::saveArtefact (pressed, "toggle-120x40-off-pressed");

    // The outline runs at y 0.7 normally and 1.3 pressed, so it leaves most of row 0 when pressed.
    EXPECT_GT (idle.getPixelAt (60, 0).getGreen(), pressed.getPixelAt (60, 0).getGreen() + 10);
    // Row 1 picks up the outline that row 0 loses when the pill is pressed.
    EXPECT_GT (pressed.getPixelAt (60, 1).getGreen(), idle.getPixelAt (60, 1).getGreen());
}

TEST (ToggleDrawing, DetailsScaleWithTheHeightWithinLimits)
{
    struct Case
    {
        int width, height;
    };

    for (const auto c : { Case{ 90, 24 }, Case{ 164, 40 }, Case{ 246, 60 }, Case{ 300, 90 } })
    {
        const auto name = juce::String ("toggle-") + juce::String (c.width) + "x" + juce::String (c.height) + "-on";
        const auto image = Toggle (c.width, c.height, "Bass Compensation", true).render();
        uitest::saveArtefact (image, name);
        SCOPED_TRACE (name);

        const auto innerH = static_cast<float> (c.height) - 1.4f;
        // Worked values: height 24 gives 22.6 / 38.6 = 0.59, clamped to 0.65; height 40 gives 1;
        // height 60 gives 1.52; height 90 gives 2.30, clamped to 1.75.
        const auto k = juce::jlimit (0.65f, 1.75f, innerH / 38.6f);
        // At height 40 this gives 17.7, the dot centre used by the 120 x 40 tests; at height 24 it
        // gives 11.75.
        const auto dotX = 0.7f + 17.0f * k;
        const auto dotY = 0.5f * static_cast<float> (c.height);
        EXPECT_TRUE (uitest::colourNear (uitest::pixelAt (image, dotX, dotY), uitest::rgbOf (Palette::accent), 2.0f));

        const auto text = inkBounds (image, { juce::roundToInt (0.7f + 26.0f * k), 0, c.width, c.height }, isBright);
        EXPECT_NEAR (static_cast<float> (text.getX()), 0.7f + 32.0f * k, 2.0f);
        // The text must end at least 10 k in from the pill's right edge, with 1 allowed for
        // rounding: 154.3 for the 164 x 40 case.
        EXPECT_LE (static_cast<float> (text.getRight()), static_cast<float> (c.width) - 0.7f - 10.0f * k + 1.0f);
    }
}

TEST (CornerResizer, ThreeStrokesWhoseColourFollowsTheMouse)
{
    VelmoraLookAndFeel lookAndFeel;

    const auto render = [&lookAndFeel] (bool mouseOver, bool dragging)
    {
        auto image = uitest::makeCanvas (18, 18);
        juce::Graphics g (image);
        lookAndFeel.drawCornerResizer (g, 18, 18, mouseOver, dragging);
        return image;
    };

    const auto rest = render (false, false);
    const auto hover = render (true, false);
    const auto drag = render (true, true);
    const auto dragOnly = render (false, true);
    uitest::saveArtefact (rest.rescaled (144, 144, juce::Graphics::lowResamplingQuality), "resizer-rest-x8");
    uitest::saveArtefact (drag.rescaled (144, 144, juce::Graphics::lowResamplingQuality), "resizer-drag-x8");

    // One pixel on each stroke (centres on x + y = 24, 16, 8) and a few between or beyond them.
    const juce::Point<int> onStrokes[] = { { 11, 12 }, { 7, 8 }, { 3, 4 } };
    const juce::Point<int> offStrokes[] = { { 12, 7 }, { 8, 3 }, { 14, 14 }, { 2, 14 }, { 16, 16 }, { 1, 1 } };

    for (const auto p : onStrokes)
    {
        EXPECT_GT (rest.getPixelAt (p.x, p.y).getGreen(), Palette::backgroundBottom.getGreen() + 10) << p.toString();
        EXPECT_LT (uitest::redness (rest.getPixelAt (p.x, p.y)), 0) << p.toString() << ": dim at rest";
        EXPECT_GT (uitest::redness (hover.getPixelAt (p.x, p.y)), 20) << p.toString() << ": accent on hover";
        EXPECT_GT (uitest::redness (drag.getPixelAt (p.x, p.y)), uitest::redness (hover.getPixelAt (p.x, p.y)))
            << p.toString() << ": stronger while dragged";
        EXPECT_EQ (drag.getPixelAt (p.x, p.y), dragOnly.getPixelAt (p.x, p.y)) << "dragging wins over hovering";
    }

    for (const auto p : offStrokes)
        EXPECT_EQ (drag.getPixelAt (p.x, p.y), Palette::backgroundBottom) << p.toString();

    // The stroke nearest the corner is the heaviest.
    EXPECT_GT (drag.getPixelAt (11, 12).getRed(), drag.getPixelAt (7, 8).getRed());
    // Both outer strokes are 1.0 wide and these pixels sit centred on them, so their colours match
    // exactly.
    EXPECT_EQ (drag.getPixelAt (7, 8), drag.getPixelAt (3, 4));
}
} // namespace
