/*
 * Drives the hosted plug-in to check which bus layouts it accepts and how its state survives
 * saving and restoring. The state tests share changedSettings: applySettings writes it,
 * expectSettings reads it back, and expectDefaults first confirms that a fresh instance differs,
 * so a restore is seen to change something. hostStateWithComponentState wraps arbitrary component
 * bytes in a host state block, which lets unexpected data be fed to setStateInformation. The NaN
 * test checks that a non-finite cutoff set by the host is written out as the parameter's default.
 */
#include "HostedPlugin.h"

#include <cmath>
#include <limits>

TEST (HostedLayouts, AcceptsMonoAndStereoAndRefusesTheRest)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        const char* name;
        Set input;
        Set output;
        bool accepted;
    };
    // Only layouts whose input and output are both mono or both stereo are accepted; mixed widths
    // and surround sets are refused.
    const Case cases[] = {
        { "mono/mono", Set::mono(), Set::mono(), true },
        { "stereo/stereo", Set::stereo(), Set::stereo(), true },
        { "mono/stereo", Set::mono(), Set::stereo(), false },
        { "stereo/mono", Set::stereo(), Set::mono(), false },
        { "5.1", Set::create5point1(), Set::create5point1(), false },
        { "quadraphonic", Set::quadraphonic(), Set::quadraphonic(), false },
    };

    for (const auto& c : cases)
    {
        // Each case gets a fresh instance, so a refused layout is checked against the untouched
        // starting layout.
        auto plugin = hosted::load();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);

        const bool accepted = plugin->setBusesLayout (layout);
        EXPECT_EQ (accepted, c.accepted) << c.name;
        if (accepted)
        {
            EXPECT_EQ (plugin->getChannelLayoutOfBus (true, 0), c.input) << c.name;
            EXPECT_EQ (plugin->getChannelLayoutOfBus (false, 0), c.output) << c.name;
        }
        else
        {
            // A refused layout leaves the input bus stereo, the layout a fresh instance starts
            // with.
            EXPECT_EQ (plugin->getChannelLayoutOfBus (true, 0), Set::stereo()) << c.name;
        }
    }
}

namespace
{
struct Setting
{
    const char* name;
    float normalised;
};

// Non-default values on each parameter's grid (choices and switches on whole steps).
const Setting changedSettings[] = {
    { "Cutoff", 0.3f },
    { "Resonance", 0.85f },
    { "Drive", 0.25f },
    { "Character", 0.6f },
    { "Mode", 4.0f / 6.0f },
    { "Model", 10.0f / 17.0f },
    { "Quality", 1.0f },
    { "Oversampling", 2.0f / 3.0f },
    { "Bass Compensation", 0.0f },
    { "ADAA (Classic LP/BP)", 1.0f },
    { "Phaser Rate", 0.8f },
    { "Phaser Depth", 0.1f },
    { "Sweep Down", 1.0f },
    { "Shift", 0.75f },
    { "Output", 0.25f },
    { "Mix", 0.425f },
};

// Values are sent through setValueNotifyingHost in table order, as a host automating each
// parameter would send them.
void applySettings (juce::AudioPluginInstance& plugin)
{
    for (const auto& s : changedSettings)
        hosted::parameterNamed (plugin, s.name).setValueNotifyingHost (s.normalised);
}

void expectSettings (juce::AudioPluginInstance& plugin)
{
    for (const auto& s : changedSettings)
        EXPECT_NEAR (hosted::parameterNamed (plugin, s.name).getValue(), s.normalised, 1e-4f) << s.name;
}

void expectDefaults (juce::AudioPluginInstance& plugin)
{
    // Only the first 16 parameters in the host's order are checked, the same count as
    // changedSettings.
    for (int i = 0; i < 16; ++i)
    {
        auto* p = plugin.getParameters()[i];
        // getName (100) limits the label in the failure message to 100 characters.
        EXPECT_NEAR (p->getValue(), p->getDefaultValue(), 1e-4f) << p->getName (100);
    }
}

// The host's own state wrapper around a component state of our choosing.
juce::MemoryBlock hostStateWithComponentState (const juce::MemoryBlock& componentState)
{
    // The component's bytes go in base64 as the text of an IComponent child, and copyXmlToBinary
    // turns the element into a block that setStateInformation accepts.
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    return block;
}
} // namespace

TEST (HostedState, SavedStateRestoresEveryParameterAndBypass)
{
    juce::MemoryBlock saved;
    {
        auto plugin = hosted::load();
        applySettings (*plugin);
        // Bypass is set too, because it travels in the saved state along with the 16 parameters.
        plugin->getBypassParameter()->setValueNotifyingHost (1.0f);
        plugin->getStateInformation (saved);
    }

    auto plugin = hosted::load();
    // Defaults are confirmed first, so the checks after the restore show values that came from the
    // state.
    expectDefaults (*plugin);
    plugin->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    expectSettings (*plugin);
    EXPECT_FLOAT_EQ (plugin->getBypassParameter()->getValue(), 1.0f);
}

TEST (HostedState, ForeignComponentStatesChangeNothing)
{
    juce::MemoryBlock foreignXml;
    // This is well-formed XML with an unexpected tag. The garbage block holds 300 random bytes
    // from seed 7.
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("SOMETHING"), foreignXml);
    juce::MemoryBlock garbage (300);
    juce::Random (7).fillBitsRandomly (garbage.getData(), garbage.getSize());

    for (const auto* componentState : { &foreignXml, &garbage })
    {
        auto plugin = hosted::load();
        applySettings (*plugin);
        const auto block = hostStateWithComponentState (*componentState);
        plugin->setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        // The foreign data must leave every value set before the restore exactly where it was.
        expectSettings (*plugin);
    }
}

TEST (HostedState, AHostNaNIsSavedAsTheDefault)
{
    juce::MemoryBlock saved;
    float defaultValue = 0.0f;
    {
        auto plugin = hosted::load();
        applySettings (*plugin);
        auto& cutoff = hosted::parameterNamed (*plugin, "Cutoff");
        defaultValue = cutoff.getDefaultValue();
        cutoff.setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
        plugin->getStateInformation (saved);
    }

    // A new instance whose cutoff is elsewhere: the state itself must carry the default.
    auto plugin = hosted::load();
    // Cutoff is moved to 0.9 before the restore, so a default read afterwards can only have come
    // from the saved state.
    hosted::parameterNamed (*plugin, "Cutoff").setValueNotifyingHost (0.9f);
    plugin->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    const float restored = hosted::parameterNamed (*plugin, "Cutoff").getValue();
    EXPECT_TRUE (std::isfinite (restored));
    EXPECT_NEAR (restored, defaultValue, 1e-4f);

    // Every other setting came through the state.
    for (const auto& s : changedSettings)
    {
        // Cutoff is skipped here because its NaN was replaced by the default, which was checked
        // above.
        if (juce::String (s.name) != "Cutoff")
        {
            EXPECT_NEAR (hosted::parameterNamed (*plugin, s.name).getValue(), s.normalised, 1e-4f) << s.name;
        }
    }
}
