/*
 * Checks that the editor's panel paints, for every model, exactly the expected title, engine
 * number, name, subtitle, description and notice, by recording the characters of the glyphs the
 * paint call draws. A software renderer subclass intercepts each glyph, turns its number back into
 * a character and then draws it as usual. Because that recording holds no spaces, the expected
 * string has all whitespace removed before the comparison.
 */
#include "EditorTestSupport.h"
#include "ExpectedModelControls.h"

#include <map>

using editortest::EditorOnProcessor;

namespace
{
// Paints into an image and keeps, in drawing order, the character of every glyph that reaches the
// screen: the text a user reads, whatever the drawing calls were. Spaces draw no glyph.
class DrawnText : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit DrawnText (const juce::Image& image)
        : juce::LowLevelGraphicsSoftwareRenderer (image)
    {
    }

    void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override
    {
        text << characterOf (getFont(), glyphNumber);
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
    }

    juce::String text;

private:
    // Glyph numbers belong to a typeface; map them back through every printable ASCII character.
    juce::juce_wchar characterOf (const juce::Font& font, int glyphNumber)
    {
        // One map per typeface name and style, filled on first use by laying out the printable
        // ASCII characters 0x21 to 0x7E and pairing each resulting glyph number with its
        // character; a glyph outside that set comes back as '?'.
        auto& characters = typefaces[font.getTypefaceName() + "/" + font.getTypefaceStyle()];
        if (characters.empty())
        {
            juce::String printable;
            for (juce::juce_wchar c = 0x21; c < 0x7f; ++c)
                printable += juce::String::charToString (c);

            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            font.getGlyphPositions (printable, glyphs, offsets);
            for (int i = 0; i < glyphs.size() && i < printable.length(); ++i)
                characters.emplace (glyphs[i], printable[i]);
        }

        const auto found = characters.find (glyphNumber);
        return found != characters.end() ? found->second : static_cast<juce::juce_wchar> ('?');
    }

    std::map<juce::String, std::map<int, juce::juce_wchar>> typefaces;
};

juce::String withoutSpaces (const juce::String& text)
{
    return text.removeCharacters (" \t\r\n");
}

juce::String paintedText (ZylEditor& editor)
{
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    DrawnText drawn (image);
    juce::Graphics g (drawn);
    editor.paint (g);
    return drawn.text;
}
} // namespace

TEST (EditorPanelText, EachModelShowsItsNumberNameSubtitleAndDescription)
{
    EditorOnProcessor f;
    for (const auto& row : editortest::expectedModelControls())
    {
        editortest::selectModel (f, row.model);

        // Engine numbers are one-based and padded to two digits: model 0 shows 01, model 11 shows
        // 12.
        const auto number = juce::String (static_cast<int> (row.model) + 1).paddedLeft ('0', 2);
        const auto notice = editortest::hasEmptyBottomRow (row) ? "NO AUXILIARY CONFIGURATION" : "";
        const auto expected = juce::String ("VELMORA ANALOG FILTER") + "MODELLED FILTER COLLECTION  /  v0.1.1" +
                              "ENGINE  " + number + row.name + row.subtitle + row.description + notice;

        EXPECT_EQ (paintedText (*f.editor), withoutSpaces (expected)) << row.name;
    }
}
