/*
 * Checks how ZylAudioProcessor frames its processing. Through the harness, each test sets
 * parameters as plain values, prepares the processor, plays a signal in given block sizes, and
 * compares the output with the input or with a second processor. With mix at zero, the output must
 * be the input delayed by the reported latency. That holds whether the processor is processing,
 * bypassed, toggled or fed non-finite samples. Other tests cover long blocks, extra or missing
 * channels, empty blocks, the output gain ramp, use before preparation and NaN parameter values.
 */
#include "DelayedCopy.h"
#include "ProcessorHarness.h"
#include "framework/ModelCatalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace testutil;

namespace
{
std::vector<std::vector<float>> stereoSignal (size_t length, double rate)
{
    return { testSignal (length, rate, 1), testSignal (length, rate, 2) };
}

// Samples from .. to of every channel.
std::vector<std::vector<float>> excerpt (const std::vector<std::vector<float>>& signal, size_t from, size_t to)
{
    // The range is half-open, so excerpt (signal, 0, 1024) holds samples 0 to 1023; to must not
    // exceed any channel's length.
    std::vector<std::vector<float>> part;
    for (const auto& channel : signal)
        part.emplace_back (channel.begin() + static_cast<std::ptrdiff_t> (from),
                           channel.begin() + static_cast<std::ptrdiff_t> (to));
    return part;
}

void selectModel (ZylAudioProcessor& processor, FilterModel model)
{
    // The model is chosen by the enumerator's integer value, which is also how the NaN test below
    // walks the models by index.
    setPlain (processor, "model", static_cast<float> (model));
}

} // namespace

TEST (ProcessingFrame, MixZeroIsTheInputDelayedByTheReportedLatency)
{
    // Every oversampling choice from 0 to 3 is paired with three models. Blocks of 256, 100 and 7
    // samples mix the prepared size with smaller ones, so the delay must hold across block
    // boundaries that fall anywhere.
    for (const int choice : { 0, 1, 2, 3 })
        for (const auto model : { FilterModel::transistor, FilterModel::svf, FilterModel::phaser })
        {
            ZylAudioProcessor processor;
            setPlain (processor, "mix", 0.0f);
            setPlain (processor, "oversampling", static_cast<float> (choice));
            selectModel (processor, model);
            prepare (processor, 48000.0, 256);

            const auto input = stereoSignal (4096, 48000.0);
            const auto output = run (processor, input, { 256, 100, 7 });
            const auto label = "choice " + std::to_string (choice) + " " + modelName (model);
            // The latency is read after playing, so it is the value reported for the settings the
            // processor ended with.
            expectDelayedCopy (input, output, processor.getLatencySamples(), label.c_str());
        }
}

TEST (ProcessingFrame, BypassDelaysByTheSameLatencyAndTogglingKeepsTime)
{
    for (const int choice : { 1, 2, 3 })
    {
        ZylAudioProcessor processor;
        setPlain (processor, "mix", 0.0f);
        setPlain (processor, "oversampling", static_cast<float> (choice));
        prepare (processor, 44100.0, 128);

        // Alternate processing and bypass, as a user toggling the host's bypass would.
        const auto input = stereoSignal (2048, 44100.0);
        // The predicate gets the block index and bypasses blocks 1, 4, 7 and so on. The whole
        // output must still be one continuous delayed copy, so the bypass path must delay by the
        // same latency and hand over without a gap or a repeat.
        const auto output = run (processor, input, { 128, 200 }, {}, [] (int block) { return block % 3 == 1; });
        expectDelayedCopy (input, output, processor.getLatencySamples(),
                           ("bypass toggling, choice " + std::to_string (choice)).c_str());
    }
}

TEST (ProcessingFrame, LongBlocksAreSlicedLikePreparedSizeBlocks)
{
    for (const auto model : { FilterModel::transistor, FilterModel::clean, FilterModel::svf, FilterModel::phaser,
                              FilterModel::shifter, FilterModel::flanger })
    {
        // Two processors get identical settings, with a non-zero mix so the filtered path is
        // heard.
        ZylAudioProcessor whole, pieces;
        for (auto* p : { &whole, &pieces })
        {
            selectModel (*p, model);
            setPlain (*p, "mix", 70.0f);
            prepare (*p, 48000.0, 256);
        }
        const auto input = stereoSignal (3000, 48000.0);
        // One run hands over a 1000-sample block, longer than the prepared 256. The other hands
        // over 256 + 256 + 256 + 232 = 1000 samples in prepared-size pieces. The outputs must
        // match bit for bit across the 3000 samples.
        const auto a = run (whole, input, { 1000 });
        const auto b = run (pieces, input, { 256, 256, 256, 232 });
        for (size_t ch = 0; ch < 2; ++ch)
            for (size_t i = 0; i < a[ch].size(); ++i)
                ASSERT_EQ (a[ch][i], b[ch][i]) << modelName (model) << " channel " << ch << " sample " << i;
    }
}

