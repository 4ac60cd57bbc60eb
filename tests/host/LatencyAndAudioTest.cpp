/*
 * Hosts the built plug-in to check the latency it reports for each oversampling choice and model,
 * and that mix at zero and bypass both give back the input shifted by exactly that latency. Each
 * test loads an instance, sets parameters through setChoice, prepares it and then plays audio
 * through play before asking for latency, because the changes take effect only once a block has
 * been processed. settledLatency then pumps messages until the reported value matches or its
 * attempts run out. All signals come from stereoTestSignal with a fixed seed, so every run feeds
 * the same samples.
 */
#include "DelayedCopy.h"
#include "HostedPlugin.h"

#include <cmath>

using testutil::expectDelayedCopy;

namespace
{
using Signal = std::vector<std::vector<float>>;

// Left is a 330 Hz sine and right a 440 Hz sine at the given rate, both at amplitude 0.4, plus
// noise in ±0.05 from seed 11, so equal arguments always give equal samples.
Signal stereoTestSignal (int length, double rate)
{
    Signal signal (2, std::vector<float> (static_cast<size_t> (length)));
    juce::Random random (11);
    for (size_t ch = 0; ch < 2; ++ch)
        for (size_t i = 0; i < signal[ch].size(); ++i)
            signal[ch][i] = static_cast<float> (
                0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * (330.0 + 110.0 * static_cast<double> (ch)) *
                                static_cast<double> (i) / rate) +
                0.1 * (random.nextDouble() - 0.5));
    return signal;
}

// Plays a signal through the hosted plug-in in blocks, as a host's audio callback would.
Signal play (juce::AudioPluginInstance& plugin, const Signal& input, int blockSize)
{
    // Output takes the input's shape, but only channels 0 and 1 are filled, so the input needs at
    // least two non-empty channels.
    Signal output (input.size(), std::vector<float> (input[0].size()));
    juce::MidiBuffer midi;
    const auto length = static_cast<int> (input[0].size());
    for (int start = 0; start < length; start += blockSize)
    {
        // The last block may be short: a length of 1000 with blocks of 512 plays 512 samples and
        // then 488.
        const int size = juce::jmin (blockSize, length - start);
        // A new buffer for each block, sized to that block, so a short final block is never
        // padded.
        juce::AudioBuffer<float> buffer (2, size);
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, input[static_cast<size_t> (ch)].data() + start, size);
        // Processing is in place; after this call the buffer holds the plug-in's output for the
        // block.
        plugin.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            std::copy (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + size,
                       output[static_cast<size_t> (ch)].begin() + start);
    }
    return output;
}

// The plug-in reports latency from its own message thread; give it time to arrive.
int settledLatency (juce::AudioPluginInstance& plugin, int expected)
{
    // At most 150 rounds of pumping; the final reading is returned even on a mismatch, so the
    // caller's EXPECT_EQ shows the actual value.
    for (int attempt = 0; attempt < 150 && plugin.getLatencySamples() != expected; ++attempt)
        hosted::pumpMessages (20);
    return plugin.getLatencySamples();
}

void setChoice (juce::AudioPluginInstance& plugin, const char* name, int index, int numChoices)
{
    // Spreads the choice indices evenly over 0..1: index 2 of 4 choices becomes 2/3. numChoices
    // must be at least 2.
    hosted::parameterNamed (plugin, name)
        .setValueNotifyingHost (static_cast<float> (index) / static_cast<float> (numChoices - 1));
}

} // namespace

TEST (HostedLatency, ReportedPerOversamplingChoiceAroundTheRateThresholds)
{
    struct Case
    {
        double rate;
        int choice;
        int latency;
    };
    // Choice 0 reports 5 below 88200 Hz, 3 from 88200 Hz up to 176399 Hz, and 0 from 176400 Hz;
    // choices 1, 2 and 3 report 0, 3 and 5 at any rate. The odd rates sit one hertz below each
    // threshold.
    const Case cases[] = {
        { 44100.0, 0, 5 },  { 88199.0, 0, 5 },  { 88200.0, 0, 3 },  { 176399.0, 0, 3 },
        { 176400.0, 0, 0 }, { 192000.0, 0, 0 }, { 192000.0, 1, 0 }, { 44100.0, 1, 0 },
        { 44100.0, 2, 3 },  { 192000.0, 2, 3 }, { 88200.0, 3, 5 },  { 48000.0, 3, 5 },
    };
    for (const auto& c : cases)
    {
        auto plugin = hosted::load (c.rate, 256);
        setChoice (*plugin, "Oversampling", c.choice, 4);
        plugin->prepareToPlay (c.rate, 256);
        // One block is played so that the oversampling change reaches the processor before latency
        // is polled.
        play (*plugin, stereoTestSignal (256, c.rate), 256);
        EXPECT_EQ (settledLatency (*plugin, c.latency), c.latency) << "rate " << c.rate << " choice " << c.choice;
        plugin->releaseResources();
    }
}

TEST (HostedLatency, FollowsTheModelBetweenOversampledAndPlainFamilies)
{
    auto plugin = hosted::load (48000.0, 512);
    plugin->prepareToPlay (48000.0, 512);
    // Defaults at 48 kHz report 5 samples, the same as choice 0 below 88200 Hz.
    EXPECT_EQ (settledLatency (*plugin, 5), 5);

    struct Step
    {
        int model;
        int latency;
    };
    // Model indices map onto 18 choices, so model 7 becomes 7/17. The steps alternate between 0
    // and 5, so each step has to change the reported latency.
    for (const auto& step : { Step{ 7, 0 }, Step{ 10, 5 }, Step{ 17, 0 }, Step{ 0, 5 } })
    {
        setChoice (*plugin, "Model", step.model, 18);
        play (*plugin, stereoTestSignal (512, 48000.0), 512);
        EXPECT_EQ (settledLatency (*plugin, step.latency), step.latency) << "model " << step.model;
    }
    plugin->releaseResources();
}

TEST (HostedAudio, MixZeroAndBypassAreTheInputDelayedByTheReportedLatency)
{
    for (const int choice : { 1, 2, 3 })
    {
        auto plugin = hosted::load (48000.0, 512);
        setChoice (*plugin, "Oversampling", choice, 4);
        hosted::parameterNamed (*plugin, "Mix").setValueNotifyingHost (0.0f);
        plugin->prepareToPlay (48000.0, 512);
        play (*plugin, Signal (2, std::vector<float> (512)), 512); // delivers the parameter changes
        // The preparation is repeated after the silent block, so the measured signal starts from a
        // freshly prepared instance with the new settings already in place.
        plugin->releaseResources();
        plugin->prepareToPlay (48000.0, 512);

        const int latency = settledLatency (*plugin, choice == 1 ? 0 : (choice == 2 ? 3 : 5));
        // 8192 samples make exactly 16 blocks of 512.
        const auto input = stereoTestSignal (8192, 48000.0);
        expectDelayedCopy (input, play (*plugin, input, 512), latency, "mix 0, choice " + std::to_string (choice));

        // Mix stays at zero while bypass is switched on, and the same latency is expected, so
        // bypass has to keep the delay.
        plugin->getBypassParameter()->setValueNotifyingHost (1.0f);
        plugin->releaseResources();
        plugin->prepareToPlay (48000.0, 512);
        expectDelayedCopy (input, play (*plugin, input, 512), latency, "bypass, choice " + std::to_string (choice));
        plugin->releaseResources();
    }
}
