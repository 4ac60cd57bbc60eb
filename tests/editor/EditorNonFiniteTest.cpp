#include "EditorTestSupport.h"
#include "MessageThreadWatch.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

using editortest::Access;
using editortest::RecordedEditor;

// No knob lets a value that is not a number reach the parameter, the host or the screen: typed,
// such a text changes nothing; sent by the host, the knob shows the default that the audio plays
// and sends nothing back.
namespace
{
constexpr int messageLimit = 10000;

// Delivers waiting messages and says how many ran. A component that keeps posting to itself (a
// NaN that never equals its previous value) reaches the limit, or never returns from one delivery:
// callers hold a watch that turns that into a failure.
int deliverPendingMessages()
{
    return testutil::pumpMessages (messageLimit);
}

int deliverWatched (const std::string& what)
{
    const testutil::MessageThreadWatch watch (what);
    return deliverPendingMessages();
}

float defaultPlain (juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getDefaultValue());
}

std::string describe (const char* knob, const juce::String& what)
{
    return std::string (knob) + ", " + what.toStdString();
}
} // namespace

TEST (EditorNonFinite, TypedTextThatReadsAsNoNumberChangesNothing)
{
    // The parameters' own parser would move the knob on each.
    const char* const texts[] = {
        // Read as NaN (the last four through the kHz reading of the frequency knobs too).
        "nan", "-nan", "NAN", " nan ", "nan Hz", "nan %", "+nan", "NaN k", "nan1k", "-nan k", "nan kHz",
        // No number, read as 0: a cleared box or a unit alone would send the cutoff to 20 Hz and the
        // mix to 0 %.
        "", "abc", "five", "x5", "--1", "Hz", "k", "%", "dB", "kHz", "  ", ".", "-", "+.k", "e5", "+-1", "-.", "x5 kHz",
        "Hz 5"
    };

    for (const auto* knob : editortest::knobIds)
    {
        RecordedEditor f;
        auto& parameter = testutil::parameter (f.processor, knob);
        auto& dial = Access::dial (*f.editor, knob);

        // Away from the default, from 0 and from both ends, so that neither a reset nor a reading of
        // 0 gives the value kept.
        parameter.setValueNotifyingHost (0.3f);
        const auto before = testutil::plain (f.processor, knob);
        const auto textBefore = editortest::valueBoxText (dial);
        ASSERT_EQ (textBefore, dial.getTextFromValue (before)) << knob;

        for (const auto* typed : texts)
        {
            const auto what = describe (knob, juce::String ("typed \"") + typed + "\"");
            ASSERT_NE (parameter.convertFrom0to1 (parameter.getValueForText (typed)), before) << what;

            f.host.events.clear();
            {
                const testutil::MessageThreadWatch watch (what);
                EXPECT_LT (editortest::typeIntoValueBox (dial, typed, messageLimit), messageLimit) << what;
            }

            const auto after = testutil::plain (f.processor, knob);
            EXPECT_TRUE (std::isfinite (after)) << what;
            EXPECT_EQ (after, before) << what;
            EXPECT_EQ (dial.getValue(), static_cast<double> (before)) << what;
            EXPECT_TRUE (f.host.events.empty()) << what << ": " << f.host.events.size() << " host events";
            EXPECT_EQ (editortest::valueBoxText (dial), textBefore) << what;
        }
    }
}

TEST (EditorNonFinite, TypedInfinitiesAndHugeNumbersStopAtTheRangeEnds)
{
    struct Case
    {
        const char* typed;
        bool top;
    };
    // Beyond a float (1e39, 1e300), and exponents longer than an int holds (read without overflow,
    // which the sanitizers check): each stands for an infinity and is clamped like "inf".
    const Case cases[] = {
        { "inf", true },     { "1e999", true },        { "-inf", false },           { "-1e999", false },
        { "1e39", true },    { "-3.5e38", false },     { "1e300", true },           { "-1e300 Hz", false },
        { "1e300 k", true }, { "5e4294967296", true }, { "-1e99999999999", false }, { "2e+0000099999999999 kHz", true },
    };

    for (const auto* knob : editortest::knobIds)
        for (const auto& c : cases)
        {
            RecordedEditor f;
            auto& parameter = testutil::parameter (f.processor, knob);
            parameter.setValueNotifyingHost (0.3f);
            f.host.events.clear();

            const auto& range = parameter.getNormalisableRange();
            const auto expected = c.top ? range.end : range.start;
            editortest::valueBox (Access::dial (*f.editor, knob)).setText (c.typed, juce::sendNotificationSync);

            const auto what = describe (knob, juce::String ("typed ") + c.typed);
            EXPECT_EQ (testutil::plain (f.processor, knob), expected) << what;
            editortest::expectOneGesture (f.host, f.indexOf (knob), what);
        }
}

