/*
 * Tests the processor's save and restore of parameter state. The tests cover the framed binary
 * layout of a fresh save, round trips between processors, and loading a byte-exact state saved by
 * version 0.1.1. They also check exact float agreement with JUCE's number reading, refusal of
 * unreadable blocks, and how restore handles partial, duplicate, non-finite, unknown and clamped
 * entries. Processors are driven through the shared fixtures (setAll, setPlain, saveState,
 * restoreState, stateXml) and checked with expectValues or expectRestoredEverywhere. Most restore
 * tests first set changedValues(), so that a refused or partly applied state shows up as a
 * difference.
 */
#include "StateTestFixtures.h"

#include "ParameterIds.h"
#include "StoredNumber.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <string>

using namespace testutil;
using namespace statefixtures;

namespace
{
// getStateInformation of version 0.1.1 after setting changedValues(), byte for byte: the frame
// header (magic number, then the text length), the single-line text JUCE writes, a zero byte.
const unsigned char savedHeader[] = { 0x56, 0x43, 0x32, 0x21, 0x76, 0x02, 0x00, 0x00 };
// Kept as literal text, so any change in how numbers are formatted or entries are ordered shows up
// as a byte mismatch in the round-trip check below.
const char savedText[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMS>"
                         "<PARAM id=\"adaa\" value=\"1.0\"/>"
                         "<PARAM id=\"bdown\" value=\"1.0\"/>"
                         "<PARAM id=\"character\" value=\"0.4000000059604645\"/>"
                         "<PARAM id=\"comp\" value=\"0.0\"/>"
                         "<PARAM id=\"cutoff\" value=\"439.9999694824219\"/>"
                         "<PARAM id=\"depth\" value=\"0.25\"/>"
                         "<PARAM id=\"drive\" value=\"12.0\"/>"
                         "<PARAM id=\"mix\" value=\"42.5\"/>"
                         "<PARAM id=\"mode\" value=\"4.0\"/>"
                         "<PARAM id=\"model\" value=\"13.0\"/>"
                         "<PARAM id=\"output\" value=\"-6.0\"/>"
                         "<PARAM id=\"oversampling\" value=\"3.0\"/>"
                         "<PARAM id=\"quality\" value=\"2.0\"/>"
                         "<PARAM id=\"rate\" value=\"2.500000238418579\"/>"
                         "<PARAM id=\"resonance\" value=\"0.800000011920929\"/>"
                         "<PARAM id=\"shift\" value=\"-350.0\"/>"
                         "</PARAMS>";
// Pins the literal at 0x276 (630) characters plus its terminating zero, so an edit that changes
// the text's length fails to compile instead of silently disagreeing with the header.
static_assert (sizeof (savedText) == 0x276 + 1);

// Appends the text with its terminating zero, matching the layout the fresh-save test checks: the
// block ends in a zero byte that the length field does not count.
juce::MemoryBlock savedByVersion011()
{
    juce::MemoryBlock block (savedHeader, sizeof (savedHeader));
    block.append (savedText, sizeof (savedText)); // with its zero byte
    return block;
}
} // namespace

// Decodes the frame by hand. After four fixed bytes comes a little-endian 32-bit length at bytes 4
// to 7. It counts neither the 8-byte header nor the final zero, so it must equal the size minus 9,
// and the last byte must be zero.
TEST (ProcessorState, FreshSaveIsFramedXmlWithSixteenDefaults)
{
    ZylAudioProcessor processor;
    const auto block = saveState (processor);
    // Requiring more than 9 bytes guarantees that bytes 0 to 7 and a final byte exist before they
    // are indexed.
    ASSERT_GT (block.getSize(), 9u);

    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    const uint32_t length = static_cast<uint32_t> (bytes[4]) | (static_cast<uint32_t> (bytes[5]) << 8) |
                            (static_cast<uint32_t> (bytes[6]) << 16) | (static_cast<uint32_t> (bytes[7]) << 24);
    EXPECT_EQ (length, block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto xml = stateXml (processor);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), juce::String ("PARAMS"));
    EXPECT_EQ (xml->getNumChildElements(), 16);

    // Each stored value is compared with the same parameter in an untouched processor, within
    // 1e-4, because values pass through decimal text.
    ZylAudioProcessor reference;
    for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
    {
        const auto id = param->getStringAttribute ("id");
        EXPECT_NEAR (param->getDoubleAttribute ("value"), plain (reference, id), 1e-4) << id;
    }
}

