#pragma once

#include <JuceHeader.h>

#include "VelmoraLookAndFeel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// Helpers for look-and-feel tests: software canvases, PNG artefacts, colour composites and
// pixel searches. Everything is drawn onto the editor's darkest colour so translucent layers
// composite onto a known, opaque base.
namespace uitest
{
// The editor's rotary range: 270 degrees clockwise from lower left to lower right.
constexpr float rotaryStart = juce::MathConstants<float>::pi * 1.25f;
constexpr float rotaryEnd = juce::MathConstants<float>::pi * 2.75f;

inline juce::Image makeCanvas (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (velmora_ui::Palette::backgroundBottom);
    return image;
}

// Call before putting a component on the desktop under Xvfb.
bool tolerateXErrors();

// Writes <artefacts>/ui/<name>.png for a person to look at.
inline void saveArtefact (const juce::Image& image, const juce::String& name)
{
    const auto dir = juce::File (VELMORA_TEST_ARTEFACTS).getChildFile ("ui");
    ASSERT_TRUE (dir.createDirectory().wasOk()) << dir.getFullPathName();
    const auto file = dir.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
    juce::PNGImageFormat png;
    ASSERT_TRUE (png.writeImageToStream (image, out)) << file.getFullPathName();
}

struct Rgb
{
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

inline Rgb rgbOf (juce::Colour c)
{
    return { static_cast<float> (c.getRed()), static_cast<float> (c.getGreen()), static_cast<float> (c.getBlue()) };
}

// Source-over of a translucent colour onto an opaque base, as the renderer composites it.
inline Rgb over (Rgb base, juce::Colour top)
{
    const auto a = top.getFloatAlpha();
    const auto t = rgbOf (top);
    return { base.r + (t.r - base.r) * a, base.g + (t.g - base.g) * a, base.b + (t.b - base.b) * a };
}

inline Rgb background()
{
    return rgbOf (velmora_ui::Palette::backgroundBottom);
}

inline ::testing::AssertionResult colourNear (juce::Colour actual, Rgb expected, float tolerance)
{
    const auto a = rgbOf (actual);

    if (std::abs (a.r - expected.r) <= tolerance && std::abs (a.g - expected.g) <= tolerance &&
        std::abs (a.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "pixel (" << a.r << ", " << a.g << ", " << a.b << ") expected ("
                                         << expected.r << ", " << expected.g << ", " << expected.b << ") +-"
                                         << tolerance;
}

// How much redder than green a pixel is: the accent colours score about 120, greys score below 0.
inline int redness (juce::Colour c)
{
    return static_cast<int> (c.getRed()) - static_cast<int> (c.getGreen());
}

inline juce::Colour pixelAt (const juce::Image& image, float x, float y)
{
    return image.getPixelAt (static_cast<int> (std::floor (x)), static_cast<int> (std::floor (y)));
}

// Pixel at a polar position: angle in JUCE's convention (0 at twelve o'clock, clockwise).
inline juce::Colour polarPixel (const juce::Image& image, float cx, float cy, float radius, float angle)
{
    return pixelAt (image, cx + std::sin (angle) * radius, cy - std::cos (angle) * radius);
}

// Largest redness in the 3 x 3 pixels around a point.
inline int peakRedness (const juce::Image& image, float x, float y)
{
    auto best = -255;
    const auto px = static_cast<int> (std::floor (x));
    const auto py = static_cast<int> (std::floor (y));

    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            best = juce::jmax (best, redness (image.getPixelAt (px + dx, py + dy)));

    return best;
}

// Bounding box of the pixels inside region that isInk accepts; empty when there are none.
inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> region,
                                       const std::function<bool (juce::Colour)>& isInk)
{
    auto left = region.getRight();
    auto top = region.getBottom();
    auto right = region.getX() - 1;
    auto bottom = region.getY() - 1;

    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (isInk (image.getPixelAt (x, y)))
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }

    if (right < left)
        return {};

    return { left, top, right - left + 1, bottom - top + 1 };
}

// Text is far brighter than any surface colour of the palette.
inline bool isBright (juce::Colour c)
{
    return c.getGreen() > 80;
}

// Text laid out by JUCE with its baseline at a given height: the reference for vertical placement,
// since hinting and overshoot move the ink of a glyph by a fraction of a pixel from its metrics.
inline juce::Image renderReferenceLine (int width, int height, const juce::Font& font, const juce::String& text,
                                        float x, float baseline, juce::Colour colour)
{
    auto image = makeCanvas (width, height);
    juce::Graphics g (image);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, x, baseline);
    g.setColour (colour);
    glyphs.draw (g);
    return image;
}

inline int maxGreen (const juce::Image& image, juce::Rectangle<int> region)
{
    auto best = 0;

    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            best = juce::jmax (best, static_cast<int> (image.getPixelAt (x, y).getGreen()));

    return best;
}
} // namespace uitest
