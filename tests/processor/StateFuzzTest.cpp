/*
 * Fuzzes state restoring over two hundred thousand iterations. Each iteration builds a framed XML
 * state, either generated with known expected values or made by mutating seed texts, restores it
 * into one processor, and reads back the sixteen parameter values. Values must end finite and
 * inside their ranges, and generated states must land on their expected values. Whenever anything
 * changed, a save must hold exactly the floats that play and must restore the same values into a
 * second, long-used processor and into a fresh one. Fuzzer owns the one random engine, so every
 * choice follows from the fixed seed.
 */
#include "StateTestFixtures.h"

#include "ParameterIds.h"
#include "StoredNumber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace testutil;
using namespace statefixtures;

namespace
{
constexpr int iterations = 200000;
constexpr std::uint32_t fuzzSeed = 0x5eed5a7e;

using Snapshot = std::array<float, 16>;

// The sixteen parameters of a processor in layout order, looked up once.
struct Parameters
{
    // Caches each parameter and its raw atomic for the first sixteen ids of parameterIds::all, in
    // that order, so snapshot indices follow that list.
    explicit Parameters (ZylAudioProcessor& processor)
    {
        for (size_t i = 0; i < 16; ++i)
        {
            ranged[i] = &parameter (processor, parameterIds::all[i]);
            raw[i] = processor.apvts.getRawParameterValue (parameterIds::all[i]);
        }
    }

    // Loads every raw value at one moment, so the states before and after a restore can be
    // compared.
    Snapshot snapshot() const
    {
        Snapshot values{};
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = raw[i]->load();
        return values;
    }

    std::array<juce::RangedAudioParameter*, 16> ranged{};
    std::array<std::atomic<float>*, 16> raw{};
};

bool sameBits (const Snapshot& a, const Snapshot& b)
{
    // Compares bits rather than values, so a NaN equals an identical NaN and -0 differs from +0.
    return std::memcmp (a.data(), b.data(), sizeof (Snapshot)) == 0;
}

// The block must hold at least nine bytes: eight of header and the closing zero.
std::string textOf (const juce::MemoryBlock& block)
{
    // The XML text of a frame the plug-in wrote: after the header, without the zero byte.
    return std::string (static_cast<const char*> (block.getData()) + 8, block.getSize() - 9);
}

// Pieces of XML syntax, numbers and broken UTF-8 that the mutations insert, by kind.
const std::vector<std::string_view> markupTokens{ "<", ">", "/>", "</PARAM>", "<X>", "PARAMS", "=", "\"", "'" };
const std::vector<std::string_view> referenceTokens{ "&", "&#", "&#x", ";" };
const std::vector<std::string_view> numberTokens{ "nan", "1e39", "-", "e", "." };
const std::vector<std::string_view> constructTokens{ "<!--",      "-->", "<?",        "?>",
                                                     "<![CDATA[", "]]>", "<!DOCTYPE", "base64:-1." };
const std::vector<std::string_view> byteTokens{ " ", "\t", "\n", "\xc3", "\xff", "\xed\xa0\x80" };
const std::vector<std::string_view> entryTokens{ "<PARAM id=\"cutoff\" value=\"", "id=\"mix\" ", "value=\"5\" " };
const std::vector<const std::vector<std::string_view>*> tokenKinds{ &markupTokens,    &referenceTokens, &numberTokens,
                                                                    &constructTokens, &byteTokens,      &entryTokens };

class Fuzzer
{
public:
    explicit Fuzzer (std::uint32_t seed)
        : random (seed)
    {
    }

    // Draws from 0 to n - 1 and returns 0 for n == 0, so an insertion point can still be chosen in
    // an empty text.
    size_t below (size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t> (0, n - 1) (random); }
    bool chance (double p) { return std::bernoulli_distribution (p) (random); }
    float unit() { return std::uniform_real_distribution<float> (0.0f, 1.0f) (random); }

    template <typename T>
    const T& pick (const std::vector<T>& items)
    {
        return items[below (items.size())];
    }

    // Picks a kind first and then a token within it, so each kind is equally likely whatever its
    // size.
    std::string_view token() { return pick (*pick (tokenKinds)); }

