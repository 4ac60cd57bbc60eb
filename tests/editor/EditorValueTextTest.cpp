/*
 * Checks that the editor's dials turn values into the value-box texts and typed texts back into
 * values, on an EditorOnProcessor fixture that pairs an editor with its processor. The first two
 * tests compare getTextFromValue and the value boxes against exact strings, at the defaults and
 * after parameters are set through the processor. The third test parses typed texts with
 * getValueFromText and then types them into the box, checking that the parameter follows. The last
 * test walks 201 positions along the two frequency dials and checks that each text reads back near
 * its value.
 */
#include "EditorTestSupport.h"

#include <cmath>
#include <limits>

using editortest::Access;
using editortest::EditorOnProcessor;

namespace
{
struct TextCase
{
    // Dial name, passed to Access::dial to find the control in the editor.
    const char* knob;
    // Plain value; the cases sit on format boundaries: cutoff 999.9999 stays in Hz and prints
    // "1000 Hz" while 1000.0 switches to "1.00 kHz", shift always carries a sign even at -0.0, and
    // ties round to the even digit (mix 50.5 gives "50 %", 51.5 gives "52 %", resonance 0.125
    // gives "0.12").
    double value;
    const char* text;
};

// Value in the parameter's unit, then the exact text its value box shows.
const TextCase textCases[] = {
    { "cutoff", 20.0, "20 Hz" },
    { "cutoff", 123.4567, "123.457 Hz" },
    { "cutoff", 440.0, "440 Hz" },
    { "cutoff", 999.99, "999.99 Hz" },
    { "cutoff", 999.9999, "1000 Hz" },
    { "cutoff", 1000.0, "1.00 kHz" },
    { "cutoff", 1234.5678, "1.23 kHz" },
    { "cutoff", 20000.0, "20.00 kHz" },
    { "shift", 0.0, "+0 Hz" },
    { "shift", -0.0, "+0 Hz" },
    { "shift", 16.6667, "+16.6667 Hz" },
    { "shift", -250.0, "-250 Hz" },
    { "shift", -1500.0, "-1.50 kHz" },
    { "shift", 2000.0, "+2.00 kHz" },
    { "shift", 0.00001, "+1e-05 Hz" },
    { "shift", -999.9999, "-1000 Hz" },
    { "drive", 0.0, "0.0 dB" },
    { "drive", 36.0, "36.0 dB" },
    { "output", -24.0, "-24.0 dB" },
    { "output", 12.345, "12.3 dB" },
    { "output", -0.04, "-0.0 dB" },
    { "rate", 0.01, "0.01 Hz" },
    { "rate", 0.3, "0.30 Hz" },
    { "rate", 10.0, "10.00 Hz" },
    { "resonance", 0.2, "0.20" },
    { "resonance", 0.125, "0.12" },
    { "depth", 0.7, "0.70" },
    { "character", 1.0, "1.00" },
    { "character", 0.0, "0.00" },
    { "mix", 100.0, "100 %" },
    { "mix", 99.9, "100 %" },
    { "mix", 51.5, "52 %" },
    { "mix", 50.5, "50 %" },
    { "mix", 0.4, "0 %" },
};
} // namespace

TEST (EditorValueTexts, EachKnobFormatsItsValues)
{
    EditorOnProcessor f;
    // One fixture serves every case, since formatting a value does not change the parameter.
    for (const auto& c : textCases)
        EXPECT_EQ (Access::dial (*f.editor, c.knob).getTextFromValue (c.value), juce::String (c.text))
            << c.knob << " at " << c.value;
}

TEST (EditorValueTexts, ValueBoxesShowTheEditorsTextsFromTheStart)
{
    EditorOnProcessor f;
    // Read straight after construction, with nothing set, so these are the default values in the
    // editor's own formats rather than the parameter's texts.
    EXPECT_EQ (editortest::valueBoxText (Access::dial (*f.editor, "mix")), juce::String ("100 %"));
    EXPECT_EQ (editortest::valueBoxText (Access::dial (*f.editor, "shift")), juce::String ("+0 Hz"));
    EXPECT_EQ (editortest::valueBoxText (Access::dial (*f.editor, "drive")), juce::String ("0.0 dB"));
    EXPECT_EQ (editortest::valueBoxText (Access::dial (*f.editor, "output")), juce::String ("0.0 dB"));
    EXPECT_EQ (editortest::valueBoxText (Access::dial (*f.editor, "resonance")), juce::String ("0.20"));
    EXPECT_EQ (editortest::valueBoxText (Access::dial (*f.editor, "depth")), juce::String ("0.70"));
    EXPECT_EQ (editortest::valueBoxText (Access::dial (*f.editor, "rate")), juce::String ("0.30 Hz"));
    // The skewed default arrives a hair below 1000 Hz, whose six-digit text is 1000.
    EXPECT_EQ (editortest::valueBoxText (Access::dial (*f.editor, "cutoff")), juce::String ("1000 Hz"));

    // And they follow the parameters.
    testutil::setPlain (f.processor, "cutoff", 2500.0f);
    testutil::setPlain (f.processor, "output", -24.0f);
    // 2500 Hz is above 1000, so the box shows two kHz decimals: 2.50 kHz.
    EXPECT_EQ (editortest::valueBoxText (Access::dial (*f.editor, "cutoff")), juce::String ("2.50 kHz"));
    EXPECT_EQ (editortest::valueBoxText (Access::dial (*f.editor, "output")), juce::String ("-24.0 dB"));
}

