// Rotary knobs rendered into software images: where the value arc ends, where the pointer points,
// which tick dots light up, and the colours of each state, read back from the pixels.
#include "UiTestSupport.h"

namespace
{
using namespace velmora_ui;
using uitest::over;
using uitest::polarPixel;
using uitest::redness;

constexpr float pi = juce::MathConstants<float>::pi;
constexpr float degree = pi / 180.0f;
// Empty border around the knob square, so that glow and shadow drawn past the square still land on
// the canvas.
constexpr int margin = 16;

// Knob geometry written out from the drawing rules, for reading pixels at the right places.
struct Geometry
{
    float k, radius, cx, cy, trackWidth, trackRadius, bodySide;
};

Geometry geometryFor (bool hero, int size)
{
    // Worked example: hero 192 gives k = 1, a knob side of 188, radius 94, track width 4, track
    // radius 94 - 2.8 = 91.2, body side 188 - 24 = 164, and centre 16 + 96 = 112. At 384, k is 2
    // and the centre is 208.
    const auto s = static_cast<float> (size);
    // The scale is clamped to 0.35..2, so knobs far smaller or larger than the design size keep
    // bounded proportions.
    const auto k = juce::jlimit (0.35f, 2.0f, s / (hero ? 192.0f : 80.0f));
    const auto knobSide = s - 2.0f * k * (hero ? 2.0f : 1.0f);
    const auto tw = k * (hero ? 4.0f : 2.6f);
    const auto centre = static_cast<float> (margin) + 0.5f * s;
    return {
        k, 0.5f * knobSide, centre, centre, tw, 0.5f * knobSide - 0.7f * tw, knobSide - 2.0f * k * (hero ? 12.0f : 9.0f)
    };
}

struct Knob
{
    // Exactly one size-class property is true, so hero false means compact. The slider is never
    // attached to the look-and-feel; it only supplies range, value, properties and enabled state
    // to drawRotarySlider.
    Knob (bool hero, double minimum, double maximum, double value)
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setRotaryParameters (uitest::rotaryStart, uitest::rotaryEnd, true);
        slider.setRange (minimum, maximum);
        slider.setValue (value, juce::dontSendNotification);
        slider.getProperties().set ("hero", hero);
        slider.getProperties().set ("compact", !hero);
    }

    // The value's position along the range, from 0 to 1, as the slider maps it.
    float proportion() { return static_cast<float> (slider.valueToProportionOfLength (slider.getValue())); }

    // The position is passed in separately from the slider value, so tests can draw out-of-range
    // positions such as -0.2 or 1.3.
    juce::Image render (int size, float position)
    {
        auto image = uitest::makeCanvas (size + 2 * margin, size + 2 * margin);
        juce::Graphics g (image);
        lookAndFeel.drawRotarySlider (g, margin, margin, size, size, position, uitest::rotaryStart, uitest::rotaryEnd,
                                      slider);
        return image;
    }

    juce::Image render (int size) { return render (size, proportion()); }

    VelmoraLookAndFeel lookAndFeel;
    juce::Slider slider;
};

// Linear map from proportion to angle: 0 is the start of the sweep, 1 its end, and 0.5 the
// midpoint.
float angleOf (float proportion)
{
    return uitest::rotaryStart + proportion * (uitest::rotaryEnd - uitest::rotaryStart);
}

bool isArcColour (juce::Colour c)
{
    return redness (c) > 60;
}

// The accent-coloured stretch of the track: first and last angle (radians) that shows the arc.
struct Span
{
    bool found = false;
    float first = 0.0f, last = 0.0f;
};

// Walks the track's centre circle in 0.05 degree steps, from 10 degrees before the sweep starts to
// 10 degrees after it ends. It records the first and last angle where the pixel passes
// isArcColour.
Span arcSpan (const juce::Image& image, const Geometry& geo)
{
    Span span;

    for (auto a = uitest::rotaryStart - 10.0f * degree; a <= uitest::rotaryEnd + 10.0f * degree; a += 0.05f * degree)
        if (isArcColour (polarPixel (image, geo.cx, geo.cy, geo.trackRadius, a)))
        {
            if (!span.found)
                span.first = a;

            span.found = true;
            span.last = a;
        }

    return span;
}