TEST (ProcessorState, SaveChangeRestoreBringsBackEveryValue)
{
    ZylAudioProcessor processor;
    setAll (processor, changedValues());
    const auto saved = saveState (processor);

    ZylAudioProcessor other;
    restoreState (other, saved);
    expectValues (other, changedValues());

    // And the same processor, changed again in between.
    setPlain (processor, "cutoff", 9000.0f);
    setPlain (processor, "model", 1.0f);
    restoreState (processor, saved);
    expectValues (processor, changedValues());
}

TEST (ProcessorState, StateSavedByVersion011LoadsWithItsValues)
{
    const auto saved = savedByVersion011();

    ZylAudioProcessor fresh;
    restoreState (fresh, saved);
    expectRestoredEverywhere (fresh, changedValues());

    // Over other values, every one of them is replaced.
    ZylAudioProcessor changed;
    // Four parameters differ from the saved state first, so the check shows every entry of the old
    // state replaces what plays.
    setAll (changed, { { "cutoff", 9000.0f }, { "model", 1.0f }, { "mix", 100.0f }, { "comp", 1.0f } });
    restoreState (changed, saved);
    expectValues (changed, changedValues());

    // What this version saves for the same values is the same text.
    EXPECT_EQ (saveState (fresh), saved);
}

// Round 0 sets every parameter to normalised 0 and round 1 sets them to 1, covering both ends of
// the range. Later rounds draw from a fixed seed, so any failure repeats.
TEST (ProcessorState, ValuesThePluginWritesReadAsJuceReadThem)
{
    // Random normalised values reach every parameter as a host would send them. Each number
    // the save holds must read to the float JUCE's own number parser made of it, and the
    // restore must set what JUCE's parameter makes of that float.
    juce::Random random (20240611);
    ZylAudioProcessor source, target;
    // Compares bit patterns, so 0.0 against -0.0 counts as a difference, which operator == would
    // not report.
    auto sameFloat = [] (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; };
    for (int round = 0; round < 200; ++round)
    {
        for (auto* p : source.getParameters())
            p->setValueNotifyingHost (round == 0 ? 0.0f : (round == 1 ? 1.0f : random.nextFloat()));
        const auto saved = saveState (source);

        const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
        ASSERT_NE (xml, nullptr);
        for (auto* child : xml->getChildIterator())
        {
            const auto text = child->getStringAttribute ("value");
            // The plugin's own reader must give, bit for bit, the float that
            // juce::String::getDoubleValue gives once narrowed to float.
            const auto number = parseStoredNumber (text.toStdString());
            ASSERT_TRUE (number.has_value()) << text;
            EXPECT_TRUE (sameFloat (*number, static_cast<float> (text.getDoubleValue())))
                << text << " read as " << juce::String (*number, 10);
        }

        restoreState (target, saved);
        for (const auto* id : parameterIds::all)
        {
            auto& p = parameter (source, id);
            const float written = plain (source, id);
            const float read = plain (target, id);
            // JUCE's parameter tree stores the value its parameter reports after taking it.
            auto throughRange = [&p] (float v) { return p.convertFrom0to1 (p.convertTo0to1 (v)); };
            // A float taken through convertTo0to1 and back may move by rounding. The restored
            // value is therefore accepted either unchanged or after two such passes.
            EXPECT_TRUE (sameFloat (read, throughRange (throughRange (written))) || sameFloat (read, written))
                << id << ": " << juce::String (written, 10) << " read as " << juce::String (read, 10);
        }
    }
}