    // One to four random edits: bytes flipped or replaced by XML syntax, tokens inserted,
    // ranges deleted or repeated, the end cut off, or a piece of another text spliced in.
    std::string mutate (std::string text, const std::vector<std::string>& others)
    {
        const auto edits = 1 + below (4);
        for (size_t e = 0; e < edits; ++e)
        {
            // Each of the one to four edits works at a point from 0 to the current length
            // inclusive.
            const auto at = below (text.size() + 1);
            switch (below (7))
            {
                case 0:
                    // Flips one bit of one byte.
                    if (!text.empty())
                        text[below (text.size())] ^= static_cast<char> (1u << below (8));
                    break;
                case 1:
                    // Replaces one byte with the first byte of a token, such as '<' or '&'.
                    if (!text.empty())
                        text[below (text.size())] = token()[0];
                    break;
                case 2:
                    // One insertion in twenty is a zero byte inside the text.
                    if (chance (0.05))
                        text.insert (at, 1, '\0');
                    else
                        text.insert (at, token());
                    break;
                case 3:
                    // Erases one to sixteen bytes; std::string::erase stops at the end of the
                    // text.
                    text.erase (at, below (16) + 1);
                    break;
                case 4:
                    // Repeats up to 64 bytes starting at the edit point; substr clamps at the end,
                    // so at the very end nothing is added.
                    text.insert (at, text.substr (at, below (64) + 1));
                    break;
                case 5:
                    // Cuts the text off at the edit point.
                    text.resize (at);
                    break;
                default:
                {
                    const auto& other = pick (others);
                    const auto from = below (other.size() + 1);
                    // Keeps the text before the edit point and appends a slice of a seed, which
                    // may be this text's own source; substr clamps both the start and the length.
                    text = text.substr (0, at) + other.substr (from, below (other.size() + 1));
                    break;
                }
            }
        }
        return text;
    }

    std::mt19937 random;
};

std::string shortest (double value)
{
    char buffer[64];
    // std::to_chars without a format writes the shortest text that reads back as the same double.
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value);
    return std::string (buffer, result.ptr);
}

// A state of the written shape with random entries, and the values it must leave behind.
struct GeneratedState
{
    std::string text;
    Snapshot expected;
};

// A parameter ID with some of its (ASCII) characters written as character references.
std::string escapedId (Fuzzer& fuzzer, const std::string& id)
{
    std::string result;
    for (const char c : id)
    {
        const int code = static_cast<int> (c);
        // About one character in ten becomes a decimal reference such as &#99; or a hexadecimal
        // one such as &#x63;, so the id still names the same parameter.
        if (!fuzzer.chance (0.1))
            result += c;
        else if (fuzzer.chance (0.5))
            result += "&#" + std::to_string (code) + ";";
        else
            result += "&#x" + juce::String::toHexString (code).toStdString() + ";";
    }
    return result;
}