// Direction of the pointer: the redness-weighted mean direction on rings inside the knob body.
float pointerAngle (const juce::Image& image, const Geometry& geo)
{
    // Each pixel's redness, with negative values dropped, weights its unit direction. sin goes
    // into x and cos into y, so atan2(sx, sy) gives 0 for straight up and grows clockwise,
    // matching the polar convention used with polarPixel.
    auto sx = 0.0, sy = 0.0;

    // The rings span 0.14 to 0.30 of the body side, inside the body where the pointer is drawn.
    for (auto ring = 0.14f; ring <= 0.30f; ring += 0.02f)
        for (auto a = 0.0f; a < 2.0f * pi; a += 0.25f * degree)
        {
            const auto weight = juce::jmax (0, redness (polarPixel (image, geo.cx, geo.cy, ring * geo.bodySide, a)));
            sx += weight * std::sin (a);
            sy += weight * std::cos (a);
        }

    return static_cast<float> (std::atan2 (sx, sy));
}

float angleDifference (float a, float b)
{
    // Wraps the difference into -pi..pi, so 358 degrees apart counts as -2 degrees.
    return std::remainder (a - b, 2.0f * pi);
}

struct ArcCase
{
    const char* name;
    bool hero;
    int size;
    double minimum, maximum, value;
};

// Ranges spanning zero put the arc's origin at zero; all other ranges start it at the minimum.
// Values on both sides of zero are included.
const ArcCase arcCases[] = {
    { "hero-192-quarter", true, 192, 0.0, 1.0, 0.25 },
    { "hero-192-mid", true, 192, 0.0, 1.0, 0.5 },
    { "hero-192-max", true, 192, 0.0, 1.0, 1.0 },
    { "hero-288-shift-plus1000", true, 288, -2000.0, 2000.0, 1000.0 },
    { "hero-154-shift-minus1500", true, 154, -2000.0, 2000.0, -1500.0 },
    { "compact-80-mid", false, 80, 0.0, 1.0, 0.5 },
    { "compact-120-tenth", false, 120, 0.0, 1.0, 0.9 },
    { "compact-80-output-minus12", false, 80, -24.0, 24.0, -12.0 },
    { "compact-58-output-plus18", false, 58, -24.0, 24.0, 18.0 },
};

TEST (RotaryKnob, ValueArcRunsFromItsOriginToTheValueAngle)
{
    for (const auto& c : arcCases)
    {
        Knob knob (c.hero, c.minimum, c.maximum, c.value);
        const auto image = knob.render (c.size);
        uitest::saveArtefact (image, juce::String ("knob-arc-") + c.name);

        const auto geo = geometryFor (c.hero, c.size);
        // Worked example: for -2000..2000, p0 = 2000 / 4000 = 0.5. The value 1000 sits at 0.75, so
        // the arc runs from 0.5 to 0.75. For -24..24 at -12 the value lies below the origin, hence
        // the jmin and jmax below.
        const auto p0 =
            c.minimum < 0.0 && c.maximum > 0.0 ? static_cast<float> (-c.minimum / (c.maximum - c.minimum)) : 0.0f;
        const auto theta = angleOf (knob.proportion());
        const auto theta0 = angleOf (p0);

        // The rounded caps reach half a stroke width past each end.
        const auto cap = 0.5f * geo.trackWidth / geo.trackRadius;
        // One and a half pixels along the track, converted to radians.
        const auto tolerance = 1.5f / geo.trackRadius;
        const auto span = arcSpan (image, geo);

        ASSERT_TRUE (span.found) << c.name;
        EXPECT_NEAR (span.first, juce::jmin (theta, theta0) - cap, tolerance) << c.name;
        EXPECT_NEAR (span.last, juce::jmax (theta, theta0) + cap, tolerance) << c.name;
    }
}