TEST (ProcessingFrame, ChannelsBeyondTheLayoutAreClearedAndSilenceStaysSilent)
{
    juce::MidiBuffer midi;
    {
        // Four buffer channels on a stereo layout.
        ZylAudioProcessor processor;
        // Channels 2 and 3 lie beyond the stereo layout and must come back all zeros even though
        // they held 0.5.
        prepare (processor, 48000.0, 64);
        juce::AudioBuffer<float> buffer (4, 64);
        for (int ch = 0; ch < 4; ++ch)
            for (int i = 0; i < 64; ++i)
                buffer.setSample (ch, i, 0.5f);
        processor.processBlock (buffer, midi);
        EXPECT_EQ (buffer.getMagnitude (2, 0, 64), 0.0f);
        EXPECT_EQ (buffer.getMagnitude (3, 0, 64), 0.0f);
    }
    {
        // A mono layout handed a two-channel buffer: only channel 0 is filtered.
        ZylAudioProcessor processor;
        setPlain (processor, "mix", 0.0f);
        setPlain (processor, "oversampling", 1.0f);
        // The trailing 1 prepares a mono layout. Channel 1's 0.75 must be cleared, while channel 0
        // at mix zero is checked at its last sample, so the constant 0.25 reads back there clear
        // of any start-up delay.
        prepare (processor, 48000.0, 64, 1);
        juce::AudioBuffer<float> buffer (2, 64);
        for (int i = 0; i < 64; ++i)
        {
            buffer.setSample (0, i, 0.25f);
            buffer.setSample (1, i, 0.75f);
        }
        processor.processBlock (buffer, midi);
        EXPECT_EQ (buffer.getMagnitude (1, 0, 64), 0.0f);
        EXPECT_EQ (buffer.getSample (0, 63), 0.25f);
    }
}

// A block without channels ends the call before anything happens; one without samples writes the
// selected model's targets and follows the oversampling choice, and does nothing else. Either way
// the blocks after it come out exactly as from a processor that never saw it.
TEST (ProcessingFrame, BlocksWithoutChannelsOrSamplesChangeOnlyWhatTheyMay)
{
    struct Case
    {
        const char* name;
        int channels, samples;
        bool writesTargetsAndFollowsTheChoice;
    };
    const Case cases[] = { { "no channels", 0, 64, false }, { "no samples", 2, 0, true } };

    constexpr double rate = 48000.0;
    const auto input = stereoSignal (2048, rate);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Both processors play samples 0 to 1023 in 64-sample blocks and then receive the same
        // changes, so they differ only in the odd block that follows.
        ZylAudioProcessor odd, reference;
        for (auto* p : { &odd, &reference })
        {
            selectModel (*p, FilterModel::transistor);
            setPlain (*p, "oversampling", 1.0f); // "Off"
            prepare (*p, rate, 64);
            run (*p, excerpt (input, 0, 1024), { 64 });

            // A new cutoff, output gain and factor ("4x") arrive together.
            setPlain (*p, "cutoff", 300.0f);
            setPlain (*p, "output", -6.0f);
            setPlain (*p, "oversampling", 3.0f);
        }
        // Oversampling was off while the first half played, so before the odd block the index and
        // the latency are still 0, with the 4x choice pending.
        ASSERT_EQ (odd.getCurrentOversamplingIndex(), 0);
        ASSERT_EQ (odd.getLatencySamples(), 0);

        const auto& ladders = odd.models.analogStates;
        const double oldTargets[] = { ladders[0].cutoff.target, ladders[1].cutoff.target };
        const double oldCurrents[] = { ladders[0].cutoff.current, ladders[1].cutoff.current };
        const auto newCutoff = static_cast<double> (plain (odd, "cutoff"));
        // The new cutoff must differ from the old target, or the checks below could not tell
        // whether a target was written.
        ASSERT_NE (oldTargets[0], newCutoff);

        juce::AudioBuffer<float> buffer (c.channels, c.samples);
        juce::MidiBuffer midi;
        odd.processBlock (buffer, midi);
        odd.flushLatencyReport();

        if (c.writesTargetsAndFollowsTheChoice)
        {
            // The factor changed, so every record was reset with its controls snapped to their
            // old targets before the new ones were written.
            EXPECT_EQ (odd.getCurrentOversamplingIndex(), 2);
            // Choice 3 lands on oversampling index 2 with a reported latency of 5 samples.
            EXPECT_EQ (odd.getLatencySamples(), 5);
            for (size_t ch = 0; ch < 2; ++ch)
            {
                EXPECT_EQ (ladders[ch].cutoff.target, newCutoff) << "channel " << ch;
                EXPECT_EQ (ladders[ch].cutoff.current, oldTargets[ch]) << "channel " << ch;
            }
        }
        else
        {
            EXPECT_EQ (odd.getCurrentOversamplingIndex(), 0);
            EXPECT_EQ (odd.getLatencySamples(), 0);
            for (size_t ch = 0; ch < 2; ++ch)
            {
                EXPECT_EQ (ladders[ch].cutoff.target, oldTargets[ch]) << "channel " << ch;
                EXPECT_EQ (ladders[ch].cutoff.current, oldCurrents[ch]) << "channel " << ch;
            }
        }

        // The output gain and everything else carry on as if the block had never come.
        const auto rest = excerpt (input, 1024, input[0].size());
        // Both processors play samples 1024 to 2047 and must agree bit for bit. The odd block
        // therefore may not have advanced anything, such as the pending output gain ramp, that the
        // reference still has to run.
        const auto a = run (odd, rest, { 64 });
        const auto b = run (reference, rest, { 64 });
        for (size_t ch = 0; ch < 2; ++ch)
            for (size_t i = 0; i < a[ch].size(); ++i)
                ASSERT_EQ (a[ch][i], b[ch][i]) << "channel " << ch << " sample " << i;
    }
}

