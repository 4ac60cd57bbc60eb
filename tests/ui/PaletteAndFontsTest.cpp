// The palette's values, the font factory and the size-class properties.
#include "UiTestSupport.h"

namespace
{
using namespace velmora_ui;

// Points at the palette's own colour object, so the table checks the values the code actually
// uses.
struct PaletteEntry
{
    const char* name;
    const juce::Colour* colour;
    juce::uint32 argb;
};

TEST (Palette, HoldsTheElevenOpaqueColours)
{
    // Each entry must match its ARGB value exactly and have full alpha.
    const PaletteEntry entries[] = {
        { "backgroundTop", &Palette::backgroundTop, 0xff111716 },
        { "backgroundMid", &Palette::backgroundMid, 0xff0c1110 },
        { "backgroundBottom", &Palette::backgroundBottom, 0xff070a09 },
        { "surface", &Palette::surface, 0xff171d1b },
        { "surfaceRaised", &Palette::surfaceRaised, 0xff1c2320 },
        { "outline", &Palette::outline, 0xff303a36 },
        { "textPrimary", &Palette::textPrimary, 0xfff0ece3 },
        { "textSecondary", &Palette::textSecondary, 0xff9aa49f },
        { "textDim", &Palette::textDim, 0xff66716c },
        { "accent", &Palette::accent, 0xffdf654f },
        { "accentBright", &Palette::accentBright, 0xfff27a60 },
    };

    for (const auto& entry : entries)
    {
        EXPECT_EQ (entry.colour->getARGB(), entry.argb) << entry.name;
        EXPECT_TRUE (entry.colour->isOpaque()) << entry.name;
    }
}

TEST (MakeFont, UsesTheDefaultSansSerifWithHeightStyleAndKerning)
{
    struct Case
    {
        float height;
        int style;
        float kerning;
    };

    // Style 1 means bold and 0 means plain. The heights and kernings match those used by the
    // labels and boxes in the other tests.
    const Case cases[] = { { 13.0f, 0, 0.0f }, { 11.0f, 1, 0.075f }, { 9.5f, 1, 0.105f }, { 21.875f, 1, 0.025f } };

    for (const auto& c : cases)
    {
        const auto font = makeFont (c.height, c.style, c.kerning);
        SCOPED_TRACE (juce::String (c.height) + " style " + juce::String (c.style));
        EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
        EXPECT_FLOAT_EQ (font.getHeight(), c.height);
        EXPECT_EQ (font.isBold(), c.style == 1);
        EXPECT_FALSE (font.isItalic());
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), c.kerning);
        // makeFont never stretches glyphs horizontally in these cases.
        EXPECT_FLOAT_EQ (font.getHorizontalScale(), 1.0f);
    }
}

// boldened() on the plain font must give an equal font, so weight is the only difference. The
// wider bold string confirms the weight is really applied.
TEST (MakeFont, PlainAndBoldDifferOnlyInWeight)
{
    const auto plain = makeFont (13.0f, 0, 0.0f);
    const auto bold = makeFont (13.0f, 1, 0.0f);
    EXPECT_NE (plain, bold);
    EXPECT_EQ (plain.boldened(), bold);
    EXPECT_GT (bold.getStringWidthFloat ("VELMORA"), plain.getStringWidthFloat ("VELMORA"));
}

// A void var means the property is left unset. Integer 1 counts as true, and the two properties
// are read independently of each other.
TEST (SizeClasses, ReadTheHeroAndCompactProperties)
{
    struct Case
    {
        const char* name;
        juce::var hero;
        juce::var compact;
        bool expectHero;
        bool expectCompact;
    };

    const Case cases[] = {
        { "neither property", {}, {}, false, false }, { "hero false", false, {}, false, false },
        { "hero true", true, false, true, false },    { "hero as integer 1", 1, {}, true, false },
        { "compact true", false, true, false, true }, { "compact as integer 1", {}, 1, false, true },
        { "both set", true, true, true, true },
    };

    for (const auto& c : cases)
    {
        juce::Component component;

        if (!c.hero.isVoid())
            component.getProperties().set ("hero", c.hero);

        if (!c.compact.isVoid())
            component.getProperties().set ("compact", c.compact);

        EXPECT_EQ (isHero (component), c.expectHero) << c.name;
        EXPECT_EQ (isCompact (component), c.expectCompact) << c.name;
        // The property count must equal the number of properties set, so isHero and isCompact read
        // without inserting defaults.
        EXPECT_EQ (component.getProperties().size(), (c.hero.isVoid() ? 0 : 1) + (c.compact.isVoid() ? 0 : 1))
            << c.name << ": reading must not add properties";
    }
}
} // namespace