// Each value equals its arc's origin, either the minimum of a one-sided range or zero of a
// two-sided one, so the arc has no length and no pixel may turn red.
TEST (RotaryKnob, NoArcWhereTheValueSitsAtItsOrigin)
{
    const ArcCase cases[] = {
        { "hero-192-min", true, 192, 20.0, 20000.0, 20.0 },
        { "hero-192-shift-zero", true, 192, -2000.0, 2000.0, 0.0 },
        { "compact-80-min", false, 80, 0.0, 1.0, 0.0 },
        { "compact-80-output-zero", false, 80, -24.0, 24.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        Knob knob (c.hero, c.minimum, c.maximum, c.value);
        const auto image = knob.render (c.size);
        uitest::saveArtefact (image, juce::String ("knob-") + c.name);
        EXPECT_FALSE (arcSpan (image, geometryFor (c.hero, c.size)).found) << c.name;
    }
}

TEST (RotaryKnob, PointerPointsAtTheClampedValueAngle)
{
    struct Case
    {
        bool hero;
        int size;
        float position;
    };

    // Positions below 0 and above 1 must point at the clamped end angle. Compact knobs get 2.5
    // degrees of tolerance against 1.5 for hero knobs.
    const Case cases[] = { { true, 192, 0.0f },  { true, 192, 0.3f },   { true, 192, 0.5f },  { true, 288, 0.77f },
                           { true, 288, 1.0f },  { true, 192, -0.2f },  { true, 192, 1.3f },  { false, 80, 0.0f },
                           { false, 80, 0.42f }, { false, 120, 0.66f }, { false, 120, 1.0f }, { false, 80, 1.3f } };

    for (const auto& c : cases)
    {
        Knob knob (c.hero, 0.0, 1.0, 0.5);
        const auto image = knob.render (c.size, c.position);
        const auto geo = geometryFor (c.hero, c.size);
        const auto expected = angleOf (juce::jlimit (0.0f, 1.0f, c.position));
        EXPECT_NEAR (angleDifference (pointerAngle (image, geo), expected), 0.0f, (c.hero ? 1.5f : 2.5f) * degree)
            << (c.hero ? "hero " : "compact ") << c.size << " at " << c.position;
    }
}

TEST (RotaryKnob, OutOfRangePositionsDrawLikeTheEnds)
{
    Knob knob (true, 0.0, 1.0, 0.5);
    // Each out-of-range position must match its end rendering pixel for pixel, not just in pointer
    // angle.
    const auto below = knob.render (192, -0.2f);
    const auto atZero = knob.render (192, 0.0f);
    const auto above = knob.render (192, 1.3f);
    const auto atOne = knob.render (192, 1.0f);

    auto same = true;

    for (int y = 0; y < below.getHeight(); ++y)
        for (int x = 0; x < below.getWidth(); ++x)
            same = same && below.getPixelAt (x, y) == atZero.getPixelAt (x, y) &&
                   above.getPixelAt (x, y) == atOne.getPixelAt (x, y);

    EXPECT_TRUE (same);
}

TEST (RotaryKnob, HeroTickDotsLightBetweenOriginAndValue)
{
    struct Case
    {
        const char* name;
        double minimum, maximum, value;
        std::vector<int> lit;
    };

    // Worked example: eleven dots sit at tenths of the sweep, and those between the origin and the
    // value light up, both ends included. For shift-plus1000, 0.5 to 0.75 lights dots 5, 6 and 7;
    // for cutoff-035, 0 to 0.35 lights dots 0 to 3.
    const Case cases[] = {
        { "shift-zero", -2000.0, 2000.0, 0.0, {} },
        { "shift-plus1000", -2000.0, 2000.0, 1000.0, { 5, 6, 7 } },
        { "shift-minus2000", -2000.0, 2000.0, -2000.0, { 0, 1, 2, 3, 4, 5 } },
        { "cutoff-min", 0.0, 1.0, 0.0, {} },
        { "cutoff-035", 0.0, 1.0, 0.35, { 0, 1, 2, 3 } },
        { "cutoff-max", 0.0, 1.0, 1.0, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } },
    };

    for (const auto& c : cases)
    {
        Knob knob (true, c.minimum, c.maximum, c.value);
        const auto image = knob.render (384);
        uitest::saveArtefact (image, juce::String ("knob-hero-384-ticks-") + c.name);
        const auto geo = geometryFor (true, 384);
        // Dots sit 1.5k outside the knob's radius; at size 384, k is 2.
        const auto dotRadius = geo.radius + 1.5f * geo.k;

        for (int i = 0; i <= 10; ++i)
        {
            const auto a = angleOf (static_cast<float> (i) / 10.0f);
            const auto peak =
                uitest::peakRedness (image, geo.cx + std::sin (a) * dotRadius, geo.cy - std::cos (a) * dotRadius);
            const auto expectLit = std::find (c.lit.begin(), c.lit.end(), i) != c.lit.end();

            // Lit needs peak redness above 25 and idle needs below 5; nothing between the two
            // passes either check.
            if (expectLit)
                EXPECT_GT (peak, 25) << c.name << " dot " << i << " should be lit";
            else
                EXPECT_LT (peak, 5) << c.name << " dot " << i << " should be idle";
        }
    }
}