TEST (EditorNonFinite, NaNFromTheHostShowsTheDefaultAndSendsNothingBack)
{
    enum class From
    {
        messageThread,
        audioThread,
        beforeTheEditorOpens
    };
    const std::pair<From, const char*> sources[] = { { From::messageThread, "from the message thread" },
                                                     { From::audioThread, "from another thread" },
                                                     { From::beforeTheEditorOpens, "before the editor opens" } };
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    for (const auto* knob : editortest::knobIds)
        for (const auto& [source, sourceName] : sources)
        {
            RecordedEditor f;
            auto& parameter = testutil::parameter (f.processor, knob);
            const auto what = describe (knob, sourceName);

            // Away from the default, so that showing the default is a visible change.
            parameter.setValueNotifyingHost (0.8f);
            f.host.events.clear();

            if (source == From::beforeTheEditorOpens)
                f.editor.reset();

            if (source == From::audioThread)
                std::thread ([&parameter, nan] { parameter.setValueNotifyingHost (nan); }).join();
            else
                parameter.setValueNotifyingHost (nan);

            if (source == From::beforeTheEditorOpens)
                f.editor = std::make_unique<ZylEditor> (f.processor);

            EXPECT_LT (deliverWatched (what), messageLimit) << what << ": the message queue never empties";

            auto& dial = Access::dial (*f.editor, knob);
            const auto shown = static_cast<double> (defaultPlain (parameter));
            EXPECT_EQ (dial.getValue(), shown) << what;
            EXPECT_EQ (editortest::valueBoxText (dial), dial.getTextFromValue (shown)) << what;

            // The host keeps its value: the only event is its own change, nothing came back.
            EXPECT_TRUE (std::isnan (testutil::plain (f.processor, knob))) << what;
            ASSERT_EQ (f.host.events.size(), 1u) << what;
            EXPECT_EQ (f.host.events.front().kind, 'v') << what;
            EXPECT_TRUE (std::isnan (f.host.events.front().value)) << what;

            // And it keeps control: its next finite value shows as usual.
            parameter.setValueNotifyingHost (0.25f);
            EXPECT_LT (deliverWatched (what), messageLimit) << what;
            // (the tree's copy of the value may lie a rounding step from the slider's)
            EXPECT_FLOAT_EQ (static_cast<float> (dial.getValue()), testutil::plain (f.processor, knob)) << what;
        }
}

TEST (EditorNonFinite, RandomTypedTextKeepsEveryKnobFiniteAndInRange)
{
    // Pieces of numbers, units and words a user (or a paste) may put into a value box.
    const char* const pieces[] = {
        "0",        "1",           "5",     "9",      ".",     ",",      "-",
        "+",        "e",           "E",     "k",      "K",     "kHz",    "Hz",
        "hz",       " ",           "\t",    "nan",    "NaN",   "inf",    "INF",
        "%",        "dB",          "1e999", "-1e999", "0x1p3", "1e-320", "99999999999999999999",
        "\xc3\xa9", "\xef\xbf\xbd"
    };
    constexpr int numPieces = static_cast<int> (sizeof (pieces) / sizeof (pieces[0]));
    juce::Random random (20240611);

    for (const auto* knob : editortest::knobIds)
    {
        RecordedEditor f;
        auto& parameter = testutil::parameter (f.processor, knob);
        auto& dial = Access::dial (*f.editor, knob);
        const auto& range = parameter.getNormalisableRange();
        const auto index = f.indexOf (knob);
        const testutil::MessageThreadWatch watch (describe (knob, "random typing"));

        for (int attempt = 0; attempt < 10000; ++attempt)
        {
            juce::String typed;
            for (int n = 1 + random.nextInt (8); n > 0; --n)
                typed += juce::String::fromUTF8 (pieces[random.nextInt (numPieces)]);

            const auto what = describe (knob, "typed \"" + typed + "\"");
            f.host.events.clear();
            editortest::valueBox (dial).setText (typed, juce::sendNotificationSync);
            ASSERT_LT (deliverPendingMessages(), messageLimit) << what;

            const auto plain = testutil::plain (f.processor, knob);
            ASSERT_TRUE (std::isfinite (plain)) << what;
            ASSERT_GE (plain, range.start) << what;
            ASSERT_LE (plain, range.end) << what;
            ASSERT_TRUE (std::isfinite (dial.getValue())) << what;
            ASSERT_EQ (editortest::valueBoxText (dial), dial.getTextFromValue (dial.getValue())) << what;

            // Either nothing reached the host or one gesture of finite values on this parameter.
            if (!f.host.events.empty())
            {
                ASSERT_EQ (f.host.events.front().kind, 'b') << what;
                ASSERT_EQ (f.host.events.back().kind, 'e') << what;
                for (const auto& event : f.host.events)
                {
                    ASSERT_EQ (event.index, index) << what;
                    ASSERT_TRUE (std::isfinite (event.value)) << what;
                }
            }
        }
    }
}

TEST (EditorNonFinite, ALongPasteIsReadWithoutStallingTheMessageThread)
{
    // A megabyte pasted into a value box is read at once, to what its start says: a run of digits
    // is a huge number, clamped like "inf"; letters are no number and change nothing.
    const auto digits = juce::String::repeatedString ("1234567890", 104858); // a little over 1 MiB
    enum class Reading
    {
        top,
        bottom,
        unchanged
    };
    struct Case
    {
        const char* name;
        juce::String text;
        Reading reading;
    };
    const Case cases[] = {
        { "digits", digits, Reading::top },
        { "a minus and digits", "-" + digits, Reading::bottom },
        { "an exponent of a million digits", "1e" + digits, Reading::top },
        { "letters", juce::String::repeatedString ("x", 1 << 20), Reading::unchanged },
    };

    for (const auto* knob : { "cutoff", "mix" })
        for (const auto& c : cases)
        {
            RecordedEditor f;
            auto& parameter = testutil::parameter (f.processor, knob);
            parameter.setValueNotifyingHost (0.7f);
            const auto before = testutil::plain (f.processor, knob);
            const auto& range = parameter.getNormalisableRange();
            const auto what = describe (knob, c.name);

            {
                // A linear read takes milliseconds; reading one character at a time into a
                // growing string took tens of seconds.
                const testutil::MessageThreadWatch watch (what, std::chrono::seconds (10));
                editortest::valueBox (Access::dial (*f.editor, knob)).setText (c.text, juce::sendNotificationSync);
                deliverPendingMessages();
            }

            const auto expected = c.reading == Reading::top      ? range.end
                                  : c.reading == Reading::bottom ? range.start
                                                                 : before;
            EXPECT_EQ (testutil::plain (f.processor, knob), expected) << what;
        }
}