GeneratedState generate (Fuzzer& fuzzer, const Parameters& parameters, const Snapshot& before)
{
    // Entries carrying these strings leave the expected value untouched.
    static const std::vector<std::string> notNumbers{
        "nan",   "-nan",           "inf",  "-inf",   "1e39", "-1e39", "3.5e38",  "5e4294967296", "",
        "12abc", "base64:-1.AAAA", "0x10", "1e-400", "+-1",  "1e",    "\xc3\xa9"
    };
    static const std::vector<std::string> unknownIds{ "", "CUTOFF", "cutoff ", "future", "&amp;&lt;", "\xc3\xbc" };
    const auto space = [&fuzzer]
    { return fuzzer.chance (0.2) ? std::string (fuzzer.chance (0.5) ? " \n\t" : " ") : ""; };

    // Expected values start from the current ones, because a parameter that is not named, or is
    // named only without a usable number, keeps its value.
    GeneratedState state{ {}, before };
    // Holds the last usable value per known parameter, so a later entry for the same id replaces
    // an earlier one.
    std::array<std::optional<float>, 16> lastFinite;

    if (fuzzer.chance (0.7))
        state.text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + space();
    state.text += fuzzer.chance (0.9) ? "<PARAMS>" : "<params>";

    const auto count = fuzzer.below (40);
    for (size_t n = 0; n < count; ++n)
    {
        const bool known = fuzzer.chance (0.85);
        // The index picks the parameter whose range shapes the value even when an unknown id is
        // written; only known ids update lastFinite.
        const auto index = fuzzer.below (16);
        const std::string id = known ? parameterIds::all[index] : fuzzer.pick (unknownIds);
        auto& p = *parameters.ranged[index];

        std::optional<std::string> value;
        // Kinds 0 to 4 give an in-range number, kind 4 padded by a space and a tab. Kind 5 gives a
        // number far outside the range, kinds 6 to 8 a string that is not one, and kind 9 no value
        // attribute.
        const auto kind = fuzzer.below (10);
        if (kind < 5)
        {
            // A uniform draw is mapped through the parameter's range and written in shortest form,
            // so it reads back as exactly this float.
            const float v = p.convertFrom0to1 (fuzzer.unit());
            value = (kind == 4 ? " " : "") + shortest (static_cast<double> (v)) + (kind == 4 ? "\t" : "");
            if (known)
                lastFinite[index] = v;
        }
        else if (kind < 6)
        {
            // Far outside the range, up to the largest float: clamped to its nearer end.
            const auto& range = p.getNormalisableRange();
            const bool high = fuzzer.chance (0.5);
            const bool largest = fuzzer.chance (0.5);
            value = std::string (high ? "" : "-") + (largest ? "3.40282346e38" : "1e30");
            // Any positive out-of-range value is expected clamped to range.end, and any negative
            // one to range.start.
            if (known)
                lastFinite[index] = high ? range.end : range.start;
        }
        else if (kind < 9)
        {
            value = fuzzer.pick (notNumbers);
        }

        const char quote = fuzzer.chance (0.8) ? '"' : '\'';
        auto attribute = [&] (const char* name, const std::string& text)
        { return std::string (name) + space() + "=" + space() + quote + text + quote; };
        std::string element = "<PARAM " + attribute ("id", known ? escapedId (fuzzer, id) : id);
        // One time in five the value comes first: substr (7) drops the leading "<PARAM " of the id
        // element so the id can follow.
        if (value.has_value())
            element = fuzzer.chance (0.8) ? element + " " + attribute ("value", *value)
                                          : "<PARAM " + attribute ("value", *value) + " " + element.substr (7);
        element += space() + (fuzzer.chance (0.8) ? "/>" : "></PARAM>");
        state.text += space() + element;
    }
    state.text += space() + "</PARAMS>" + space();

    for (size_t i = 0; i < 16; ++i)
        if (lastFinite[i].has_value())
        {
            auto& p = *parameters.ranged[i];
            // Expected values go through convertTo0to1 and back, so they land wherever the range
            // places them, for instance on its interval step.
            state.expected[i] = p.convertFrom0to1 (p.convertTo0to1 (*lastFinite[i]));
        }
    return state;
}

void expectFiniteAndInRange (const Parameters& parameters, const Snapshot& values, int iteration)
{
    for (size_t i = 0; i < values.size(); ++i)
    {
        const auto& range = parameters.ranged[i]->getNormalisableRange();
        ASSERT_TRUE (std::isfinite (values[i]) && values[i] >= range.start && values[i] <= range.end)
            << parameterIds::all[i] << " = " << values[i] << " at iteration " << iteration;
    }
}

// Every number a save holds is exactly the float its parameter plays.
void expectSaveHoldsWhatPlays (const juce::MemoryBlock& saved, const Snapshot& playing, int iteration)
{
    // The save must parse back to XML with exactly sixteen children, one per id.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
    ASSERT_NE (xml, nullptr) << "at iteration " << iteration;
    ASSERT_EQ (xml->getNumChildElements(), 16) << "at iteration " << iteration;
    for (size_t i = 0; i < playing.size(); ++i)
    {
        const auto* child = xml->getChildByAttribute ("id", parameterIds::all[i]);
        ASSERT_NE (child, nullptr) << parameterIds::all[i] << " at iteration " << iteration;
        const auto text = child->getStringAttribute ("value");
        const auto number = parseStoredNumber (text.toStdString());
        // The saved text is parsed with parseStoredNumber and compared bit for bit with the
        // playing float, so a save that rounds by even one step fails.
        ASSERT_TRUE (number.has_value() && std::memcmp (&*number, &playing[i], sizeof (float)) == 0)
            << parameterIds::all[i] << " plays " << playing[i] << " but is saved as " << text << " at iteration "
            << iteration;
    }
}