TEST (ProcessorState, UnreadableOrForeignBlocksChangeNothing)
{
    juce::MemoryBlock valid;
    {
        ZylAudioProcessor source;
        setPlain (source, "cutoff", 123.0f);
        valid = saveState (source);
    }
    // Takes the block by value, so each call edits its own copy and valid stays intact for the
    // other cases.
    auto withByte = [] (juce::MemoryBlock block, size_t index, uint8_t value)
    {
        static_cast<uint8_t*> (block.getData())[index] = value;
        return block;
    };
    auto truncated = [&] (size_t size) { return juce::MemoryBlock (valid.getData(), size); };

    juce::Random random (1234);
    juce::MemoryBlock noise (4096);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    juce::MemoryBlock noiseWithMagic = noise;
    const std::string bareXml = "<PARAMS><PARAM id=\"cutoff\" value=\"55\"/></PARAMS>";
    // Copies the 8-byte header of a real save over the noise, so the header check passes and the
    // random body itself must be refused.
    std::memcpy (noiseWithMagic.getData(), valid.getData(), 8);

    struct Case
    {
        const char* name;
        juce::MemoryBlock block;
    };
    // The length-field cases keep the real text but claim zero bytes, or set the top bit of the
    // little-endian length, which makes it over 2 GiB. The last case has no frame at all, although
    // its XML would be valid.
    const Case cases[] = {
        { "empty", {} },
        { "8 bytes", truncated (8) },
        { "header and one byte", truncated (9) },
        { "truncated XML", truncated (valid.getSize() / 2) },
        { "other magic number", withByte (valid, 0, 0x57) },
        { "length field 0", withByte (withByte (withByte (withByte (valid, 4, 0), 5, 0), 6, 0), 7, 0) },
        { "length field with top bit", withByte (valid, 7, 0x80) },
        { "random bytes", noise },
        { "random bytes after a valid header", noiseWithMagic },
        { "other root", framedXml ("<STATE><PARAM id=\"cutoff\" value=\"55\"/></STATE>") },
        { "near-miss root", framedXml ("<PARAMSX><PARAM id=\"cutoff\" value=\"55\"/></PARAMSX>") },
        { "plain XML text", juce::MemoryBlock (bareXml.data(), bareXml.size()) },
    };

    for (const auto& c : cases)
    {
        ZylAudioProcessor processor;
        setAll (processor, changedValues());
        restoreState (processor, c.block);
        SCOPED_TRACE (c.name);
        expectValues (processor, changedValues());
    }
}

// The root tag is matched without regard to case on restore, but a save always writes PARAMS, and
// that save restores again.
TEST (ProcessorState, LowerCaseRootIsAcceptedButSavedAsParams)
{
    ZylAudioProcessor processor;
    restoreState (processor, framedXml ("<params><PARAM id=\"cutoff\" value=\"250\"/></params>"));
    EXPECT_NEAR (plain (processor, "cutoff"), 250.0f, 1e-3f);

    const auto xml = stateXml (processor);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), juce::String ("PARAMS"));

    ZylAudioProcessor other;
    restoreState (other, saveState (processor));
    EXPECT_NEAR (plain (other, "cutoff"), 250.0f, 1e-3f);
}

TEST (ProcessorState, PartialStateSetsWhatItHoldsAndKeepsTheRestAcrossSaves)
{
    ZylAudioProcessor processor;
    setAll (processor, changedValues());

    // Only cutoff and model are named. Every other parameter must keep its changed value, both now
    // and after a later save and restore.
    restoreState (processor, framedXml ("<PARAMS><PARAM id=\"cutoff\" value=\"3000\"/>"
                                        "<PARAM id=\"model\" value=\"7\"/></PARAMS>"));
    const auto expected = withChanges (changedValues(), { { "cutoff", 3000.0f }, { "model", 7.0f } });
    expectValues (processor, expected);

    // The kept values must survive a later save and restore into a fresh processor.
    ZylAudioProcessor other;
    restoreState (other, saveState (processor));
    expectValues (other, expected);
}

TEST (ProcessorState, NonFiniteOrMissingValuesNeverReachAParameter)
{
    // These texts are non-finite, beyond float range, tiny exponents such as 1e-400 that are
    // refused rather than rounded to zero, empty, or not a plain decimal number (hex, comma,
    // trailing letters, stray signs, inner spaces). The base64 forms are also refused as values.
    for (const char* text : { "nan",
                              "NaN",
                              "inf",
                              "-inf",
                              "1e999",
                              "",
                              "abc",
                              "12abc",
                              "0x10",
                              "1,5",
                              "--5",
                              "5e",
                              "e5",
                              ".",
                              "1e+",
                              "+",
                              "1 2",
                              "nan(0x1)",
                              "infinity",
                              "\xd9\xa1\xd9\xa2",
                              "5e4294967296",
                              "-5e-4294967296",
                              "1e-400",
                              "base64:-1.AAAA",
                              "base64:99999999999.AAAA" })
    {
        SCOPED_TRACE (text);
        ZylAudioProcessor processor;
        setAll (processor, changedValues());

        // The resonance entry has no value attribute. The valid drive entry after it must still
        // apply: a bad value skips only its own entry, while the malformed structures in the
        // hostile-bytes tests refuse the whole state.
        restoreState (processor,
                      frame (params (entry ("cutoff", text) + "<PARAM id=\"resonance\"/>" + entry ("drive", "6"))));
        expectRestoredEverywhere (processor, withChanges (changedValues(), { { "drive", 6.0f } }));
    }
}

