/*
 * Builds the parameter list in the order hosts show it: floats with range, skew and unit, choices,
 * and switches. The processor reads the choices back as enumeration indices. Each ParameterID
 * carries a version hint. The model names come from the model catalogue, so the catalogue's order
 * fixes the index each model is saved and selected by.
 */
#include "ParameterIds.h"
#include "ZylAudioProcessor.h"

#include "framework/ModelCatalogue.h"

#include <cmath>

namespace
{
// Skew that puts 1000 Hz at the middle of 20 Hz .. 20 kHz; the rate range 0.01 .. 10 Hz has the
// same ratio, so the same skew centres it on 0.5 Hz.
float centredSkew()
{
    // A NormalisableRange with skew s maps proportion p to start + (end - start) * p^(1/s). To
    // place 1000 Hz at p = 0.5, s = log 0.5 / log(980 / 19980), which is about 0.23. The rate
    // range gives 0.01 + 9.99 * 0.049, which is about 0.5 Hz.
    return std::log (0.5f) / std::log ((1000.0f - 20.0f) / (20000.0f - 20.0f));
}

juce::StringArray modelNames()
{
    juce::StringArray names;
    // Reordering the catalogue changes which model a saved index selects.
    for (const auto& info : modelCatalogue)
        names.add (info.name);
    return names;
}

template <typename Parameter, typename... Args>
void addToLayout (juce::AudioProcessorValueTreeState::ParameterLayout& layout, Args&&... args)
{
    // The layout takes ownership of the new parameter.
    layout.add (std::make_unique<Parameter> (std::forward<Args> (args)...));
}

juce::AudioParameterFloatAttributes labelled (const char* label)
{
    return juce::AudioParameterFloatAttributes().withLabel (label);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout ZylAudioProcessor::createParameterLayout()
{
    using Float = juce::AudioParameterFloat;
    using Choice = juce::AudioParameterChoice;
    using Bool = juce::AudioParameterBool;
    using Range = juce::NormalisableRange<float>;
    namespace id = parameterIds;
    namespace initial = parameterDefaults;

    const float skew = centredSkew();
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // The step is 0, so the range is continuous; the skew puts 1000 Hz at mid-travel.
    addToLayout<Float> (layout, juce::ParameterID{ id::cutoff, 1 }, "Cutoff", Range{ 20.0f, 20000.0f, 0.0f, skew },
                        initial::cutoff, labelled ("Hz"));
    addToLayout<Float> (layout, juce::ParameterID{ id::resonance, 1 }, "Resonance", Range{ 0.0f, 1.0f, 0.0f, 1.0f },
                        initial::resonance, juce::AudioParameterFloatAttributes());
    addToLayout<Float> (layout, juce::ParameterID{ id::drive, 1 }, "Drive", Range{ 0.0f, 36.0f, 0.0f, 1.0f },
                        initial::drive, labelled ("dB"));
    addToLayout<Float> (layout, juce::ParameterID{ id::character, 1 }, "Character", Range{ 0.0f, 1.0f, 0.0f, 1.0f },
                        initial::character, juce::AudioParameterFloatAttributes());
    // The default is the FilterMode enumerator cast to an index, and processing reads the index
    // back as that enumeration, so these names must stay in its order.
    addToLayout<Choice> (layout, juce::ParameterID{ id::mode, 1 }, "Mode",
                         juce::StringArray{ "LP 24", "LP 12", "BP 24", "BP 12", "HP 24", "HP 12", "Notch" },
                         static_cast<int> (initial::mode), juce::AudioParameterChoiceAttributes());
    addToLayout<Choice> (layout, juce::ParameterID{ id::model, 1 }, "Model", modelNames(),
                         static_cast<int> (initial::model), juce::AudioParameterChoiceAttributes());
    // Indices 0..2 are read back as SolverQuality and passed to the solver settings.
    addToLayout<Choice> (layout, juce::ParameterID{ id::quality, 1 }, "Quality",
                         juce::StringArray{ "Draft", "Normal", "Ultra" }, static_cast<int> (initial::quality),
                         juce::AudioParameterChoiceAttributes());
    // Listed in OversamplingChoice order: automatic 0, off 1, twoTimes 2, fourTimes 3.
    addToLayout<Choice> (layout, juce::ParameterID{ id::oversampling, 1 }, "Oversampling",
                         juce::StringArray{ "Auto", "Off", "2x", "4x" }, static_cast<int> (initial::oversampling),
                         juce::AudioParameterChoiceAttributes());
    addToLayout<Bool> (layout, juce::ParameterID{ id::comp, 1 }, "Bass Compensation", initial::comp,
                       juce::AudioParameterBoolAttributes());
    addToLayout<Bool> (layout, juce::ParameterID{ id::adaa, 2 }, "ADAA (Classic LP/BP)", initial::adaa,
                       juce::AudioParameterBoolAttributes());
    addToLayout<Float> (layout, juce::ParameterID{ id::rate, 2 }, "Phaser Rate", Range{ 0.01f, 10.0f, 0.0f, skew },
                        initial::rate, labelled ("Hz"));
    addToLayout<Float> (layout, juce::ParameterID{ id::depth, 2 }, "Phaser Depth", Range{ 0.0f, 1.0f, 0.0f, 1.0f },
                        initial::depth, juce::AudioParameterFloatAttributes());
    addToLayout<Bool> (layout, juce::ParameterID{ id::bdown, 2 }, "Sweep Down", initial::bdown,
                       juce::AudioParameterBoolAttributes());
    addToLayout<Float> (layout, juce::ParameterID{ id::shift, 2 }, "Shift", Range{ -2000.0f, 2000.0f, 0.0f, 1.0f },
                        initial::shift, labelled ("Hz"));
    addToLayout<Float> (layout, juce::ParameterID{ id::output, 1 }, "Output", Range{ -24.0f, 24.0f, 0.0f, 1.0f },
                        initial::output, labelled ("dB"));
    // Steps of 0.1 percent; wetProportion divides by 100 and limits the result to 0..1.
    addToLayout<Float> (layout, juce::ParameterID{ id::mix, 3 }, "Mix", Range{ 0.0f, 100.0f, 0.1f, 1.0f }, initial::mix,
                        labelled ("%"));
    return layout;
}