void expectNear (const Parameters& parameters, const Snapshot& actual, const Snapshot& expected, int iteration)
{
    for (size_t i = 0; i < actual.size(); ++i)
    {
        const auto& range = parameters.ranged[i]->getNormalisableRange();
        // The tolerance is a millionth of the parameter's range width.
        ASSERT_NEAR (actual[i], expected[i], (range.end - range.start) * 1e-6f)
            << parameterIds::all[i] << " at iteration " << iteration;
    }
}
} // namespace

TEST (StateFuzz, MutatedAndGeneratedStatesLeaveFiniteValuesThatSaveAndRestore)
{
    ZylAudioProcessor target, copy;
    const Parameters targetParameters (target), copyParameters (copy);
    Fuzzer fuzzer (fuzzSeed);

    // Seeds: states as the plug-in writes them, and crafted ones of the same shape.
    std::vector<std::string> seeds{ textOf (saveState (target)) };
    // The seeds are the default save and a save after every value changed. A crafted state adds a
    // repeated id, a NaN, a missing value, an escaped id and out-of-range numbers. The last seed
    // has a lowercase root, single quotes, the value before the id, a closing tag and an escaped
    // unknown id.
    setAll (target, changedValues());
    seeds.push_back (textOf (saveState (target)));
    seeds.push_back (params (entry ("cutoff", "500") + entry ("cutoff", "nan") + "<PARAM id=\"drive\"/>" +
                             entry ("c&#117;toff", " 1e39") + entry ("mix", "3.5e38")));
    seeds.push_back ("<params><PARAM value='5' id='mix'></PARAM>\n<PARAM id=\"&amp;\" value=\"1\"/></params>");

    int generatedCount = 0, changedCount = 0;
    for (int iteration = 0; iteration < iterations; ++iteration)
    {
        const auto before = targetParameters.snapshot();
        std::optional<Snapshot> expected;
        juce::MemoryBlock block;

        // One iteration in five restores a generated state with known expectations, and generated
        // texts join the seeds until there are 64.
        if (fuzzer.chance (0.2))
        {
            auto state = generate (fuzzer, targetParameters, before);
            expected = state.expected;
            block = frame (state.text);
            if (seeds.size() < 64)
                seeds.push_back (std::move (state.text));
            ++generatedCount;
        }
        else
        {
            block = frame (fuzzer.mutate (fuzzer.pick (seeds), seeds));
            // Now and then the header too, or the block cut short of its length field (and
            // of the zero byte that would stop a reader running past the text).
            if (fuzzer.chance (0.05))
                static_cast<char*> (block.getData())[fuzzer.below (8)] ^= static_cast<char> (1u << fuzzer.below (8));
            // Removes one to min (size, 16) bytes from the end, never more than the block holds.
            if (fuzzer.chance (0.1))
                block.setSize (block.getSize() - 1 - fuzzer.below (std::min<size_t> (block.getSize(), 16)));
        }

        restoreState (target, block);
        const auto after = targetParameters.snapshot();
        expectFiniteAndInRange (targetParameters, after, iteration);
        if (expected.has_value())
            expectNear (targetParameters, after, *expected, iteration);
        // An ASSERT inside a helper returns only from that helper, so the test checks for a fatal
        // failure and stops here instead of running on.
        if (::testing::Test::HasFatalFailure())
            return;

        // A save of whatever was taken holds what plays, and restores to the same values in a
        // processor that has long been in use and in a fresh one.
        if (expected.has_value() || !sameBits (before, after))
        {
            ++changedCount;
            const auto saved = saveState (target);
            expectSaveHoldsWhatPlays (saved, after, iteration);
            restoreState (copy, saved);
            // Target's ranges serve for copy and fresh, since all three processors share one
            // parameter layout.
            expectNear (targetParameters, copyParameters.snapshot(), after, iteration);

            ZylAudioProcessor fresh;
            restoreState (fresh, saved);
            expectNear (targetParameters, Parameters (fresh).snapshot(), after, iteration);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }

    // The run reached both halves: generated states were read, and mutated ones changed values.
    EXPECT_GT (generatedCount, iterations / 10);
    // At a chance of 0.2, about 40000 of the 200000 iterations generate, well above the 20000
    // required; at least 2000 mutated restores must change a value.
    EXPECT_GT (changedCount - generatedCount, iterations / 100);
}
