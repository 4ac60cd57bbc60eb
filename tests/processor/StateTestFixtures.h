#pragma once

#include "ProcessorTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

// Saved states as bytes, and the checks that several state tests share.
namespace statefixtures
{
using Values = std::map<juce::String, float>;

// A full set of non-default plain values, each on its parameter's grid.
inline const Values& changedValues()
{
    static const Values values{
        { "cutoff", 440.0f }, { "resonance", 0.8f }, { "drive", 12.0f },  { "character", 0.4f },
        { "mode", 4.0f },     { "model", 13.0f },    { "quality", 2.0f }, { "oversampling", 3.0f },
        { "comp", 0.0f },     { "adaa", 1.0f },      { "rate", 2.5f },    { "depth", 0.25f },
        { "bdown", 1.0f },    { "shift", -350.0f },  { "output", -6.0f }, { "mix", 42.5f },
    };
    return values;
}

inline Values withChanges (Values values, const Values& changes)
{
    for (const auto& [id, value] : changes)
        values[id] = value;
    return values;
}

inline void setAll (ZylAudioProcessor& processor, const Values& values)
{
    for (const auto& [id, value] : values)
        testutil::setPlain (processor, id, value);
}

inline void expectValues (ZylAudioProcessor& processor, const Values& expected)
{
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (testutil::plain (processor, id), value, std::abs (value) * 1e-5f + 1e-5f) << id;
}

// The exact bytes of a frame: magic, the given length field, the text and a zero byte.
inline juce::MemoryBlock frameWithLength (std::string_view text, uint32_t lengthField)
{
    juce::MemoryBlock block;
    const unsigned char header[] = { 0x56,
                                     0x43,
                                     0x32,
                                     0x21,
                                     static_cast<unsigned char> (lengthField & 0xff),
                                     static_cast<unsigned char> ((lengthField >> 8) & 0xff),
                                     static_cast<unsigned char> ((lengthField >> 16) & 0xff),
                                     static_cast<unsigned char> ((lengthField >> 24) & 0xff) };
    block.append (header, sizeof (header));
    block.append (text.data(), text.size());
    const char zero = 0;
    block.append (&zero, 1);
    return block;
}

// The text framed as copyXmlToBinary frames it, without passing through JUCE's XML classes.
inline juce::MemoryBlock frame (std::string_view text)
{
    return frameWithLength (text, static_cast<uint32_t> (text.size()));
}

// A state root around the given children, with the declaration JUCE writes.
inline std::string params (std::string_view children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMS>" + std::string (children) + "</PARAMS>";
}

inline std::string entry (std::string_view id, std::string_view value)
{
    return "<PARAM id=\"" + std::string (id) + "\" value=\"" + std::string (value) + "\"/>";
}

// Exactly one PARAM per parameter, each with a finite value, and nothing else.
inline void expectOnePlainEntryPerParameter (ZylAudioProcessor& processor)
{
    const auto xml = testutil::stateXml (processor);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), 16);
    std::map<juce::String, int> seen;
    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), juce::String ("PARAM"));
        EXPECT_EQ (child->getNumAttributes(), 2);
        const auto id = child->getStringAttribute ("id");
        ++seen[id];
        const auto text = child->getStringAttribute ("value");
        EXPECT_TRUE (text.containsOnly ("0123456789.-+e")) << id << " = " << text;
        EXPECT_TRUE (std::isfinite (text.getDoubleValue())) << id << " = " << text;
        EXPECT_NEAR (text.getDoubleValue(), testutil::plain (processor, id),
                     1e-4 + std::abs (text.getDoubleValue()) * 1e-6)
            << id;
    }
    for (const auto* id : { "cutoff", "resonance", "drive", "character", "mode", "model", "quality", "oversampling",
                            "comp", "adaa", "rate", "depth", "bdown", "shift", "output", "mix" })
        EXPECT_EQ (seen[id], 1) << id;
}

// Checks a restore three ways: the values right after it, after the processor saves (one entry
// per parameter, nothing non-finite) and in a fresh processor restored from that save.
inline void expectRestoredEverywhere (ZylAudioProcessor& processor, const Values& expected)
{
    {
        SCOPED_TRACE ("after the restore");
        expectValues (processor, expected);
    }
    {
        SCOPED_TRACE ("in the save");
        expectOnePlainEntryPerParameter (processor);
    }
    {
        SCOPED_TRACE ("in a fresh processor restored from the save");
        ZylAudioProcessor fresh;
        testutil::restoreState (fresh, testutil::saveState (processor));
        expectValues (fresh, expected);
    }
}
} // namespace statefixtures
