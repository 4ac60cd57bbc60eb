#include "ProcessorTestUtils.h"

#include "ParameterIds.h"

#include <gtest/gtest.h>

#include <map>

using namespace testutil;

namespace
{
// A full set of non-default plain values, each on its parameter's grid.
const std::map<juce::String, float> changedValues{
    { "cutoff", 440.0f }, { "resonance", 0.8f }, { "drive", 12.0f },  { "character", 0.4f },
    { "mode", 4.0f },     { "model", 13.0f },    { "quality", 2.0f }, { "oversampling", 3.0f },
    { "comp", 0.0f },     { "adaa", 1.0f },      { "rate", 2.5f },    { "depth", 0.25f },
    { "bdown", 1.0f },    { "shift", -350.0f },  { "output", -6.0f }, { "mix", 42.5f },
};

void expectValues (ZylAudioProcessor& processor, const std::map<juce::String, float>& expected)
{
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (plain (processor, id), value, std::abs (value) * 1e-5f + 1e-5f) << id;
}

void setAll (ZylAudioProcessor& processor, const std::map<juce::String, float>& values)
{
    for (const auto& [id, value] : values)
        setPlain (processor, id, value);
}
} // namespace

TEST (ProcessorState, FreshSaveIsFramedXmlWithSixteenDefaults)
{
    ZylAudioProcessor processor;
    const auto block = saveState (processor);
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
    setAll (processor, changedValues);
    const auto saved = saveState (processor);

    ZylAudioProcessor other;
    restoreState (other, saved);
    expectValues (other, changedValues);

    // And the same processor, changed again in between.
    setPlain (processor, "cutoff", 9000.0f);
    setPlain (processor, "model", 1.0f);
    restoreState (processor, saved);
    expectValues (processor, changedValues);
}

TEST (ProcessorState, UnreadableOrForeignBlocksChangeNothing)
{
    juce::MemoryBlock valid;
    {
        ZylAudioProcessor source;
        setPlain (source, "cutoff", 123.0f);
        valid = saveState (source);
    }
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
    std::memcpy (noiseWithMagic.getData(), valid.getData(), 8);

    struct Case
    {
        const char* name;
        juce::MemoryBlock block;
    };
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
        setAll (processor, changedValues);
        restoreState (processor, c.block);
        SCOPED_TRACE (c.name);
        expectValues (processor, changedValues);
    }
}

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
    setAll (processor, changedValues);

    restoreState (processor, framedXml ("<PARAMS><PARAM id=\"cutoff\" value=\"3000\"/>"
                                        "<PARAM id=\"model\" value=\"7\"/></PARAMS>"));
    auto expected = changedValues;
    expected["cutoff"] = 3000.0f;
    expected["model"] = 7.0f;
    expectValues (processor, expected);

    // The kept values must survive a later save and restore into a fresh processor.
    ZylAudioProcessor other;
    restoreState (other, saveState (processor));
    expectValues (other, expected);
}

TEST (ProcessorState, NonFiniteOrMissingValuesNeverReachAParameter)
{
    for (const char* text : { "nan", "NaN", "inf", "-inf", "1e999", "", "abc", "12abc" })
    {
        SCOPED_TRACE (text);
        ZylAudioProcessor processor;
        setAll (processor, changedValues);

        restoreState (processor, framedXml (juce::String ("<PARAMS><PARAM id=\"cutoff\" value=\"") + text +
                                            "\"/><PARAM id=\"resonance\"/><PARAM id=\"drive\" value=\"6\"/></PARAMS>"));
        auto expected = changedValues;
        expected["drive"] = 6.0f;
        expectValues (processor, expected);

        ZylAudioProcessor other;
        restoreState (other, saveState (processor));
        expectValues (other, expected);
    }
}

TEST (ProcessorState, UnknownChildrenAreHarmless)
{
    ZylAudioProcessor processor;
    restoreState (processor, framedXml ("<PARAMS><PARAM id=\"nonsense\" value=\"5\"/><JUNK/>"
                                        "<PARAM id=\"mix\" value=\"25\"/></PARAMS>"));
    EXPECT_NEAR (plain (processor, "mix"), 25.0f, 1e-4f);
    EXPECT_NEAR (plain (processor, "cutoff"), 1000.0f, 0.01f);
}
