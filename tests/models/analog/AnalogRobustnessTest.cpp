// The analog record under abuse: non-finite and huge inputs, model changes mid-stream, cutoff
// sweeps at audio rate, the range of processing rates, out-of-range selectors, and the input
// stage (character, cutoff scaling and clamp, resonance cap).

#include "AnalogTestRecords.h"

#include "AllocationCounter.h"
#include "RecoveryChecks.h"
#include "SignalMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace analog_test;

namespace
{
struct CoreRow
{
    FilterModel model;
    bool adaa;
};

// Every core and both Classic paths.
std::vector<CoreRow> everyCore()
{
    std::vector<CoreRow> cores;
    for (const FilterModel model : analogModels())
    {
        cores.push_back ({ model, false });
        if (model == FilterModel::classic)
            cores.push_back ({ model, true });
    }
    return cores;
}

std::string describe (const CoreRow& core, int32_t mode, int32_t quality)
{
    return std::string (modelName (core.model)) + (core.adaa ? " adaa" : "") + " mode " + std::to_string (mode) +
           " quality " + std::to_string (quality);
}

LadderSetup loudSetup (const CoreRow& core, int32_t mode, int32_t quality)
{
    LadderSetup setup;
    setup.model = core.model;
    setup.adaa = core.adaa;
    setup.mode = mode;
    setup.quality = quality;
    setup.rate = 96000.0;
    setup.cutoffHz = 800.0;
    setup.k = 0.95 * maxResonanceForModel (index (core.model));
    setup.bassCompensation = true;
    setup.drive = core.model == FilterModel::clean ? 1.0 : 4.0;
    setup.character = core.model == FilterModel::clean ? 0.0 : 0.3;
    return setup;
}
} // namespace

TEST (AnalogLadderGuard, NotANumberSilencesOneSampleAndRestartsFromRest)
{
    const auto signal = musicalSignal (96000.0, 0.8, 600);
    for (const auto& core : everyCore())
        for (const int32_t mode : { 0, 4, 6 })
            for (const int32_t quality : { 0, 1, 2 })
            {
                const auto setup = loudSetup (core, mode, quality);
                auto r = makeLadder (setup);
                for (size_t i = 0; i < 300; ++i)
                    r.process (signal[i]);
                auto controls = r;
                controls.cutoff.step (r.smoothingCoefficient);
                controls.resonance.step (r.smoothingCoefficient);

                ASSERT_EQ (r.process (std::numeric_limits<double>::quiet_NaN()), 0.0) << describe (core, mode, quality);
                EXPECT_TRUE (allZero (memoryOf (r))) << describe (core, mode, quality);
                EXPECT_EQ (r.cutoff.current, controls.cutoff.current) << describe (core, mode, quality);
                EXPECT_EQ (r.resonance.current, controls.resonance.current) << describe (core, mode, quality);

                // From here on it is a record at rest with the same controls and noise position.
                auto fresh = makeLadder (setup);
                fresh.cutoff = r.cutoff;
                fresh.resonance = r.resonance;
                fresh.driveGain = r.driveGain;
                fresh.character = r.character;
                fresh.noiseSeed = r.noiseSeed;
                for (size_t i = 300; i < signal.size(); ++i)
                    ASSERT_EQ (r.process (signal[i]), fresh.process (signal[i]))
                        << describe (core, mode, quality) << " sample " << i;
            }
}

TEST (AnalogLadderGuard, InfiniteInputNeverReachesTheOutput)
{
    // The tanh-input cores saturate an infinite input (tanh(inf) = 1) instead of resetting;
    // the others reset. Either way every output stays finite and the record carries on.
    const auto signal = musicalSignal (96000.0, 0.8, 1200);
    for (const auto& core : everyCore())
        for (const int32_t mode : { 0, 4, 6 })
            for (const int32_t quality : { 0, 1, 2 })
                for (const double infinity :
                     { std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() })
                    for (const double character : { 0.0, 0.3 })
                    {
                        // (With the character stage on, inf - inf inside it already makes a NaN.)
                        auto setup = loudSetup (core, mode, quality);
                        setup.character = character;
                        auto r = makeLadder (setup);
                        for (size_t i = 0; i < signal.size(); ++i)
                        {
                            const double out = r.process (i == 300 || i == 301 ? infinity : signal[i]);
                            ASSERT_TRUE (std::isfinite (out)) << describe (core, mode, quality) << " sample " << i;
                            ASSERT_LT (std::abs (out), 1e3) << describe (core, mode, quality) << " sample " << i;
                        }
                        EXPECT_GT (measure::rms (run (r, signal)), 1e-3) << describe (core, mode, quality);
                    }
}

