/*
 * Tests how the oversampling index follows the model, the "oversampling" choice and the host rate,
 * and what a change of factor does to the per-channel model records and the reported latency. Some
 * cases call oversamplingIndexFor directly; the rest build a ZylAudioProcessor, set plain values
 * with setPlain, then prepare it. A change made after prepare only takes effect once a block runs,
 * so those tests push one silent block through processBlock before checking. Index 0, 1 and 2 mean
 * off, 2x and 4x, and the latency cases pair them with 0, 3 and 5 samples.
 */
#include "ProcessorHarness.h"

#include "OversamplingChoice.h"
#include "framework/FilterTypes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testutil;

namespace
{
// Turns the enum into the plain int that the case table and oversamplingIndexFor take; constexpr
// so it can fill the const array.
constexpr int model (FilterModel m)
{
    return static_cast<int> (m);
}
} // namespace

TEST (Oversampling, IndexFollowsModelChoiceAndHostRate)
{
    struct Case
    {
        int model;
        int choice;
        double rate;
        int index;
    };
    // Expected index 2 is 4x, 1 is 2x and 0 is off: 44.1 kHz on "Auto" gives 2, and 2 × 44100
    // would not reach the 88.2 kHz threshold.
    const Case cases[] = {
        // "Auto": 4x below 88.2 kHz, 2x below 176.4 kHz, then off; both thresholds inclusive.
        { model (FilterModel::transistor), 0, 44100.0, 2 },
        { model (FilterModel::transistor), 0, 48000.0, 2 },
        { model (FilterModel::transistor), 0, 88199.0, 2 },
        { model (FilterModel::transistor), 0, 88200.0, 1 },
        { model (FilterModel::transistor), 0, 96000.0, 1 },
        { model (FilterModel::svf), 0, 176399.0, 1 },
        { model (FilterModel::svf), 0, 176400.0, 0 },
        { model (FilterModel::clean), 0, 192000.0, 0 },
        { model (FilterModel::eightPole), 0, 8000.0, 2 },
        // Forced choices act on the analog models and the SVF at any rate.
        { model (FilterModel::classic), 1, 44100.0, 0 },
        { model (FilterModel::classic), 2, 44100.0, 1 },
        { model (FilterModel::classic), 3, 44100.0, 2 },
        { model (FilterModel::svf), 3, 192000.0, 2 },
        { model (FilterModel::sallenKey), 2, 384000.0, 1 },
        // Unknown choice values count as "Auto"; unknown models as analog.
        { model (FilterModel::ota), 9, 48000.0, 2 },
        { -1, 0, 48000.0, 2 },
        { 25, 3, 48000.0, 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (oversamplingIndexFor (c.model, c.choice, c.rate), c.index)
            << "model " << c.model << " choice " << c.choice << " rate " << c.rate;

    // On "Auto" at 44.1 kHz an oversampling model would get index 2, so a 0 for all four choices
    // shows that the models after eightPole, except the SVF, ignore the setting.
    for (int model = 0; model < numFilterModels; ++model)
    {
        if (model <= static_cast<int> (FilterModel::eightPole) || model == static_cast<int> (FilterModel::svf))
            continue;
        for (int choice = 0; choice < 4; ++choice)
            EXPECT_EQ (oversamplingIndexFor (model, choice, 44100.0), 0) << "model " << model;
    }
}

TEST (Oversampling, FactorChangeSetsRatesPhasesAndRingsOfEveryRecord)
{
    ZylAudioProcessor processor;
    prepare (processor, 44100.0, 256);
    auto& models = processor.models;

    // Default "Transistor" on "Auto" at 44.1 kHz: 4x.
    EXPECT_EQ (processor.getCurrentOversamplingIndex(), 2);
    // 4 × 44100 = 176400.
    EXPECT_DOUBLE_EQ (models.analogStates[0].processingRate, 176400.0);
    // Matches 1 - exp(-1 / (rate × 0.005)): at 176400 Hz that is 1 - exp(-1/882) ≈ 0.0011331, the
    // same form the 8 kHz check below gives with 40.
    EXPECT_NEAR (models.analogStates[1].smoothingCoefficient, 0.0011331444, 1e-10);
    EXPECT_DOUBLE_EQ (models.phaserStates[1].processingRate, 176400.0);
    // At 4x the flanger line holds 16384 samples, and indexMask is size - 1, so the line length
    // stays a power of two.
    EXPECT_GE (models.flangerStates[0].delayLine.capacity(), 16384u);
    EXPECT_EQ (models.flangerStates[0].delayLine.size(), 16384u);
    EXPECT_EQ (models.flangerStates[1].indexMask, 16383u);

    // Channel 0 starts at phase 0 and channel 1 a quarter cycle later, for each of the modulated
    // models checked.
    EXPECT_DOUBLE_EQ (models.phaserStates[0].startPhase, 0.0);
    EXPECT_DOUBLE_EQ (models.phaserStates[1].startPhase, juce::MathConstants<double>::halfPi);
    EXPECT_DOUBLE_EQ (models.barberpoleStates[1].startPhase, juce::MathConstants<double>::halfPi);
    EXPECT_DOUBLE_EQ (models.shifterStates[1].startPhase, juce::MathConstants<double>::halfPi);
    EXPECT_DOUBLE_EQ (models.flangerStates[1].startPhase, juce::MathConstants<double>::halfPi);
    EXPECT_DOUBLE_EQ (models.flangerStates[0].startPhase, 0.0);

    // Moving to a model that never oversamples drops to the host rate in the next block.
    setPlain (processor, "model", static_cast<float> (FilterModel::phaser));
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.getCurrentOversamplingIndex(), 0);
    EXPECT_DOUBLE_EQ (models.svfStates[0].processingRate, 44100.0);
    // At 1x the line shrinks to 4096, a quarter of 16384, while the capacity stays at 16384, so
    // going back to 4x need not reallocate.
    EXPECT_EQ (models.flangerStates[0].delayLine.size(), 4096u);
    EXPECT_EQ (models.flangerStates[0].delayLine.capacity(), 16384u);

    // The 8 kHz floor of the processing rate.
    ZylAudioProcessor slow;
    // Choice 1 is "Off", so the 3 kHz host rate would be the processing rate without the 8 kHz
    // floor.
    setPlain (slow, "oversampling", 1.0f);
    prepare (slow, 3000.0, 64);
    EXPECT_DOUBLE_EQ (slow.models.chebyIIStates[0].processingRate, 8000.0);
    // 8000 × 0.005 = 40, the same smoothing formula as at 176.4 kHz.
    EXPECT_NEAR (slow.models.chebyIIStates[0].smoothingCoefficient, 1.0 - std::exp (-1.0 / 40.0), 1e-12);
}

// After a factor change smoothed values jump straight to their targets instead of gliding, while
// other per-channel state such as the noise seed is kept.
TEST (Oversampling, FactorChangeSnapsEveryControlToItsTarget)
{
    ZylAudioProcessor processor;
    prepare (processor, 48000.0, 128);
    processor.models.phaserStates[0].cutoff.target = 321.0;
    processor.models.svfStates[0].noiseSeed = 77u;

    setPlain (processor, "oversampling", 1.0f);
    juce::AudioBuffer<float> buffer (2, 16);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    EXPECT_EQ (processor.getCurrentOversamplingIndex(), 0);
    EXPECT_DOUBLE_EQ (processor.models.phaserStates[0].cutoff.current, 321.0);
    // The seed survives the factor change unchanged.
    EXPECT_EQ (processor.models.svfStates[0].noiseSeed, 77u);
}

TEST (Oversampling, LatencyReportedPerFactor)
{
    struct Case
    {
        double rate;
        int choice;
        int model;
        int latency;
    };
    // Latency is 5 samples at 4x, 3 at 2x and 0 when off; model 7 (Phaser) gets 0 even on forced
    // 4x, and model 17 gets 0 on "Auto".
    const Case cases[] = {
        { 44100.0, 0, 3, 5 },  { 88199.0, 0, 3, 5 },  { 88200.0, 0, 3, 3 },  { 176399.0, 0, 3, 3 },
        { 176400.0, 0, 3, 0 }, { 192000.0, 0, 3, 0 }, { 48000.0, 1, 3, 0 },  { 48000.0, 2, 3, 3 },
        { 48000.0, 3, 10, 5 }, { 48000.0, 3, 7, 0 },  { 48000.0, 0, 17, 0 },
    };
    for (const auto& c : cases)
    {
        ZylAudioProcessor processor;
        setPlain (processor, "oversampling", static_cast<float> (c.choice));
        setPlain (processor, "model", static_cast<float> (c.model));
        prepare (processor, c.rate, 512);
        EXPECT_EQ (processor.getLatencySamples(), c.latency)
            << "rate " << c.rate << " choice " << c.choice << " model " << c.model;
    }
}

TEST (Oversampling, LatencyFollowsModelChangesDuringPlayback)
{
    ZylAudioProcessor processor;
    prepare (processor, 48000.0, 256);
    // The default Transistor model at 48 kHz runs at 4x, hence 5.
    EXPECT_EQ (processor.getLatencySamples(), 5);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    auto playWithModel = [&] (float model)
    {
        setPlain (processor, "model", model);
        buffer.clear();
        processor.processBlock (buffer, midi);
        // The latency is read only after flushLatencyReport, so each step sees the value for the
        // block just played.
        processor.flushLatencyReport();
        return processor.getLatencySamples();
    };
    EXPECT_EQ (playWithModel (7.0f), 0);
    EXPECT_EQ (playWithModel (10.0f), 5);
    // The new choice and the next model are both applied in the same block.
    setPlain (processor, "oversampling", 2.0f);
    EXPECT_EQ (playWithModel (0.0f), 3);
    setPlain (processor, "oversampling", 1.0f);
    EXPECT_EQ (playWithModel (0.0f), 0);
}
