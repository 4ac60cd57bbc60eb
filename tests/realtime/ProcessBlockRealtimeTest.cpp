/*
 * Checks that the processor's audio path neither allocates heap memory nor locks a mutex once
 * prepared, by wrapping processBlock calls in a realtime::Probe that counts both on the calling
 * thread. One test holds a model and changes parameters every block. The other switches model and
 * oversampling choice before every block. Parameter writes, message pumping and latency flushing
 * all happen outside the probe, so only the processing calls themselves are measured.
 */
#include "MessagePump.h"
#include "ProcessorHarness.h"
#include "RealtimeProbe.h"
#include "framework/ModelCatalogue.h"

#include <gtest/gtest.h>

using namespace testutil;

namespace
{
// Fixed seed 3 makes every call return the same block, with samples in [-0.5, 0.5) on each
// channel.
juce::AudioBuffer<float> noiseBlock (int channels, int samples)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    juce::Random random (3);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);
    return buffer;
}
} // namespace

TEST (RealtimeSafety, SteadyProcessingNeitherAllocatesNorLocks)
{
    for (int model = 0; model < numFilterModels; ++model)
    {
        // A fresh processor per model, so one model's state cannot hide another's first-block
        // work.
        ZylAudioProcessor processor;
        setPlain (processor, "model", static_cast<float> (model));
        setPlain (processor, "quality", 2.0f);
        prepare (processor, 48000.0, 256);
        auto buffer = noiseBlock (2, 256);
        juce::MidiBuffer midi;
        // One unprobed block first, so any work done on the first block after prepare is not
        // counted.
        processor.processBlock (buffer, midi);

        // Parameters move every block, as under automation; blocks are longer than prepared.
        for (int block = 0; block < 20; ++block)
        {
            // Over the 20 blocks, cutoff runs 100 to 9600 Hz, resonance 0 to 0.95, mix 50 to 69
            // and output 0 to -19, each written before the probe opens.
            setPlain (processor, "cutoff", 100.0f + 500.0f * static_cast<float> (block));
            setPlain (processor, "resonance", 0.05f * static_cast<float> (block));
            setPlain (processor, "mix", 50.0f + static_cast<float> (block));
            setPlain (processor, "output", -static_cast<float> (block));
            // 700 samples against a prepared size of 256, so the processor must cope with
            // oversized blocks without growing buffers.
            auto longBlock = noiseBlock (2, 700);

            // Scoped to this iteration; counts start from the readings taken here.
            const realtime::Probe probe;
            processor.processBlock (longBlock, midi);
            // The bypassed path is held to the same rule, using the 256-sample block.
            processor.processBlockBypassed (buffer, midi);
            ASSERT_EQ (probe.allocations(), 0u) << "model " << model << " block " << block;
            ASSERT_EQ (probe.locks(), 0u) << "model " << model << " block " << block;
        }
    }
}

TEST (RealtimeSafety, SwitchingModelsAndOversamplingEveryBlockNeverAllocates)
{
    ZylAudioProcessor processor;
    prepare (processor, 44100.0, 512);
    juce::MidiBuffer midi;

    // Counts blocks whose processing moved the oversampling index, proving the switches really
    // happened inside probed blocks.
    size_t factorChanges = 0;
    for (int model = 0; model < numFilterModels; ++model)
        for (int choice = 0; choice < 4; ++choice)
        {
            setPlain (processor, "model", static_cast<float> (model));
            setPlain (processor, "oversampling", static_cast<float> (choice));
            auto buffer = noiseBlock (2, 512);
            const int indexBefore = processor.getCurrentOversamplingIndex();
            {
                const realtime::Probe probe;
                processor.processBlock (buffer, midi);
                ASSERT_EQ (probe.allocations(), 0u) << "model " << model << " choice " << choice;
                ASSERT_EQ (probe.locks(), 0u) << "model " << model << " choice " << choice;
            }
            if (processor.getCurrentOversamplingIndex() != indexBefore)
                ++factorChanges;
            // The message thread runs between blocks, as in a host.
            pumpMessages();
            processor.flushLatencyReport();
        }

    // Of numFilterModels × 4 iterations, more than ten must have changed factor.
    EXPECT_GT (factorChanges, 10u);
    EXPECT_EQ (processor.getLatencySamples(), 0); // "Comb" on "4x" ends the run
}