TEST (AnalogLadderRobustness, HugeInputStaysFiniteAndBounded)
{
    const double amplitude = 1e6;
    const auto signal = musicalSignal (96000.0, amplitude, 20000);
    for (const auto& core : everyCore())
        for (const int32_t mode : { 0, 4 })
            for (const int32_t quality : { 0, 1, 2 })
            {
                auto setup = loudSetup (core, mode, quality);
                setup.drive = 1.0;
                auto r = makeLadder (setup);
                const auto out = run (r, signal);
                for (size_t i = 0; i < out.size(); ++i)
                    ASSERT_TRUE (std::isfinite (out[i])) << describe (core, mode, quality) << " sample " << i;
                // Linear at DC or not, no core makes more than the compensated input.
                EXPECT_LT (measure::peakAbs (out), 4.0 * (1.0 + setup.k) * measure::peakAbs (signal))
                    << describe (core, mode, quality);
                // With tanh at the ladder input the low-pass is bounded whatever comes in.
                const bool saturatedInput = core.model == FilterModel::classic || core.model == FilterModel::diode ||
                                            core.model == FilterModel::eightPole;
                if (saturatedInput && mode == 0)
                {
                    EXPECT_LT (measure::peakAbs (out), 4.0) << describe (core, mode, quality);
                }
            }
}

TEST (AnalogLadderRobustness, SwitchingCoresMidStreamNeverBlowsUp)
{
    const auto signal = musicalSignal (192000.0, 1.0, 192000);
    for (const int32_t quality : { 0, 1, 2 })
        for (const bool adaaOn : { false, true })
        {
            LadderSetup setup;
            setup.rate = 192000.0;
            setup.quality = quality;
            setup.adaa = adaaOn;
            setup.bassCompensation = true;
            setup.drive = 3.0;
            setup.character = 0.2;
            auto r = makeLadder (setup);
            const FilterModel order[] = { FilterModel::diode, FilterModel::classic,   FilterModel::eightPole,
                                          FilterModel::ota,   FilterModel::sallenKey, FilterModel::transistor,
                                          FilterModel::clean, FilterModel::diode,     FilterModel::clean };
            for (size_t i = 0; i < signal.size(); ++i)
            {
                if (i % 3000 == 0)
                {
                    const int32_t model = index (order[(i / 3000) % 9]);
                    r.model = model;
                    r.mode = static_cast<int32_t> ((i / 3000) % 7);
                    r.resonance.target = maxResonanceForModel (model);
                    r.cutoff.target = 200.0 + static_cast<double> ((i / 3000) % 5) * 2000.0;
                }
                const double out = r.process (signal[i]);
                ASSERT_TRUE (std::isfinite (out)) << "quality " << quality << " sample " << i;
                ASSERT_LT (std::abs (out), 1e3) << "quality " << quality << " model " << r.model << " sample " << i;
            }
        }
}

TEST (AnalogLadderRobustness, ResonanceCapActsOnTheFirstSampleAfterAModelChange)
{
    // From "Diode" at k = 19 to "Classic": the smoothed k glides down from 19, the core sees 4.6.
    // At the g = 1 fixture from rest, draft gives y4 = tanh(x / (1 + k / 16)) / 16.
    auto r = makeLadder (unitGainFixture (FilterModel::classic, 19.0, index (SolverQuality::draft)));
    r.resonance.target = 0.46;
    const double x = 2.0 + upcomingNoise (r, 1)[0];
    EXPECT_NEAR (r.process (2.0), std::tanh (x / (1.0 + 4.6 / 16.0)) / 16.0, 1e-15);
    EXPECT_GT (r.resonance.current, 18.0);
}

TEST (AnalogLadderRobustness, AudioRateCutoffSweepsAtFullResonance)
{
    const double rate = 96000.0;
    const auto signal = musicalSignal (rate, 1.0, 48000);
    for (const auto& core : everyCore())
        for (const int32_t quality : { 0, 2 })
        {
            auto r = makeLadder (loudSetup (core, 0, quality));
            r.resonance = SmoothedControl{ maxResonanceForModel (index (core.model)) };
            for (size_t i = 0; i < signal.size(); ++i)
            {
                // 20 Hz to 20 kHz and back, a thousand times a second, past the smoothing.
                const double sweep = 0.5 + 0.5 * std::sin (2.0 * pi * 1000.0 * static_cast<double> (i) / rate);
                r.cutoff = SmoothedControl{ 20.0 * std::pow (1000.0, sweep) };
                const double out = r.process (signal[i]);
                ASSERT_TRUE (std::isfinite (out)) << describe (core, 0, quality) << " sample " << i;
                ASSERT_LT (std::abs (out), 1e3) << describe (core, 0, quality) << " sample " << i;
            }
        }
}