TEST (EditorValueTexts, TypedTextIsReadInHzOrKhzOnTheFrequencyKnobsOnly)
{
    struct TypedCase
    {
        const char* knob;
        const char* typed;
        double expected;
    };
    // Out-of-range texts are clamped to the knob's range, e.g. shift "-3k" gives -2000 and cutoff
    // "5abc" reads 5 and is raised to the 20 Hz minimum; only cutoff and shift apply the k suffix,
    // so output "1.5k" stays 1.5.
    const TypedCase cases[] = {
        { "cutoff", "1.23 kHz", 1230.0 }, // the box's own kHz text
        { "cutoff", "1.23k", 1230.0 },
        { "cutoff", "2 KHZ", 2000.0 },
        { "cutoff", " 0.5 k ", 500.0 },
        { "cutoff", "440 Hz", 440.0 }, // everything else: the parameter's parser
        { "cutoff", "440", 440.0 },
        { "cutoff", "25 kHz", 20000.0 }, // the knob's range still holds
        { "cutoff", "0.01 kHz", 20.0 },
        { "shift", "-1.50 kHz", -1500.0 },
        { "shift", "+2.00 kHz", 2000.0 },
        { "shift", "+16.6667 Hz", 16.6667 },
        { "shift", "-250 Hz", -250.0 },
        { "shift", "-3k", -2000.0 },
        { "output", "1.5k", 1.5 }, // not a frequency: "k" means nothing here
        { "drive", "12 kHz", 12.0 },
        { "rate", "2 k", 2.0 },
        { "mix", "55 %", 55.0 },
        // A text is read up to where its number ends.
        { "mix", "5abc", 5.0 },
        { "output", " -3dB", -3.0 },
        { "resonance", ".5x", 0.5 },
        { "drive", "+7 five", 7.0 },
        { "cutoff", "5abc", 20.0 },
        { "depth", "0", 0.0 },
        { "mix", "-0", 0.0 },
    };
    for (const auto& c : cases)
    {
        // A fresh fixture per case, because typing into the box below changes the parameter and
        // the next case must start from the defaults.
        EditorOnProcessor f;
        auto& dial = Access::dial (*f.editor, c.knob);
        // Relative tolerance with a floor of 1: 20000 allows ±20, 0.5 allows ±0.001.
        EXPECT_NEAR (dial.getValueFromText (c.typed), c.expected, 1e-3 * std::max (1.0, std::abs (c.expected)))
            << c.knob << " typed " << c.typed;

        // End to end: typed into the value box, the parameter takes it.
        editortest::valueBox (dial).setText (c.typed, juce::sendNotificationSync);
        // Twice the dial's tolerance once the value has gone through the parameter, e.g. 1230
        // allows ±2.46.
        EXPECT_NEAR (testutil::plain (f.processor, c.knob), c.expected, 2e-3 * std::max (1.0, std::abs (c.expected)))
            << c.knob << " typed " << c.typed;
    }
}

TEST (EditorValueTexts, FrequencyTextsReadBackCloseToTheirValue)
{
    EditorOnProcessor f;
    for (const auto* id : { "cutoff", "shift" })
    {
        auto& dial = Access::dial (*f.editor, id);
        for (int i = 0; i <= 200; ++i)
        {
            // i / 200 gives 201 proportions from 0 to 1, mapped through the dial's own skew onto
            // its range.
            const auto value = dial.proportionOfLengthToValue (i / 200.0);
            const auto text = dial.getTextFromValue (value);
            // Two kHz decimals leave at most 5 Hz; six significant digits far less.
            const auto tolerance = std::abs (value) >= 1000.0 ? 5.0 + 1e-9 : 1e-5 * std::max (1.0, std::abs (value));
            // Example: 1234.5678 prints "1.23 kHz", reads back 1230, 4.57 off and inside the 5 Hz
            // bound.
            EXPECT_NEAR (dial.getValueFromText (text), value, tolerance) << id << " " << text;
        }
    }
}