TEST (RotaryKnob, CompactKnobsHaveNoTickDots)
{
    // At the minimum no glow reaches out to where a hero knob's dots would be.
    Knob knob (false, 0.0, 1.0, 0.0);
    // The compact knob is drawn at its minimum, so any colour found at the dot positions would
    // have to come from dots.
    const auto image = knob.render (160);
    const auto geo = geometryFor (false, 160);
    const auto dotRadius = geo.radius + 1.5f * geo.k;

    for (int i = 0; i <= 10; ++i)
    {
        const auto a = angleOf (static_cast<float> (i) / 10.0f);
        // Within 0.5 of the background at each place a hero knob would put a dot.
        EXPECT_TRUE (uitest::colourNear (polarPixel (image, geo.cx, geo.cy, dotRadius, a), uitest::background(), 0.5f))
            << "dot " << i;
    }
}

// Colours on the stroke centre lines, composited from the layers the knob draws there.
TEST (RotaryKnob, EnabledAndDisabledColours)
{
    const auto base = uitest::background();

    for (const auto enabled : { true, false })
    {
        Knob knob (true, 0.0, 1.0, 0.5);
        knob.slider.setEnabled (enabled);
        const auto image = knob.render (192);
        uitest::saveArtefact (image, enabled ? "knob-hero-mid" : "knob-hero-mid-disabled");
        const auto geo = geometryFor (true, 192);

        // Expected colours are built layer by layer as drawn: the outline track, then a faint
        // accent glow, then the arc. Each alpha drops for the disabled state.
        const auto track = over (base, Palette::outline.withAlpha (enabled ? 0.76f : 0.34f));
        const auto glow = over (track, Palette::accent.withAlpha (enabled ? 0.075f : 0.035f));
        const auto arc = over (glow, Palette::accent.withAlpha (enabled ? 1.0f : 0.34f));

        const auto name = enabled ? "enabled" : "disabled";
        // Position 0.25 lies on the arc, since the value is 0.5 and the origin is the minimum; 0.8
        // lies on bare track.
        EXPECT_TRUE (
            uitest::colourNear (polarPixel (image, geo.cx, geo.cy, geo.trackRadius, angleOf (0.25f)), arc, 3.0f))
            << name << " arc";
        EXPECT_TRUE (
            uitest::colourNear (polarPixel (image, geo.cx, geo.cy, geo.trackRadius, angleOf (0.8f)), track, 3.0f))
            << name << " track";

        // Past the arc's end only the wider glow covers the track.
        const auto pastEnd = angleOf (0.5f) + (0.5f * geo.trackWidth + 1.75f) / geo.trackRadius;
        EXPECT_TRUE (uitest::colourNear (polarPixel (image, geo.cx, geo.cy, geo.trackRadius, pastEnd), glow, 3.0f))
            << name << " glow";

        // Pointer: accent at 0.94 (0.34 disabled) over the dark body; its 2-wide stroke covers the centre line.
        const auto onPointer = polarPixel (image, geo.cx, geo.cy, 0.2f * geo.bodySide, angleOf (0.5f));
        if (enabled)
            EXPECT_GT (redness (onPointer), 100) << name << " pointer";
        else
            EXPECT_TRUE (redness (onPointer) > 25 && redness (onPointer) < 55)
                << name << " pointer " << redness (onPointer);
    }
}