TEST (ProcessorState, CraftedEntriesKeepTheLastFiniteValuePerParameter)
{
    struct Case
    {
        const char* name;
        std::string children;
        Values changes;
    };
    // For each parameter the last finite entry wins, and entries that are not finite as a float
    // are skipped. 3.5e38 and 1e39 exceed the float maximum of about 3.4028e38, so they count as
    // non-finite. 1e30 is finite and clamps to the range ends, giving cutoff 20000 and output -24.
    const Case cases[] = {
        { "finite then nan", entry ("cutoff", "500") + entry ("cutoff", "nan"), { { "cutoff", 500.0f } } },
        { "nan then finite", entry ("cutoff", "nan") + entry ("cutoff", "500"), { { "cutoff", 500.0f } } },
        { "two finite values", entry ("cutoff", "500") + entry ("cutoff", "700"), { { "cutoff", 700.0f } } },
        { "finite then no value", entry ("cutoff", "500") + "<PARAM id=\"cutoff\"/>", { { "cutoff", 500.0f } } },
        { "finite then junk",
          entry ("cutoff", "500") + entry ("cutoff", "12abc") + entry ("cutoff", "base64:-1.AAAA"),
          { { "cutoff", 500.0f } } },
        { "every duplicate non-finite",
          entry ("cutoff", "nan") + entry ("cutoff", "inf") + entry ("cutoff", "-inf") + entry ("cutoff", ""),
          {} },
        { "1e39", entry ("cutoff", "1e39"), {} },
        { "-1e39", entry ("shift", "-1e39"), {} },
        { "3.5e38", entry ("output", "3.5e38"), {} },
        { "finite as a float then beyond it", entry ("drive", "6") + entry ("drive", "3.5e38"), { { "drive", 6.0f } } },
        { "mixed with valid entries",
          entry ("cutoff", "1e39") + entry ("resonance", "0.5") + entry ("drive", "-1e39") + entry ("drive", "3") +
              entry ("mix", "nan") + entry ("shift", "3.5e38") + entry ("model", "2") + entry ("mix", "75") +
              entry ("model", "inf"),
          { { "resonance", 0.5f }, { "drive", 3.0f }, { "mix", 75.0f }, { "model", 2.0f } } },
        { "interleaved duplicates of several ids",
          entry ("cutoff", "300") + entry ("depth", "0.9") + entry ("cutoff", "nan") + entry ("depth", "0.1") +
              entry ("cutoff", "1e39"),
          { { "cutoff", 300.0f }, { "depth", 0.1f } } },
        { "whitespace around the number",
          entry ("cutoff", " 500") + entry ("drive", "\t6 "),
          { { "cutoff", 500.0f }, { "drive", 6.0f } } },
        { "out-of-range finite values clamp as before",
          entry ("cutoff", "1e30") + entry ("output", "-1e30"),
          { { "cutoff", 20000.0f }, { "output", -24.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ZylAudioProcessor processor;
        setAll (processor, changedValues());
        restoreState (processor, frame (params (c.children)));
        expectRestoredEverywhere (processor, withChanges (changedValues(), c.changes));
    }
}

// Ids are matched case-sensitively, so CUTOFF is skipped and cutoff keeps the 1000 a fresh
// processor has here. Neither unknown id is written back by the next save.
TEST (ProcessorState, UnknownIdsAreSkippedAndNotSavedAgain)
{
    ZylAudioProcessor processor;
    restoreState (processor,
                  framedXml ("<PARAMS><PARAM id=\"nonsense\" value=\"5\"/>"
                             "<PARAM id=\"mix\" value=\"25\"/><PARAM id=\"CUTOFF\" value=\"50\"/></PARAMS>"));
    EXPECT_NEAR (plain (processor, "mix"), 25.0f, 1e-4f);
    EXPECT_NEAR (plain (processor, "cutoff"), 1000.0f, 0.01f);
    expectOnePlainEntryPerParameter (processor);
}

TEST (ProcessorState, AHostNaNIsSavedAsTheDefaultAndNeverRestored)
{
    // The parameters whose JUCE classes keep a NaN normalised value (a choice rounds it to its
    // first index).
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto* id : { "cutoff", "resonance", "drive", "character", "comp", "adaa", "rate", "depth", "bdown",
                            "shift", "output", "mix" })
    {
        SCOPED_TRACE (id);
        ZylAudioProcessor processor;
        setAll (processor, changedValues());
        auto& p = parameter (processor, id);
        // The default is taken through the parameter's own range conversion, so the expected plain
        // value matches what the save writes in place of the NaN.
        const float defaultValue = p.convertFrom0to1 (p.getDefaultValue());
        const auto expected = withChanges (changedValues(), { { id, defaultValue } });

        // A host sends a NaN normalised value, which JUCE's parameter keeps.
        p.setValueNotifyingHost (nan);
        // Confirms the NaN was really kept; without it, the checks below would pass trivially.
        ASSERT_TRUE (std::isnan (plain (processor, id)));

        // The save holds the default (no non-finite number is formatted), and so does a
        // processor restored from it.
        const auto saved = saveState (processor);
        {
            const auto xml =
                juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
            ASSERT_NE (xml, nullptr);
            const auto* child = xml->getChildByAttribute ("id", id);
            ASSERT_NE (child, nullptr);
            const auto text = child->getStringAttribute ("value");
            // Allowing only digits, sign, point and e rules out any written form of NaN or
            // infinity.
            EXPECT_TRUE (text.containsOnly ("0123456789.-+e")) << text;
            EXPECT_NEAR (text.getDoubleValue(), defaultValue, 1e-4) << text;
        }
        {
            ZylAudioProcessor fresh;
            restoreState (fresh, saved);
            expectRestoredEverywhere (fresh, expected);
        }

        // A state without that parameter keeps what plays, the default, rather than writing
        // the NaN back.
        restoreState (processor, frame (params (entry ("unknown", "1"))));
        expectRestoredEverywhere (processor, expected);
    }
}

TEST (ProcessorState, ANumberThatClampsToWhatAlreadyPlaysIsSavedAsWhatPlays)
{
    // Each parameter already plays the value the stored number clamps or snaps to, so the restore
    // changes nothing that plays; the save after it must still hold what plays, not the number.
    struct Case
    {
        const char* id;
        float playing;
        const char* stored;
    };
    // Each stored number clamps or snaps to the value already playing. For example, mode 4.4 snaps
    // to 4, resonance 7 clamps to 1, and the float maximum clamps cutoff to 20000 and output to
    // -24.
    const Case cases[] = {
        { "cutoff", 20000.0f, "3.40282346e38" },
        { "cutoff", 20000.0f, "1e30" },
        { "adaa", 1.0f, "3.40282346e38" },
        { "quality", 2.0f, "3.40282346e38" },
        { "mode", 4.0f, "4.4" },
        { "resonance", 1.0f, "7" },
        { "output", -24.0f, "-3.40282346e38" },
        // JUCE's trees take numbers this close to what plays as equal.
        { "shift", 0.0f, "1e-30" },
    };
    auto sameFloat = [] (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.id) + " playing " + std::to_string (c.playing) + ", stored " + c.stored);
        ZylAudioProcessor processor;
        setPlain (processor, c.id, c.playing);
        ASSERT_EQ (plain (processor, c.id), c.playing);
        const auto savedBefore = saveState (processor); // brings the tree up to date

        restoreState (processor, frame (params (entry (c.id, c.stored))));
        // The restore must leave the playing value untouched; the checks after it make sure the
        // saved text also follows what plays rather than the stored number.
        EXPECT_EQ (plain (processor, c.id), c.playing);

        // The save holds exactly the float that plays...
        const auto xml = stateXml (processor);
        ASSERT_NE (xml, nullptr);
        const auto* child = xml->getChildByAttribute ("id", c.id);
        ASSERT_NE (child, nullptr);
        const auto text = child->getStringAttribute ("value");
        const auto stored = parseStoredNumber (text.toStdString());
        ASSERT_TRUE (stored.has_value()) << text;
        EXPECT_TRUE (sameFloat (*stored, c.playing)) << text;

        // ...byte for byte the save made before the restore...
        EXPECT_EQ (saveState (processor), savedBefore);

        // ...and reopened elsewhere it plays the same.
        ZylAudioProcessor fresh;
        restoreState (fresh, saveState (processor));
        EXPECT_EQ (plain (fresh, c.id), c.playing);
    }
}