TEST (ProcessingFrame, OutputGainRampsLinearlyOverTheBlock)
{
    ZylAudioProcessor processor;
    setPlain (processor, "mix", 0.0f);
    setPlain (processor, "oversampling", 1.0f);
    prepare (processor, 48000.0, 64);
    juce::MidiBuffer midi;

    // Each call plays a fresh buffer of ones on both channels, so every output sample reads the
    // gain applied to it.
    auto playOnes = [&] (int samples)
    {
        juce::AudioBuffer<float> buffer (2, samples);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < samples; ++i)
                buffer.setSample (ch, i, 1.0f);
        processor.processBlock (buffer, midi);
        return buffer;
    };

    // 0 dB to a gain of one half over four samples: 1, 0.875, 0.75, 0.625; the next block at 0.5.
    setPlain (processor, "output", 20.0f * std::log10 (0.5f));
    // 20 log10 (0.5) is about -6.02 dB. Starting at gain 1, the ramp steps by (0.5 - 1) / 4 =
    // -0.125 per sample and reaches 0.5 only with the next block.
    const auto ramp = playOnes (4);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (ramp.getSample (ch, i), 1.0f - 0.125f * static_cast<float> (i), 2e-6f) << ch << " " << i;
    EXPECT_NEAR (playOnes (4).getSample (0, 0), 0.5f, 2e-6f);

    // An empty block keeps the last gain; the change is ramped over the next real block.
    setPlain (processor, "output", 0.0f);
    playOnes (0);
    // Over two samples the gain goes from 0.5 toward 1 in steps of (1 - 0.5) / 2 = 0.25, giving
    // 0.5 and then 0.75.
    const auto after = playOnes (2);
    EXPECT_NEAR (after.getSample (0, 0), 0.5f, 2e-6f);
    EXPECT_NEAR (after.getSample (0, 1), 0.75f, 2e-6f);

    // Steady extremes.
    for (const auto& [db, gain] : { std::pair{ 24.0f, 15.848933f }, std::pair{ -24.0f, 0.0630957f } })
    {
        setPlain (processor, "output", db);
        // The first eight-sample block carries the ramp and the second is steady at 10^(dB/20):
        // 15.848933 for +24 dB and 0.0630957 for -24 dB, checked to a relative 1e-6.
        playOnes (8);
        const auto steady = playOnes (8);
        EXPECT_NEAR (steady.getSample (1, 5), gain, gain * 1e-6f) << db;
    }
}