TEST (RotaryKnob, BodyIsLitFromTheTopLeftAndCastsItsShadowDownwards)
{
    Knob knob (true, 0.0, 1.0, 0.5);
    const auto image = knob.render (192);
    const auto geo = geometryFor (true, 192);
    const auto brightness = [] (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); };

    // Two points near the body's edge: -pi/4 is up-left and 3pi/4 is down-right in this
    // convention.
    const auto inner = 0.45f * geo.bodySide;
    const auto topLeft = polarPixel (image, geo.cx, geo.cy, inner, -0.25f * pi);
    const auto bottomRight = polarPixel (image, geo.cx, geo.cy, inner, 0.75f * pi);
    EXPECT_GT (brightness (topLeft), brightness (bottomRight));

    // Just outside the body's edge: shadow below, plain background above.
    const auto edge = 0.5f * geo.bodySide + 1.6f;
    const auto shadow = over (uitest::background(), juce::Colours::black.withAlpha (0.32f));
    EXPECT_TRUE (uitest::colourNear (polarPixel (image, geo.cx, geo.cy, edge, pi), shadow, 1.0f));
    EXPECT_TRUE (uitest::colourNear (polarPixel (image, geo.cx, geo.cy, edge, 0.0f), uitest::background(), 1.0f));
}

// A straight line through colour samples: the colour at gradient position t.
struct ColourLine
{
    uitest::Rgb at0, slope;

    // Linear in t per channel, with no clamping, so it also extrapolates to the corners at 0 and
    // 1.
    uitest::Rgb at (float t) const { return { at0.r + slope.r * t, at0.g + slope.g * t, at0.b + slope.b * t }; }
};

// Least-squares line through the body's pixels on its top-left to bottom-right diagonal whose
// gradient positions lie in [from, to]. The diagonal runs through pixel centres, so each sample
// sits exactly at its position.
ColourLine fitDiagonal (const juce::Image& image, float bodyLeft, float bodySide, float from, float to)
{
    // Ordinary least squares per channel: slope = (n Σct - Σt Σc) / (n Σt² - (Σt)²), and intercept
    // = (Σc - slope Σt) / n.
    double n = 0, st = 0, stt = 0;
    double s[3] = {}, sct[3] = {};

    for (int p = 0; p < image.getWidth(); ++p)
    {
        // Pixel (p, p) has its centre at p + 0.5 on both axes, and the body's left and top
        // coincide, so this is the pixel's position from the body's top-left corner (0) to its
        // bottom-right corner (1).
        const auto t = (static_cast<float> (p) + 0.5f - bodyLeft) / bodySide;
        if (t < from || t > to)
            continue;

        const auto c = uitest::rgbOf (image.getPixelAt (p, p));
        const float channels[] = { c.r, c.g, c.b };
        n += 1;
        st += t;
        stt += static_cast<double> (t) * t;
        for (int i = 0; i < 3; ++i)
        {
            s[i] += channels[i];
            sct[i] += static_cast<double> (channels[i]) * t;
        }
    }

    float slope[3], at0[3];
    for (int i = 0; i < 3; ++i)
    {
        slope[i] = static_cast<float> ((n * sct[i] - st * s[i]) / (n * stt - st * st));
        at0[i] = static_cast<float> ((s[i] - slope[i] * st) / n);
    }
    return { { at0[0], at0[1], at0[2] }, { slope[0], slope[1], slope[2] } };
}

::testing::AssertionResult fittedNear (uitest::Rgb fitted, juce::Colour stated, float tolerance)
{
    const auto e = uitest::rgbOf (stated);
    if (std::abs (fitted.r - e.r) <= tolerance && std::abs (fitted.g - e.g) <= tolerance &&
        std::abs (fitted.b - e.b) <= tolerance)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "fitted (" << fitted.r << ", " << fitted.g << ", " << fitted.b
                                         << ") stated (" << e.r << ", " << e.g << ", " << e.b << ") +-" << tolerance;
}

