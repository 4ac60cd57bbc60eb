/*
 * Loads the built plug-in through VST3 hosting and checks what a host sees: the scanned
 * description, constant instance queries and the full parameter list. Parameters must come as 16
 * in layout order, then the bypass parameter, each with the expected name, unit label, default,
 * default text and VST3 ID. A last test checks choice and number texts at chosen normalised
 * values.
 */
#include "HostedPlugin.h"

TEST (HostedIdentity, DescriptionAsTheHostScansIt)
{
    const auto description = hosted::describe();
    EXPECT_EQ (description.name, juce::String ("Velmora Analog Filter"));
    EXPECT_EQ (description.manufacturerName, juce::String ("Velmora"));
    EXPECT_EQ (description.version, juce::String ("0.1.1"));
    EXPECT_EQ (description.category, juce::String ("Fx|Filter"));
    EXPECT_EQ (description.pluginFormatName, juce::String ("VST3"));
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST (HostedIdentity, InstanceAnswersConstantQueries)
{
    auto plugin = hosted::load();
    EXPECT_EQ (plugin->getName(), juce::String ("Velmora Analog Filter"));
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_TRUE (plugin->hasEditor());
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 2);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);

    // The tail length is queried only once the instance has been prepared at 48 kHz.
    plugin->prepareToPlay (48000.0, 512);
    EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), 2.0);
    plugin->releaseResources();
}

namespace
{
struct HostParameterRow
{
    const char* id;
    const char* name;
    const char* label;
    // Host-side value in 0..1; model's 3/17 picks index 3 of choices spaced 1/17 apart, the
    // transistor row.
    float defaultNormalised;
    // Choice parameters carry an exact text; numeric ones leave this null and use defaultNumber.
    const char* defaultText; // exact text, or nullptr where the text is a number
    // Compared with the leading number that getFloatValue reads from the default text.
    float defaultNumber;
};

const HostParameterRow expectedParameters[] = {
    { "cutoff", "Cutoff", "Hz", 0.5f, nullptr, 1000.0f },
    { "resonance", "Resonance", "", 0.2f, nullptr, 0.2f },
    { "drive", "Drive", "dB", 0.0f, nullptr, 0.0f },
    { "character", "Character", "", 0.0f, nullptr, 0.0f },
    { "mode", "Mode", "", 0.0f, "LP 24", 0.0f },
    { "model", "Model", "", 3.0f / 17.0f, "Transistor", 0.0f },
    { "quality", "Quality", "", 0.5f, "Normal", 0.0f },
    { "oversampling", "Oversampling", "", 0.0f, "Auto", 0.0f },
    { "comp", "Bass Compensation", "", 1.0f, "On", 0.0f },
    { "adaa", "ADAA (Classic LP/BP)", "", 0.0f, "Off", 0.0f },
    { "rate", "Phaser Rate", "Hz", 0.4432f, nullptr, 0.3f },
    { "depth", "Phaser Depth", "", 0.7f, nullptr, 0.7f },
    { "bdown", "Sweep Down", "", 0.0f, "Off", 0.0f },
    { "shift", "Shift", "Hz", 0.5f, nullptr, 0.0f },
    { "output", "Output", "dB", 0.5f, nullptr, 0.0f },
    { "mix", "Mix", "%", 1.0f, nullptr, 100.0f },
};
} // namespace

TEST (HostedParameters, SixteenInLayoutOrderThenBypass)
{
    auto plugin = hosted::load();
    const auto& parameters = plugin->getParameters();
    // 16 rows plus the bypass parameter appended last.
    ASSERT_EQ (parameters.size(), 17);

    for (int i = 0; i < 16; ++i)
    {
        const auto& row = expectedParameters[i];
        SCOPED_TRACE (row.id);
        auto* p = parameters[i];
        EXPECT_EQ (p->getName (100), juce::String (row.name));
        EXPECT_EQ (p->getLabel(), juce::String (row.label));
        EXPECT_NEAR (p->getDefaultValue(), row.defaultNormalised, 1e-4f);
        // Current value equals the default on a freshly loaded instance.
        EXPECT_NEAR (p->getValue(), row.defaultNormalised, 1e-4f);
        EXPECT_TRUE (p->isAutomatable());

        const auto text = p->getText (p->getDefaultValue(), 100);
        if (row.defaultText != nullptr)
            EXPECT_EQ (text, juce::String (row.defaultText));
        else
            EXPECT_NEAR (text.getFloatValue(), row.defaultNumber, 1e-3f) << text;

        // Non-legacy VST3 IDs: the string ID's hash with the top bit cleared.
        auto* hostedParameter = dynamic_cast<juce::HostedAudioProcessorParameter*> (p);
        // Every non-bypass parameter must reach the test as JUCE's hosted parameter type to expose
        // its ID.
        ASSERT_NE (hostedParameter, nullptr);
        const auto expectedId = static_cast<juce::uint32> (juce::String (row.id).hashCode()) & 0x7fffffffu;
        EXPECT_EQ (hostedParameter->getParameterID(), juce::String (expectedId));
    }

    auto* bypass = parameters[16];
    EXPECT_EQ (bypass->getName (100), juce::String ("Bypass"));
    // The bypass parameter must be the same object the instance reports as its bypass.
    EXPECT_EQ (plugin->getBypassParameter(), bypass);
    EXPECT_FLOAT_EQ (bypass->getValue(), 0.0f);
}

TEST (HostedParameters, ValueTextsFollowTheValues)
{
    auto plugin = hosted::load();
    struct Case
    {
        const char* name;
        float normalised;
        const char* text;
    };
    // Choice indices follow value × 17 for Model: 7/17 is index 7, Phaser, and 1.0 is the last,
    // Comb.
    for (const auto& c :
         { Case{ "Model", 0.0f, "Clean" }, Case{ "Model", 1.0f, "Comb" }, Case{ "Model", 7.0f / 17.0f, "Phaser" },
           Case{ "Mode", 1.0f, "Notch" }, Case{ "Quality", 1.0f, "Ultra" }, Case{ "Oversampling", 1.0f, "4x" },
           Case{ "Sweep Down", 1.0f, "On" } })
        EXPECT_EQ (hosted::parameterNamed (*plugin, c.name).getText (c.normalised, 100), juce::String (c.text))
            << c.name << " at " << c.normalised;

    struct NumberCase
    {
        const char* name;
        float normalised;
        float value;
        float tolerance;
    };
    // Tolerance grows with magnitude: 20000 Hz is allowed 0.01, smaller values 1e-3 or 1e-4.
    for (const auto& c : { NumberCase{ "Cutoff", 0.0f, 20.0f, 1e-3f }, NumberCase{ "Cutoff", 1.0f, 20000.0f, 0.01f },
                           NumberCase{ "Output", 0.0f, -24.0f, 1e-4f }, NumberCase{ "Shift", 1.0f, 2000.0f, 1e-3f },
                           NumberCase{ "Mix", 0.5f, 50.0f, 1e-4f }, NumberCase{ "Drive", 1.0f, 36.0f, 1e-4f } })
        EXPECT_NEAR (hosted::parameterNamed (*plugin, c.name).getText (c.normalised, 100).getFloatValue(), c.value,
                     c.tolerance)
            << c.name;
}
