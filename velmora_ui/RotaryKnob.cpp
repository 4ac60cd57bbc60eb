// Rotary knob: tick dots (hero only), track, glowing value arc, shaded body, pointer and centre cap.
// Angles are JUCE's: radians, 0 at twelve o'clock, growing clockwise.
#include "SizeClass.h"
#include "VelmoraLookAndFeel.h"

#include <cmath>

namespace velmora_ui
{
namespace
{
// Proportion of the rotary range where the value 0 sits: bipolar ranges grow their arc from there.
float zeroProportion (const juce::Slider& slider) noexcept
{
    const auto minimum = slider.getMinimum();
    const auto maximum = slider.getMaximum();

    // Only a range that strictly straddles zero moves the start point, which also keeps the
    // divisor positive: minimum -12 and maximum 24 give 12 / 36 = 1/3; a range such as 0 to 1, or
    // one that lies wholly below zero, gives 0, so the arc grows from the start angle.
    if (minimum < 0.0 && maximum > 0.0)
        return static_cast<float> ((0.0 - minimum) / (maximum - minimum));

    return 0.0f;
}

void fillCentredCircle (juce::Graphics& g, float centreX, float centreY, float diameter)
{
    g.fillEllipse (centreX - 0.5f * diameter, centreY - 0.5f * diameter, diameter, diameter);
}
} // namespace

void VelmoraLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                           juce::Slider& slider)
{
    // Restores the context's state on every return, including the early one, so the gradient fill
    // and colours set here do not leak into later drawing.
    const juce::Graphics::ScopedSaveState savedState (g);

    const auto hero = isHero (slider);
    const auto enabled = slider.isEnabled();
    const auto over = slider.isMouseOverOrDragging();

    // Clamped to 0..1 so the pointer, arc and lit dots never run past the rotary range.
    const auto p = sliderPosProportional < 0.0f ? 0.0f : juce::jmin (sliderPosProportional, 1.0f);
    const auto span = rotaryEndAngle - rotaryStartAngle;
    const auto theta = rotaryStartAngle + p * span;

    const auto size = static_cast<float> (juce::jmin (width, height));
    // Scale against the design knob side, 192 for hero and 80 otherwise: a 96-pixel hero knob
    // gives 0.5. The limits keep strokes usable at extreme sizes.
    const auto k = limitScale (size / (hero ? 192.0f : 80.0f), 0.35f, 2.0f);

    const auto d = k * (hero ? 2.0f : 1.0f);
    const auto knobSide = juce::jmax (size - 2.0f * d, 0.0f);
    // The square is centred in non-square bounds: width 100 and height 80 give size 80, a
    // horizontal offset of 10, then the inset d.
    const auto boxX = static_cast<float> (x) + (static_cast<float> (width) - size) * 0.5f + d;
    const auto boxY = static_cast<float> (y) + (static_cast<float> (height) - size) * 0.5f + d;
    const auto radius = 0.5f * knobSide;
    const auto cx = boxX + radius;
    const auto cy = boxY + radius;

    // At a radius of 3 pixels or less the knob is too small to draw, so nothing is painted.
    if (radius <= 3.0f)
        return;

    const auto p0 = zeroProportion (slider);

    if (hero)
    {
        const auto dotRadius = radius + 1.5f * k;
        // When the value sits on the zero point, no dot is lit, not even the dot at that point.
        const auto valueSpansDots = std::abs (p0 - p) > 0.0001f;

        // Eleven dots, at every tenth of the range including both ends.
        for (int i = 0; i <= 10; ++i)
        {
            const auto t = static_cast<float> (i) / 10.0f;
            const auto a = rotaryStartAngle + t * span;
            const auto active = valueSpansDots && t >= juce::jmin (p, p0) && t <= juce::jmax (p, p0);
            g.setColour (active ? Palette::accent.withAlpha (0.42f) : Palette::outline.withAlpha (0.68f));
            // With these angles, x follows the sine and y the negative cosine, because screen y
            // grows downward.
            fillCentredCircle (g, cx + std::sin (a) * dotRadius, cy - std::cos (a) * dotRadius, 1.6f * k);
        }
    }

    const auto trackWidth = k * (hero ? 4.0f : 2.6f);
    // The track is pulled in by 0.7 of its width so its stroke stays inside the radius.
    const auto trackRadius = radius - 0.7f * trackWidth;

    juce::Path track;
    track.addCentredArc (cx, cy, trackRadius, trackRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (Palette::outline.withAlpha (enabled ? 0.76f : 0.34f));
    g.strokePath (track, roundedStroke (trackWidth));

    const auto theta0 = rotaryStartAngle + p0 * span;

    // The arc runs from the lower to the higher angle, whichever side of the zero point the value
    // is on. With p0 0.5 and p 0.25 it spans from theta up to theta0.
    if (std::abs (theta - theta0) > 0.0001f)
    {
        juce::Path arc;
        arc.addCentredArc (cx, cy, trackRadius, trackRadius, 0.0f, juce::jmin (theta, theta0),
                           juce::jmax (theta, theta0), true);

        const auto glowAlpha = enabled ? (over ? 0.13f : 0.075f) : 0.035f;
        g.setColour (Palette::accent.withAlpha (glowAlpha));
        // A wider, faint stroke under the arc gives a glow, stronger while the mouse is over the
        // knob or dragging it.
        g.strokePath (arc, roundedStroke (trackWidth + k * (hero ? 7.0f : 5.0f)));

        g.setColour ((over ? Palette::accentBright : Palette::accent).withAlpha (enabled ? 1.0f : 0.34f));
        g.strokePath (arc, roundedStroke (trackWidth));
    }

    const auto bodyInset = k * (hero ? 12.0f : 9.0f);
    const auto bodySide = juce::jmax (knobSide - 2.0f * bodyInset, 0.0f);
    const auto bx = boxX + bodyInset;
    const auto by = boxY + bodyInset;

    g.setColour (juce::Colours::black.withAlpha (0.32f));
    // Shadow: the body ellipse, shifted downward.
    g.fillEllipse (bx, by + k * (hero ? 2.4f : 1.5f), bodySide, bodySide);

    // Light falls from the top left.
    juce::ColourGradient body (Palette::surfaceRaised, bx, by, Palette::backgroundBottom.brighter (0.08f),
                               bx + bodySide, by + bodySide, false);
    body.addColour (0.48, Palette::surface.darker (0.1f));
    g.setGradientFill (body);
    g.fillEllipse (bx, by, bodySide, bodySide);

    const auto rimSide = juce::jmax (bodySide - k, 0.0f);
    g.setColour (Palette::outline.brighter (0.08f).withAlpha (0.82f));
    // The rim is inset by half its stroke width, so the stroke stays within the body.
    g.drawEllipse (bx + 0.5f * k, by + 0.5f * k, rimSide, rimSide, k);

    const auto ringInset = k * (hero ? 5.0f : 3.5f);
    const auto ringSide = juce::jmax (bodySide - 2.0f * ringInset, 0.0f);
    g.setColour (Palette::textPrimary.withAlpha (0.04f));
    g.drawEllipse (bx + ringInset, by + ringInset, ringSide, ringSide, 0.8f * k);

    const auto s = std::sin (theta);
    const auto c = std::cos (theta);
    // The pointer runs from 8% to 33% of the body side out from the centre, and its tip gets a
    // dot.
    const auto tipX = cx + s * 0.33f * bodySide;
    const auto tipY = cy - c * 0.33f * bodySide;
    g.setColour (Palette::accent.withAlpha (enabled ? 0.94f : 0.34f));
    g.drawLine (cx + s * 0.08f * bodySide, cy - c * 0.08f * bodySide, tipX, tipY, k * (hero ? 2.0f : 1.6f));
    fillCentredCircle (g, tipX, tipY, k * (hero ? 4.2f : 3.2f));

    // The centre cap covers the pointer's inner end.
    g.setColour (Palette::textPrimary.withAlpha (0.11f));
    fillCentredCircle (g, cx, cy, k * (hero ? 4.0f : 3.0f));
}
} // namespace velmora_ui
