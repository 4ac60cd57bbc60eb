#include "ZylAudioProcessor.h"

#include "StateFrame.h"
#include "StateXmlReader.h"
#include "StoredNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
const juce::Identifier paramType{ "PARAM" };
const juce::Identifier idProperty{ "id" };
const juce::Identifier valueProperty{ "value" };

float defaultPlainValue (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getDefaultValue());
}

// A host may send a NaN normalised value, which JUCE's parameters keep; the audio then plays
// the default, so the default is what a state holds and what a restore keeps.
float playedPlainValue (juce::AudioProcessorValueTreeState& apvts, const juce::RangedAudioParameter& parameter)
{
    const float current = apvts.getRawParameterValue (parameter.paramID)->load();
    return std::isfinite (current) ? current : defaultPlainValue (parameter);
}

// In the order of a fresh parameter tree (sorted by ID), so a state saved after a restore is
// byte for byte the one saved before it.
std::vector<juce::RangedAudioParameter*> parametersInSavedOrder (juce::AudioProcessor& processor)
{
    std::vector<juce::RangedAudioParameter*> parameters;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            parameters.push_back (ranged);
    std::sort (parameters.begin(), parameters.end(),
               [] (const auto* a, const auto* b) { return a->paramID.compare (b->paramID) < 0; });
    return parameters;
}

// Per parameter the last stored finite number wins, as JUCE would apply repeated entries in
// order; without one the parameter keeps the value it plays.
float restoredPlainValue (const std::vector<statexml::StoredEntry>& entries, const std::string& id, float kept)
{
    auto value = kept;
    for (const auto& entry : entries)
        if (entry.id == id && entry.value.has_value())
            if (const auto number = parseStoredNumber (*entry.value))
                value = *number;
    return value;
}
} // namespace

void ZylAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // JUCE would format a NaN by converting it to int; the state holds what plays instead.
    auto state = apvts.copyState();
    for (auto child : state)
    {
        auto* parameter = apvts.getParameter (child.getProperty (idProperty).toString());
        const double stored = child.getProperty (valueProperty, std::numeric_limits<double>::quiet_NaN());
        if (parameter != nullptr && !std::isfinite (stored))
            child.setProperty (valueProperty, playedPlainValue (apvts, *parameter), nullptr);
    }

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void ZylAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Saved states come from projects and presets of any origin: only the shape the plug-in
    // writes is read, by a reader of our own, so JUCE's general XML parser and its ValueTree
    // conversion never see these bytes.
    const auto text = stateframe::framedText (data, sizeInBytes);
    if (!text.has_value())
        return;
    const auto entries = statexml::readEntries (*text);
    if (!entries.has_value())
        return;

    // One PARAM with a value for every parameter and nothing else: JUCE resets a parameter
    // whose PARAM has no value to its default, gives a parameter without a PARAM an empty one
    // that the next save writes without a value, and applies children of any tag by their id.
    // Unknown ids (a later version's parameters) are left out.
    juce::ValueTree state (apvts.state.getType());
    for (auto* ranged : parametersInSavedOrder (*this))
    {
        const auto value =
            restoredPlainValue (*entries, ranged->paramID.toStdString(), playedPlainValue (apvts, *ranged));
        state.appendChild (juce::ValueTree (paramType, { { idProperty, ranged->paramID }, { valueProperty, value } }),
                           nullptr);
    }

    apvts.replaceState (state);
}
