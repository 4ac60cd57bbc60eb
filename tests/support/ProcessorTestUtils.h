/*
 * Drives ZylAudioProcessor the way a host would: parameters are found by ID in its apvts, set
 * through their normalised 0..1 range and read back as plain values. State goes through the
 * processor's own getStateInformation and setStateInformation. framedXml and stateXml wrap XML
 * text into, and unwrap it from, the binary framing used by JUCE's copyXmlToBinary, so a test can
 * build a saved state by hand or inspect one.
 */
#pragma once

#include <JuceHeader.h>

#include "ZylAudioProcessor.h"

// Small helpers for driving the processor as a host would.
namespace testutil
{
// Throws std::runtime_error for an unknown ID, so a mistyped ID fails the test instead of
// dereferencing null.
inline juce::RangedAudioParameter& parameter (ZylAudioProcessor& processor, const juce::String& id)
{
    auto* p = processor.apvts.getParameter (id);
    if (p == nullptr)
        throw std::runtime_error ("no parameter " + id.toStdString());
    return *p;
}

inline void setPlain (ZylAudioProcessor& processor, const juce::String& id, float plainValue)
{
    auto& p = parameter (processor, id);
    // Hosts send normalised values, so the plain value goes through the parameter's own range
    // first; a range of 20..20000 maps 20 to 0.
    p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
}

inline float plain (ZylAudioProcessor& processor, const juce::String& id)
{
    // Reads the atomic raw value the tree keeps, which is already in plain units and needs no
    // conversion back.
    return processor.apvts.getRawParameterValue (id)->load();
}

inline juce::MemoryBlock saveState (ZylAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline void restoreState (ZylAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

// A state block in JUCE's framed-XML form holding the given XML text.
inline juce::MemoryBlock framedXml (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    const auto xml = juce::parseXML (xmlText);
    if (xml == nullptr)
        throw std::runtime_error ("bad XML in test");
    // Frames the parsed XML in the form that getXmlFromBinary reads back, as stateXml does below.
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

inline std::unique_ptr<juce::XmlElement> stateXml (ZylAudioProcessor& processor)
{
    const auto block = saveState (processor);
    // Gives null when the saved block is not in that framed-XML form.
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
}
} // namespace testutil
