// The record keeps values derived from others (the prewarped gain and the one-pole gains for the
// cutoff, the character stage's coefficients for the rate, the diode network for its one-pole
// gain, and transcendental values at the point where they were last evaluated) and recomputes them
// only when what they derive from changes. None of that may change a bit. The check: beside the
// record runs a second one into which, before every sample, only the record's own state is copied
// (memory, noise seed, rate, smoothing, controls, settings) over a record that has never run, so
// that it derives every value afresh. Output and memory must agree bit for bit on every sample.

#include "AnalogTestRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace analog_test;

namespace
{
// A record that has never processed a sample, holding the state of r: every derived value unknown.
AnalogLadderState withNothingDerived (const AnalogLadderState& r)
{
    AnalogLadderState fresh;
    fresh.stage = r.stage;
    fresh.tap = r.tap;
    fresh.lastInput = r.lastInput;
    fresh.adaaPrevious = r.adaaPrevious;
    fresh.characterLow = r.characterLow;
    fresh.characterFollower = r.characterFollower;
    fresh.noiseSeed = r.noiseSeed;
    fresh.processingRate = r.processingRate;
    fresh.smoothingCoefficient = r.smoothingCoefficient;
    fresh.cutoff = r.cutoff;
    fresh.resonance = r.resonance;
    fresh.driveGain = r.driveGain;
    fresh.character = r.character;
    fresh.model = r.model;
    fresh.quality = r.quality;
    fresh.mode = r.mode;
    fresh.bassCompensation = r.bassCompensation;
    fresh.adaa = r.adaa;
    return fresh;
}

bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

// Output and the whole memory, bit for bit.
::testing::AssertionResult identical (const AnalogLadderState& a, const AnalogLadderState& b, double outA, double outB)
{
    if (!sameBits (outA, outB))
        return ::testing::AssertionFailure() << "output " << outA << " vs " << outB;
    for (size_t i = 0; i < 8; ++i)
        if (!sameBits (a.stage[i], b.stage[i]))
            return ::testing::AssertionFailure() << "stage " << i;
    for (size_t i = 0; i < 4; ++i)
        if (!sameBits (a.tap[i], b.tap[i]))
            return ::testing::AssertionFailure() << "tap " << i;
    if (!sameBits (a.lastInput, b.lastInput) || !sameBits (a.adaaPrevious, b.adaaPrevious) ||
        !sameBits (a.characterLow, b.characterLow) || !sameBits (a.characterFollower, b.characterFollower) ||
        a.noiseSeed != b.noiseSeed || !sameBits (a.cutoff.current, b.cutoff.current) ||
        !sameBits (a.resonance.current, b.resonance.current) || !sameBits (a.driveGain.current, b.driveGain.current) ||
        !sameBits (a.character.current, b.character.current))
        return ::testing::AssertionFailure() << "memory";
    return ::testing::AssertionSuccess();
}

// One sample of the record, and of a record that derives everything afresh from the same state.
::testing::AssertionResult stepsAlike (AnalogLadderState& r, double x)
{
    auto fresh = withNothingDerived (r);
    const double a = r.process (x);
    const double b = fresh.process (x);
    return identical (r, fresh, a, b);
}
} // namespace

TEST (AnalogCachedValues, EveryCoreQualityAndModeGivesTheBitsOfAFreshDerivation)
{
    const auto signal = musicalSignal (96000.0, 1.2, 3000);
    std::vector<int32_t> models;
    for (const FilterModel model : analogModels())
        models.push_back (index (model));
    models.push_back (index (FilterModel::barberpole)); // out of the analog range: the transistor ladder
    for (const int32_t model : models)
        for (const int32_t quality : everyQuality)
            for (int32_t mode = index (FilterMode::lp24); mode <= index (FilterMode::notch) + 1; ++mode)
                for (const bool adaaOn : { false, true })
                {
                    LadderSetup setup;
                    setup.rate = 96000.0;
                    setup.cutoffHz = 300.0;
                    setup.k = 0.9 * maxResonanceForModel (model);
                    setup.mode = mode;
                    setup.quality = quality;
                    setup.adaa = adaaOn;
                    setup.bassCompensation = model != index (FilterModel::transistor);
                    setup.drive = 2.5;
                    setup.character = model == index (FilterModel::ota) ? 0.0 : 0.4;
                    auto r = makeLadder (setup);
                    r.model = model;
                    // A cutoff glide in the first part, then steady: both the recomputing and the
                    // reusing branch of every derived value run.
                    r.cutoff.target = 2500.0;
                    for (size_t i = 0; i < signal.size(); ++i)
                        ASSERT_TRUE (stepsAlike (r, signal[i]))
                            << modelName (model) << " quality " << quality << " mode " << mode << " adaa " << adaaOn
                            << " sample " << i;
                }
}

TEST (AnalogCachedValues, BitIdenticalThroughModelChangesRateChangesSilenceAndFaults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto signal = musicalSignal (48000.0, 2.0, 40000);
    for (const int32_t quality : everyQuality)
    {
        LadderSetup setup;
        setup.rate = 48000.0;
        setup.quality = quality;
        setup.adaa = true;
        setup.bassCompensation = true;
        auto r = makeLadder (setup);
        const auto models = analogModels();
        for (size_t i = 0; i < signal.size(); ++i)
        {
            // What the processor does between blocks: the seven models, Classic again, and one
            // value out of the analog range.
            if (i % 700 == 0)
            {
                const auto block = static_cast<int32_t> (i / 700);
                const auto slot = static_cast<size_t> (block % 9);
                r.model = slot == 8   ? index (FilterModel::shifter)
                          : slot == 7 ? index (FilterModel::classic)
                                      : index (models[slot]);
                r.mode = (block / 3) % 7;
                r.resonance.target = (block % 4) * 0.33 * maxResonanceForModel (r.model);
                r.cutoff.target = 40.0 * std::pow (1.9, block % 11);
                r.driveGain.target = 1.0 + (block % 3);
                r.character.target = block % 5 == 0 ? 0.0 : 0.2 * (block % 5);
                r.adaa = block % 2 == 0;
            }
            if (i % 9000 == 4500)
                r.applyProcessingRate (i % 18000 == 4500 ? 96000.0 : 48000.0, 0.003);

            double x = signal[i];
            if (i % 5000 >= 3000 && i % 5000 < 3400)
                x = 0.0; // silence: exact repeats of the solved input
            if (i == 12345)
                x = nan;
            if (i == 23456 || i == 30001)
                x = inf;
            ASSERT_TRUE (stepsAlike (r, x))
                << "quality " << quality << " model " << r.model << " mode " << r.mode << " sample " << i;
        }
    }
}