TEST (ProcessingFrame, PrimedOutputGainMeansNoRampAfterPreparation)
{
    ZylAudioProcessor processor;
    setPlain (processor, "mix", 0.0f);
    setPlain (processor, "oversampling", 1.0f);
    setPlain (processor, "output", -24.0f);
    // Output is set to -24 dB before prepare, so preparation must prime the gain at its target.
    // The first and the last of eight samples on channel 0 both read 0.0630957 rather than ramping
    // down from 1.
    prepare (processor, 48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 8);
    for (int i = 0; i < 8; ++i)
        buffer.setSample (0, i, 1.0f);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_NEAR (buffer.getSample (0, 0), 0.0630957f, 1e-6f);
    EXPECT_NEAR (buffer.getSample (0, 7), 0.0630957f, 1e-6f);
}

TEST (ProcessingFrame, ProcessingBeforePreparationLeavesTheBufferAlone)
{
    ZylAudioProcessor processor;
    juce::AudioBuffer<float> buffer (2, 32);
    for (int i = 0; i < 32; ++i)
        buffer.setSample (0, i, 0.1f * static_cast<float> (i));
    juce::MidiBuffer midi;
    // Neither call follows a prepare; the values 0, 0.1, ..., 3.1 on channel 0 must read back
    // exactly after both.
    processor.processBlock (buffer, midi);
    processor.processBlockBypassed (buffer, midi);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (buffer.getSample (0, i), 0.1f * static_cast<float> (i));
}

TEST (ProcessingFrame, NonFiniteInputNeverPoisonsTheOutput)
{
    for (const int choice : { 1, 3 })
    {
        ZylAudioProcessor processor;
        setPlain (processor, "mix", 0.0f);
        setPlain (processor, "oversampling", static_cast<float> (choice));
        prepare (processor, 48000.0, 128);
        const int latency = processor.getLatencySamples();

        // Left gets NaN at samples 100, 700 and 701, and right gets +inf there except -inf at 700.
        // The expected output is the signal with those six samples zeroed, delayed by the latency
        // read after preparation.
        auto input = stereoSignal (2048, 48000.0);
        auto cleaned = input;
        for (const size_t at : { size_t{ 100 }, size_t{ 700 }, size_t{ 701 } })
        {
            input[0][at] = std::numeric_limits<float>::quiet_NaN();
            input[1][at] = at == 700 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
            cleaned[0][at] = cleaned[1][at] = 0.0f;
        }
        const auto output = run (processor, input, { 128 });
        expectDelayedCopy (cleaned, output, latency, "non-finite input");

        // The same with the non-finite samples arriving while bypassed.
        ZylAudioProcessor bypassing;
        setPlain (bypassing, "mix", 0.0f);
        setPlain (bypassing, "oversampling", static_cast<float> (choice));
        prepare (bypassing, 48000.0, 128);
        // With 128-sample blocks, block 0 spans samples 0 to 127 and holds sample 100. Block 5
        // spans 640 to 767 and holds 700 and 701, so every non-finite sample arrives while
        // bypassed.
        const auto mixed = run (bypassing, input, { 128 }, {}, [] (int block) { return block == 0 || block == 5; });
        expectDelayedCopy (cleaned, mixed, latency, "non-finite input while bypassed");
    }
}

TEST (ProcessingFrame, NonFiniteParameterValuesNeverStickInTheModels)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // For every model from clean through comb by index, NaN is stored straight into each listed
    // parameter's raw atomic, past any range.
    for (int index = static_cast<int> (FilterModel::clean); index <= static_cast<int> (FilterModel::comb); ++index)
    {
        const auto model = static_cast<FilterModel> (index);
        ZylAudioProcessor processor;
        selectModel (processor, model);
        prepare (processor, 48000.0, 128);
        for (const char* id : { "cutoff", "resonance", "drive", "character", "rate", "depth", "shift", "output", "mix",
                                "mode", "quality", "oversampling" })
            processor.apvts.getRawParameterValue (id)->store (nan);

        // Every sample must be finite and the left channel must carry some energy, so a model that
        // goes silent to keep NaN out still fails.
        const auto output = run (processor, stereoSignal (4096, 48000.0), { 128 });
        for (const auto& channel : output)
            for (const float sample : channel)
                ASSERT_TRUE (std::isfinite (sample)) << modelName (model);
        double energy = 0.0;
        for (const float sample : output[0])
            energy += static_cast<double> (sample) * sample;
        EXPECT_GT (energy, 0.0) << modelName (model) << " fell silent";
    }
}