TEST (AnalogLadderRobustness, ProcessingRatesFrom8kTo768k)
{
    // Small signals at the cutoff match each topology's linear limit at every rate; the cutoff
    // clamps at 0.47 of the rate, and the decay after the input stops stays free of subnormals.
    for (const double rate : { 8000.0, 44100.0, 192000.0, 768000.0 })
        for (const auto& core : everyCore())
        {
            const double fc = 500.0, amplitude = 1e-3;
            const double k = 0.5 * (core.model == FilterModel::diode       ? 17.0
                                    : core.model == FilterModel::sallenKey ? 2.0
                                                                           : 1.8);
            LadderSetup setup;
            setup.model = core.model;
            setup.adaa = core.adaa;
            setup.rate = rate;
            setup.cutoffHz = fc;
            setup.k = k;
            auto r = makeLadder (setup);
            const double measured = measure::sineGain ([&] (double s) { return r.process (amplitude * s) / amplitude; },
                                                       fc, rate, 0.1, 0.1);
            EXPECT_NEAR (measure::toDb (measured),
                         measure::toDb (std::abs (linearLimit (core.model, 0, fc, fc, rate, k))), 0.02)
                << describe (core, 0, 1) << " rate " << rate;

            auto top = makeLadder (loudSetup (core, 0, 1));
            top.applyProcessingRate (rate, smoothingCoefficientFor (rate));
            top.cutoff = SmoothedControl{ 30000.0 };
            const auto out = run (top, musicalSignal (rate, 1.0, 4000));
            EXPECT_TRUE (std::isfinite (measure::peakAbs (out))) << describe (core, 0, 1) << " rate " << rate;
            for (int i = 0; i < 20000; ++i)
            {
                const double tailOut = top.process (0.0);
                ASSERT_NE (std::fpclassify (tailOut), FP_SUBNORMAL) << describe (core, 0, 1) << " rate " << rate;
            }
        }
}

TEST (AnalogLadderInputStage, ScaledCutoffIsClampedAfterScaling)
{
    // At 44100 Hz a 20 kHz cutoff runs "Diode" (x sqrt 2) and "8-Pole" (x (1 + sqrt 2)) at the
    // clamp of 0.47 x 44100 = 20727 Hz, just as a 30 kHz cutoff does; "Clean" at 20 kHz is below it.
    const auto signal = musicalSignal (44100.0, 0.5, 2000);
    for (const FilterModel model : { FilterModel::diode, FilterModel::eightPole, FilterModel::clean })
    {
        auto atTwenty = makeLadder ({ model, 44100.0, 20000.0, 0.5 });
        auto atThirty = makeLadder ({ model, 44100.0, 30000.0, 0.5 });
        size_t differing = 0;
        for (const double x : signal)
            differing += atTwenty.process (x) != atThirty.process (x) ? 1u : 0u;
        EXPECT_EQ (differing > 1000u, model == FilterModel::clean)
            << modelName (model) << ": " << differing << " differ";
    }
}

TEST (AnalogLadderInputStage, BassCompensationRaisesEveryModelButSallenKeyByOnePlusK)
{
    // "comp" multiplies the input by 1 + k, for every four- and eight-pole ladder: their feedback
    // costs the pass band 1 / (1 + k). The Sallen-Key's feedback is positive and takes nothing:
    // its output is the same sample for sample. Small signals, where every core is linear.
    const double rate = 96000.0, amplitude = 1e-3;
    for (const FilterModel model : analogModels())
    {
        LadderSetup setup;
        setup.model = model;
        setup.rate = rate;
        setup.k = 0.4 * maxResonanceForModel (index (model));
        auto plain = makeLadder (setup);
        setup.bassCompensation = true;
        auto compensated = makeLadder (setup);
        if (model == FilterModel::sallenKey)
        {
            const auto signal = musicalSignal (rate, 1.0, 4000);
            EXPECT_EQ (run (plain, signal), run (compensated, signal));
            continue;
        }
        const auto gain = [&] (AnalogLadderState& r)
        { return measure::sineGain ([&] (double s) { return r.process (amplitude * s) / amplitude; }, 200.0, rate); };
        EXPECT_NEAR (gain (compensated) / gain (plain), 1.0 + setup.k, 1e-3 * (1.0 + setup.k)) << modelName (model);
    }
}