// The body's light and its rim in the shades the drawing derives from the palette: the gradient
// runs from surfaceRaised at the body's top-left corner through surface darkened to 0xff141a18 at
// 0.48 to backgroundBottom brightened to 0xff191c1b at the bottom-right corner; the rim is outline
// brightened to 0xff3f4844, at alpha 0.82.
TEST (RotaryKnob, BodyLightAndRimUseTheDerivedShades)
{
    Knob knob (true, 0.0, 1.0, 0.0); // no value arc; the pointer crosses the sampled diagonal at the centre
    constexpr int size = 384;        // k = 2: a rim two pixels wide
    const auto image = knob.render (size);
    uitest::saveArtefact (image, "knob-hero-384-min");
    const auto geo = geometryFor (true, size);
    const auto bodyLeft = geo.cx - 0.5f * geo.bodySide; // also its top
    // A whole-number left edge (44 at size 384) puts the diagonal through pixel centres, as
    // fitDiagonal needs.
    ASSERT_EQ (bodyLeft, std::floor (bodyLeft));

    // Stay clear of the centre cap and the inner ring.
    const auto upper = fitDiagonal (image, bodyLeft, geo.bodySide, 0.18f, 0.46f);
    const auto lower = fitDiagonal (image, bodyLeft, geo.bodySide, 0.52f, 0.82f);
    const juce::Colour middleStop{ 0xff141a18 }, endStop{ 0xff191c1b }, rim{ 0xff3f4844 };

    EXPECT_TRUE (fittedNear (upper.at (0.0f), Palette::surfaceRaised, 1.0f)) << "top-left corner";
    EXPECT_TRUE (fittedNear (upper.at (0.48f), middleStop, 1.0f)) << "0.48, from above";
    EXPECT_TRUE (fittedNear (lower.at (0.48f), middleStop, 1.0f)) << "0.48, from below";
    EXPECT_TRUE (fittedNear (lower.at (1.0f), endStop, 1.0f)) << "bottom-right corner";

    // The two stretches meet at the middle stop.
    const auto knee = (lower.at0.r - upper.at0.r + lower.at0.g - upper.at0.g + lower.at0.b - upper.at0.b) /
                      (upper.slope.r - lower.slope.r + upper.slope.g - lower.slope.g + upper.slope.b - lower.slope.b);
    EXPECT_NEAR (knee, 0.48f, 0.006f);

    // The rim's stroke, centred k / 2 inside the body's edge, covers whole pixels at the four
    // compass points; beneath it lies the body's light at that pixel.
    const auto rimRadius = 0.5f * geo.bodySide - 0.5f * geo.k;
    const int cx = static_cast<int> (geo.cx), cy = static_cast<int> (geo.cy), r = static_cast<int> (rimRadius);
    const juce::Point<int> rimPixels[] = { { cx, cy - r }, { cx - r, cy }, { cx + r - 1, cy }, { cx, cy + r - 1 } };
    for (const auto& p : rimPixels)
    {
        // The gradient position of pixel (x, y) is the mean of its two centre coordinates, taken
        // from bodyLeft and divided by the body side. This projects the pixel onto the diagonal
        // the lines were fitted on.
        const auto t = (static_cast<float> (p.x + p.y) + 1.0f - 2.0f * bodyLeft) / (2.0f * geo.bodySide);
        const auto body = t < 0.48f ? upper.at (t) : lower.at (t);
        // The expected colour is the rim at 0.82 alpha over the fitted body light at that same
        // position.
        EXPECT_TRUE (uitest::colourNear (image.getPixelAt (p.x, p.y), over (body, rim.withAlpha (0.82f)), 1.5f))
            << "rim at " << p.x << ", " << p.y;
    }
}

