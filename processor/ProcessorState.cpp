#include "ZylAudioProcessor.h"

#include "StateFrame.h"
#include "StateXmlReader.h"
#include "StoredNumber.h"

#include <algorithm>
#include <cmath>
#include <functional>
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

// In the order of a fresh parameter tree (sorted by ID), so that within one instance a save
// after restoring a save is byte for byte that save. (A fresh instance may move a skewed value by
// a float step as JUCE normalises it, which is inaudible.)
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

// The tree JUCE keeps and saves: one PARAM per parameter, in saved order.
juce::ValueTree stateOf (juce::AudioProcessorValueTreeState& apvts,
                         const std::function<float (const juce::RangedAudioParameter&)>& plainValueOf)
{
    juce::ValueTree state (apvts.state.getType());
    for (auto* parameter : parametersInSavedOrder (apvts.processor))
        state.appendChild (juce::ValueTree (paramType, { { idProperty, parameter->paramID },
                                                         { valueProperty, plainValueOf (*parameter) } }),
                           nullptr);
    return state;
}

juce::ValueTree playedState (juce::AudioProcessorValueTreeState& apvts)
{
    return stateOf (apvts, [&apvts] (const juce::RangedAudioParameter& parameter)
                    { return playedPlainValue (apvts, parameter); });
}
} // namespace

void ZylAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // What plays, not JUCE's tree, which can lag behind it (see the end of a restore).
    if (const auto xml = playedState (apvts).createXml())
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
    apvts.replaceState (stateOf (apvts,
                                 [this, &entries] (const juce::RangedAudioParameter& parameter) {
                                     return restoredPlainValue (*entries, parameter.paramID.toStdString(),
                                                                playedPlainValue (apvts, parameter));
                                 }));

    // JUCE writes a value back into its tree only when the parameter changes, and its trees take
    // numbers less than 1e-16 apart as equal. A stored number that clamps or snaps to what already
    // plays ("1e30" at the top of the cutoff), or lies that close to it, would stay in the tree.
    // Replacing the tree with what plays changes no parameter.
    apvts.replaceState (playedState (apvts));
}
