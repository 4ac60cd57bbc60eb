/*
 * Helpers that drive a ZylAudioProcessor the way a host would. They set the bus layout, report the
 * rate and block size, prepare, and flush the latency report. Then a multi-channel signal is fed
 * through in blocks whose sizes cycle through a list. A per-block callback can change parameters,
 * and another can route chosen blocks through the bypassed path. Output is gathered into vectors
 * shaped like the input.
 */
#pragma once

#include "ProcessorTestUtils.h"

#include <functional>
#include <vector>

// Drives a ZylAudioProcessor directly with host-like preparation and blocks.
namespace testutil
{
inline void setLayout (ZylAudioProcessor& processor, int channels)
{
    // Any channel count other than 1 gets stereo.
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    processor.setBusesLayout (layout);
}

inline void prepare (ZylAudioProcessor& processor, double rate, int blockSize, int channels = 2)
{
    setLayout (processor, channels);
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    // Runs after the layout and the rate details are set, so preparation sees the final bus and
    // rate.
    processor.prepareToPlay (rate, blockSize);
    // Any latency change from preparation is reported here, before the test reads it.
    processor.flushLatencyReport();
}

// A deterministic test signal: a few sines plus a little noise, well inside full scale.
inline std::vector<float> testSignal (size_t length, double rate, uint32_t seed = 1)
{
    std::vector<float> signal (length);
    juce::Random random (static_cast<juce::int64> (seed));
    for (size_t i = 0; i < length; ++i)
    {
        const double t = static_cast<double> (i) / rate;
        // The peak stays at or below 0.3 + 0.2 + 0.05 = 0.55.
        signal[i] = static_cast<float> (0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t) +
                                        0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 3100.0 * t) +
                                        0.05 * (random.nextDouble() * 2.0 - 1.0));
    }
    return signal;
}

// Runs a whole multi-channel signal through the processor in blocks of the given sizes (cycled).
inline std::vector<std::vector<float>> run (ZylAudioProcessor& processor, const std::vector<std::vector<float>>& input,
                                            const std::vector<int>& blockSizes,
                                            const std::function<void (int blockIndex)>& beforeBlock = {},
                                            const std::function<bool (int blockIndex)>& bypassBlock = {})
{
    const auto channels = static_cast<int> (input.size());
    // Every channel is taken to be as long as channel 0, and input must hold at least one channel.
    const auto length = static_cast<int> (input[0].size());
    std::vector<std::vector<float>> output (input.size(), std::vector<float> (input[0].size()));
    juce::MidiBuffer midi;

    int position = 0;
    for (int block = 0; position < length; ++block)
    {
        // Sizes cycle and the last block is cut to what remains. For example, sizes {100, 37} over
        // 250 samples give 100, 37, 100 and 13.
        const int size = juce::jmin (blockSizes[static_cast<size_t> (block) % blockSizes.size()], length - position);
        // Runs before the block is copied and processed, so parameter changes apply to this block.
        if (beforeBlock)
            beforeBlock (block);

        juce::AudioBuffer<float> buffer (channels, size);
        for (int ch = 0; ch < channels; ++ch)
            buffer.copyFrom (ch, 0, input[static_cast<size_t> (ch)].data() + position, size);

        // With no bypassBlock callback, every block goes through processBlock.
        if (bypassBlock && bypassBlock (block))
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);

        for (int ch = 0; ch < channels; ++ch)
            std::copy (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + size,
                       output[static_cast<size_t> (ch)].begin() + position);
        position += size;
    }
    return output;
}
} // namespace testutil