TEST (AnalogLadderInputStage, CharacterStageFollowsItsEquationsAndSleepsBelowTheThreshold)
{
    const double rate = 176400.0;
    // Coefficients at 4x 44.1 kHz, to seven decimals: follower 80 pi / rate up, 20 pi / rate down;
    // the 8 Hz low-pass.
    auto r = makeLadder ({ FilterModel::clean, rate, rate / 4.0, 0.0 });
    r.character = SmoothedControl{ 1.0 };
    const double lowCoefficient = 0.0001425, up = 0.0014248, down = 0.0003562;

    r.process (1.0);
    // From rest the one-pole's state moves by twice its output, 2 G x.
    EXPECT_NEAR (r.characterLow / 2.0, lowCoefficient, 0.5e-7);
    const double hp1 = 1.0 - r.characterLow / 2.0;
    EXPECT_NEAR (r.characterFollower / hp1, up, 0.5e-7);

    const double followerBefore = r.characterFollower;
    const double lowBefore = r.characterLow;
    r.process (-1.0);
    // The one-pole's output is the mean of its state before and after the step.
    const double hp2 = -1.0 - 0.5 * (lowBefore + r.characterLow);
    EXPECT_NEAR ((r.characterFollower - followerBefore) / (hp2 - followerBefore), down, 0.5e-7);

    // Below 1e-6 the stage is skipped and keeps its states; above, it resumes from them.
    r.character = SmoothedControl{ 1e-6 };
    const double keptLow = r.characterLow, keptFollower = r.characterFollower;
    for (int i = 0; i < 100; ++i)
        r.process (0.7);
    EXPECT_EQ (r.characterLow, keptLow);
    EXPECT_EQ (r.characterFollower, keptFollower);

    // At the fixture "Clean" at k = 0 outputs (v + 4 v1 + ...) / 16, so the first sample of a
    // record at rest is v / 16 with v the input stage's result plus the noise: here the
    // crossfade x + c ((hp - follower) - x) at c = 0.5.
    auto fresh = makeLadder ({ FilterModel::clean, rate, rate / 4.0, 0.0 });
    fresh.character = SmoothedControl{ 0.5 };
    const double x = 0.8;
    const double G8 = std::tan (8.0 * pi / rate) / (1.0 + std::tan (8.0 * pi / rate));
    const double hp = x - G8 * x;
    const double follower = 40.0 * pi / rate * 2.0 * hp;
    const double v = x + 0.5 * ((hp - follower) - x) + upcomingNoise (fresh, 1)[0];
    EXPECT_NEAR (fresh.process (x), v / 16.0, 1e-15);
}

TEST (AnalogLadderSelectors, UnknownModelRunsTheTransistorLadder)
{
    // Any model value outside 0..6 gets the ceiling 4.6, no cutoff scaling, bass compensation,
    // and the transistor core: bounded where the linear core would diverge at k = 4.6.
    const auto signal = musicalSignal (96000.0, 0.5, 20000);
    for (const int32_t model : { -1, index (FilterModel::phaser), index (FilterModel::comb), 20 })
        for (const int32_t mode : { 0, 4, 6 })
        {
            LadderSetup setup;
            setup.model = FilterModel::transistor;
            setup.rate = 96000.0;
            setup.k = 4.6;
            setup.mode = mode;
            setup.bassCompensation = true;
            auto reference = makeLadder (setup);
            setup.k = 6.0; // capped at 4.6
            auto r = makeLadder (setup);
            r.model = model;
            for (size_t i = 0; i < signal.size(); ++i)
                ASSERT_EQ (r.process (signal[i]), reference.process (signal[i]))
                    << "model " << model << " mode " << mode << " sample " << i;
        }
}

TEST (AnalogLadderSelectors, UnknownQualityCountsAsUltra)
{
    const auto signal = musicalSignal (96000.0, 1.0, 6000);
    for (const auto& core : everyCore())
        for (const int32_t quality : { -1, 3, 9 })
        {
            auto reference = makeLadder (loudSetup (core, 0, 2));
            auto r = makeLadder (loudSetup (core, 0, quality));
            for (size_t i = 0; i < signal.size(); ++i)
                ASSERT_EQ (r.process (signal[i]), reference.process (signal[i]))
                    << describe (core, 0, quality) << " sample " << i;
        }
}

TEST (AnalogLadderRobustness, ProcessAllocatesNothing)
{
    const auto signal = musicalSignal (96000.0, 1.0, 2000);
    for (const auto& core : everyCore())
    {
        auto r = makeLadder (loudSetup (core, 4, 2));
        const auto before = allocation::count();
        double sum = 0.0;
        for (const double x : signal)
            sum += r.process (x);
        r.reset();
        EXPECT_EQ (allocation::count(), before) << describe (core, 4, 2);
        EXPECT_TRUE (std::isfinite (sum));
    }
}