TEST (RotaryKnob, TooSmallASquareDrawsNothing)
{
    struct Case
    {
        int size;
        bool drawn;
    };

    // The cut-off lies between 6 and 7 px: a 6 px square leaves every pixel equal to
    // backgroundBottom, while 7 px draws something.
    for (const auto c : { Case{ 6, false }, Case{ 7, true }, Case{ 20, true } })
    {
        Knob knob (false, 0.0, 1.0, 0.7);
        const auto image = knob.render (c.size);
        auto changed = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                changed += image.getPixelAt (x, y) != Palette::backgroundBottom ? 1 : 0;

        EXPECT_EQ (changed > 0, c.drawn) << c.size << " x " << c.size;
    }
}

TEST (RotaryKnob, LeavesTheGraphicsStateAsItFoundIt)
{
    Knob knob (true, 0.0, 1.0, 0.6);
    auto image = uitest::makeCanvas (240, 240);
    juce::Graphics g (image);
    // The colour is set before the knob draws, and the fill at 230, 230 lies outside the 192 px
    // knob, so the pixel shows only whether the colour was restored.
    g.setColour (Palette::textDim);
    knob.lookAndFeel.drawRotarySlider (g, 0, 0, 192, 192, 0.6f, uitest::rotaryStart, uitest::rotaryEnd, knob.slider);
    g.fillRect (230, 230, 5, 5);
    EXPECT_EQ (image.getPixelAt (232, 232), Palette::textDim);
}

// A knob on screen with the mouse over it: the arc brightens and its glow strengthens.
TEST (RotaryKnob, HoverBrightensTheArc)
{
    const auto base = uitest::background();
    ASSERT_TRUE (uitest::tolerateXErrors());

    for (const auto enabled : { true, false })
    {
        Knob knob (true, 0.0, 1.0, 0.5);
        knob.slider.setEnabled (enabled);
        knob.slider.setBounds (200, 200, 240, 240);
        // Putting the slider on the desktop gives it a native peer, through which real mouse-move
        // events can reach it.
        knob.slider.addToDesktop (0);
        knob.slider.setVisible (true);
        auto* peer = knob.slider.getPeer();
        ASSERT_NE (peer, nullptr);

        const auto move = [peer] (juce::Point<float> where)
        {
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, where, juce::ModifierKeys(),
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
        };

        // The point (120, 90) lies inside the 240 px component, so the slider must report the
        // mouse over it.
        move ({ 120.0f, 90.0f });
        ASSERT_TRUE (knob.slider.isMouseOverOrDragging());

        // The knob is still drawn straight into an image. Only the hover state comes from the
        // on-screen slider.
        const auto image = knob.render (192);
        uitest::saveArtefact (image, enabled ? "knob-hero-mid-hover" : "knob-hero-mid-disabled-hover");
        const auto geo = geometryFor (true, 192);

        const auto track = over (base, Palette::outline.withAlpha (enabled ? 0.76f : 0.34f));
        // When hovered and enabled, the glow rises from 0.075 to 0.13 and the arc switches to
        // accentBright. When disabled, the glow and the arc's alpha keep their unhovered values.
        const auto glow = over (track, Palette::accent.withAlpha (enabled ? 0.13f : 0.035f));
        const auto arc = over (glow, Palette::accentBright.withAlpha (enabled ? 1.0f : 0.34f));
        EXPECT_TRUE (
            uitest::colourNear (polarPixel (image, geo.cx, geo.cy, geo.trackRadius, angleOf (0.25f)), arc, 3.0f))
            << (enabled ? "enabled" : "disabled");

        // The glow shows past the arc's end, where only it covers the track.
        const auto pastEnd = angleOf (0.5f) + (0.5f * geo.trackWidth + 1.75f) / geo.trackRadius;
        EXPECT_TRUE (uitest::colourNear (polarPixel (image, geo.cx, geo.cy, geo.trackRadius, pastEnd), glow, 3.0f))
            << (enabled ? "enabled" : "disabled") << " glow";

        // The mouse moves outside so hover clears before the slider leaves the desktop, and the
        // second pass starts fresh.
        move ({ -50.0f, -50.0f });
        EXPECT_FALSE (knob.slider.isMouseOverOrDragging());
        knob.slider.removeFromDesktop();
    }
}
} // namespace
