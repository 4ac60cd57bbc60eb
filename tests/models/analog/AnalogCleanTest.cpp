// The "Clean" ladder against the closed forms of a linear four-pole TPT ladder, and the parts of
// the analog record's frame that every model shares: defaults, reset, smoothing, noise.

#include "AnalogTestRecords.h"

#include "FrequencyResponse.h"
#include "RecoveryChecks.h"
#include "SignalMeasure.h"
#include "framework/TptOnePole.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace analog_test;

TEST (AnalogLadderRecord, ConstructedWithTheDefaultsTheProcessorStartsFrom)
{
    const AnalogLadderState r;
    EXPECT_TRUE (allZero (memoryOf (r)));
    EXPECT_EQ (r.noiseSeed, 2654435769u);
    EXPECT_EQ (r.processingRate, 96000.0);
    EXPECT_EQ (r.smoothingCoefficient, 0.01);
    EXPECT_EQ (r.cutoff.current, 1000.0);
    EXPECT_EQ (r.cutoff.target, 1000.0);
    EXPECT_EQ (r.resonance.target, 0.0);
    EXPECT_EQ (r.driveGain.target, 1.0);
    EXPECT_EQ (r.character.target, 0.0);
    EXPECT_EQ (r.model, index (FilterModel::transistor));
    EXPECT_EQ (r.quality, index (SolverQuality::normal));
    EXPECT_EQ (r.mode, index (FilterMode::lp24));
    EXPECT_TRUE (r.bassCompensation);
    EXPECT_FALSE (r.adaa);
}

TEST (AnalogLadderRecord, ResetZeroesTheSixteenMemoryValuesOnly)
{
    AnalogLadderState r;
    r.stage = { 1, 2, 3, 4, 5, 6, 7, 8 };
    r.tap = { 1, 2, 3, 4 };
    r.lastInput = 0.5;
    r.adaaPrevious = 0.25;
    r.characterLow = 0.125;
    r.characterFollower = 0.0625;
    r.noiseSeed = 12345u;
    r.cutoff = SmoothedControl{ 500.0 };
    r.cutoff.target = 700.0;
    r.resonance.current = 2.0;
    r.model = index (FilterModel::sallenKey);
    r.quality = index (SolverQuality::ultra);
    r.mode = index (FilterMode::notch);
    r.adaa = true;
    r.bassCompensation = false;

    r.reset();

    EXPECT_TRUE (allZero (memoryOf (r)));
    EXPECT_EQ (r.noiseSeed, 12345u);
    EXPECT_EQ (r.cutoff.current, 500.0);
    EXPECT_EQ (r.cutoff.target, 700.0);
    EXPECT_EQ (r.resonance.current, 2.0);
    EXPECT_EQ (r.model, index (FilterModel::sallenKey));
    EXPECT_EQ (r.quality, index (SolverQuality::ultra));
    EXPECT_EQ (r.mode, index (FilterMode::notch));
    EXPECT_TRUE (r.adaa);
    EXPECT_FALSE (r.bassCompensation);

    // A factor change also sets rate and coefficient and snaps the four controls.
    r.resonance.target = 3.0;
    r.driveGain.target = 2.0;
    r.character.target = 0.5;
    r.applyProcessingRate (176400.0, 0.25);
    EXPECT_EQ (r.processingRate, 176400.0);
    EXPECT_EQ (r.smoothingCoefficient, 0.25);
    EXPECT_EQ (r.cutoff.current, 700.0);
    EXPECT_EQ (r.resonance.current, 3.0);
    EXPECT_EQ (r.driveGain.current, 2.0);
    EXPECT_EQ (r.character.current, 0.5);
}

TEST (AnalogLadderRecord, ResonanceCeilingPerModel)
{
    struct Case
    {
        int model;
        double ceiling;
    };
    // Values outside the seven analog models (another family's, or none at all) get 4.6.
    for (const auto& c : { Case{ index (FilterModel::clean), 3.997 }, Case{ index (FilterModel::classic), 4.6 },
                           Case{ index (FilterModel::ota), 4.6 }, Case{ index (FilterModel::transistor), 4.6 },
                           Case{ index (FilterModel::diode), 19.55 }, Case{ index (FilterModel::sallenKey), 2.3 },
                           Case{ index (FilterModel::eightPole), 2.17 }, Case{ index (FilterModel::phaser), 4.6 },
                           Case{ 20, 4.6 }, Case{ -1, 4.6 } })
        EXPECT_EQ (maxResonanceForModel (c.model), c.ceiling) << "model " << c.model;
}

namespace
{
struct ModeRow
{
    int32_t mode;
    const char* name;
    double cutoffGainAtK0;   // |H| at the cutoff for k = 0, from H = 1 / (1 + j)
    double slopeFromHz;      // an octave measured from here to twice this
    double nominalSlopeDb;   // the asymptotic slope of that octave
    double passBandHz;       // where the response is flat
    double passBandGainAtK0; // |H| there for k = 0
};

// The analog prototype at the cutoff: H = 1 / (1 + j), 1 - H = j / (1 + j), H^4 = (1 - H)^4 = -1/4,
// so every response has |numerator| = 1/4 or 1/2 over |1 - k / 4|, and the notch's numerator
// (1 - H)^4 - H^4 vanishes.
const ModeRow modeRows[] = {
    { 0, "LP 24", 0.25, 8000.0, -24.0, 20.0, 1.0 },    { 1, "LP 12", 0.5, 8000.0, -12.0, 20.0, 1.0 },
    { 2, "BP 24", 0.25, 8000.0, -12.0, 1000.0, 0.25 }, { 3, "BP 12", 0.5, 8000.0, -6.0, 1000.0, 0.5 },
    { 4, "HP 24", 0.25, 62.5, 24.0, 60000.0, 1.0 },    { 5, "HP 12", 0.5, 62.5, 12.0, 60000.0, 1.0 },
    { 6, "Notch", 0.0, 8000.0, 0.0, 20.0, 1.0 },
};
} // namespace

TEST (CleanLadder, ModeResponsesMatchTheLinearLadderClosedForms)
{
    const double rate = 192000.0, fc = 1000.0;
    std::vector<double> impulse (65536, 0.0);
    impulse[0] = 1.0;

    for (const double k : { 0.0, 2.0, 3.5 })
        for (const auto& row : modeRows)
        {
            LadderSetup setup;
            setup.rate = rate;
            setup.cutoffHz = fc;
            setup.k = k;
            setup.mode = row.mode;
            const auto h = noiseFreeResponse (setup, impulse);
            const auto expected = [&] (double f)
            { return std::abs (linearLadderResponse (row.mode, onePoleAt (f, fc, rate), k)); };
            const auto measured = [&] (double f) { return std::abs (measure::responseAt (h, f, rate)); };

            // The whole response, against the bilinear ladder's closed form.
            for (const double f : { 20.0, 125.0, 500.0, 707.0, 1000.0, 1414.0, 2000.0, 8000.0, 16000.0, 60000.0 })
                EXPECT_NEAR (measured (f), expected (f), 1e-9 * (1.0 + expected (f)))
                    << row.name << " k " << k << " at " << f << " Hz";

            // Gain at the cutoff: the analog prototype's value, exact at the prewarped cutoff.
            EXPECT_NEAR (measured (fc), row.cutoffGainAtK0 / std::abs (1.0 - k / 4.0), 1e-9) << row.name << " k " << k;

            // Pass band: unity for low- and high-passes at k = 0 (1 / (1 + k) at DC with feedback).
            if (k == 0.0)
            {
                EXPECT_NEAR (measured (row.passBandHz), row.passBandGainAtK0, 2e-3) << row.name;
            }

            // Slope over one octave, well away from the cutoff.
            const double slopeDb =
                measure::toDb (measured (2.0 * row.slopeFromHz)) - measure::toDb (measured (row.slopeFromHz));
            const double expectedSlopeDb =
                measure::toDb (expected (2.0 * row.slopeFromHz)) - measure::toDb (expected (row.slopeFromHz));
            EXPECT_NEAR (slopeDb, expectedSlopeDb, 1e-6) << row.name << " k " << k;
            EXPECT_NEAR (slopeDb, row.nominalSlopeDb, 0.6) << row.name << " k " << k;
        }
}

TEST (CleanLadder, NotchNullSitsAtTheCutoffForAnyFeedback)
{
    const double rate = 192000.0;
    std::vector<double> impulse (65536, 0.0);
    impulse[0] = 1.0;
    for (const double fc : { 250.0, 1000.0, 8000.0 })
        for (const double k : { 0.0, 3.0 })
        {
            LadderSetup setup;
            setup.rate = rate;
            setup.cutoffHz = fc;
            setup.k = k;
            setup.mode = index (FilterMode::notch);
            const auto h = noiseFreeResponse (setup, impulse);
            const double depthDb = measure::gainDbAt (h, fc, rate);
            EXPECT_LT (depthDb, -120.0) << "cutoff " << fc << " k " << k;
            // Half an octave away the notch is already shallow.
            EXPECT_GT (measure::gainDbAt (h, fc * 1.4142, rate), -20.0) << "cutoff " << fc << " k " << k;
        }
}

TEST (CleanLadder, BassCompensationScalesTheWholeResponseByOnePlusK)
{
    const double rate = 192000.0, fc = 1000.0;
    std::vector<double> impulse (65536, 0.0);
    impulse[0] = 1.0;
    for (const double k : { 1.0, 3.0 })
    {
        LadderSetup setup;
        setup.rate = rate;
        setup.cutoffHz = fc;
        setup.k = k;
        const auto plain = noiseFreeResponse (setup, impulse);
        setup.bassCompensation = true;
        const auto compensated = noiseFreeResponse (setup, impulse);

        // LP 24 at DC is 1 / (1 + k) without, exactly 1 with the compensation.
        EXPECT_NEAR (std::abs (measure::responseAt (plain, 0.0, rate)), 1.0 / (1.0 + k), 1e-9) << "k " << k;
        EXPECT_NEAR (std::abs (measure::responseAt (compensated, 0.0, rate)), 1.0, 1e-9) << "k " << k;
        for (const double f : { 100.0, 1000.0, 5000.0 })
            EXPECT_NEAR (std::abs (measure::responseAt (compensated, f, rate)),
                         (1.0 + k) * std::abs (measure::responseAt (plain, f, rate)), 1e-9)
                << "k " << k << " at " << f;
    }
}

TEST (CleanLadder, QuarterRateCutoffGivesRationalImpulseResponses)
{
    // At cutoff = rate / 4 the prewarped gain is 1, G = 1/2 and a stage is the FIR (1 + z^-1) / 2.
    // The ladder is then N(z) / (16 + k (1 + z^-1)^4) with the mode's binomial numerator N.
    const double rate = 48000.0;
    std::vector<double> impulse (24, 0.0);
    impulse[0] = 1.0;

    const std::array<double, 5> ladder{ 1.0, 4.0, 6.0, 4.0, 1.0 };
    struct Row
    {
        int32_t mode;
        std::array<double, 5> numerator;
    };
    const Row rows[] = {
        { 0, { 1, 4, 6, 4, 1 } },   { 1, { 4, 8, 4, 0, 0 } },  { 2, { 1, 0, -2, 0, 1 } },  { 3, { 4, 0, -4, 0, 0 } },
        { 4, { 1, -4, 6, -4, 1 } }, { 5, { 4, -8, 4, 0, 0 } }, { 6, { 0, -8, 0, -8, 0 } },
    };

    for (const double k : { 0.0, 1.0, 2.5 })
        for (const bool compensated : { false, true })
            for (const auto& row : rows)
            {
                LadderSetup setup;
                setup.rate = rate;
                setup.cutoffHz = rate / 4.0;
                setup.k = k;
                setup.mode = row.mode;
                setup.bassCompensation = compensated;
                const auto y = noiseFreeResponse (setup, impulse);

                const double inputGain = compensated ? 1.0 + k : 1.0;
                std::vector<double> expected (impulse.size(), 0.0);
                for (size_t n = 0; n < expected.size(); ++n)
                {
                    double acc = n < 5 ? inputGain * row.numerator[n] : 0.0;
                    for (size_t j = 1; j < 5 && j <= n; ++j)
                        acc -= k * ladder[j] * expected[n - j];
                    expected[n] = acc / (16.0 + k);
                }
                for (size_t n = 0; n < expected.size(); ++n)
                    EXPECT_NEAR (y[n], expected[n], 1e-13)
                        << "mode " << row.mode << " k " << k << " comp " << compensated << " sample " << n;
            }

    // Two rows written out: LP 24 at k = 1 starts 1/17, 64/289; the notch at k = 0 is 0, -1/2, 0, -1/2, 0.
    LadderSetup setup;
    setup.rate = rate;
    setup.cutoffHz = rate / 4.0;
    setup.k = 1.0;
    const auto lp = noiseFreeResponse (setup, impulse);
    EXPECT_NEAR (lp[0], 1.0 / 17.0, 1e-15);
    EXPECT_NEAR (lp[1], 64.0 / 289.0, 1e-15);
    setup.k = 0.0;
    setup.mode = index (FilterMode::notch);
    const auto notch = noiseFreeResponse (setup, impulse);
    for (const auto& [n, value] : { std::pair{ 0, 0.0 }, { 1, -0.5 }, { 2, 0.0 }, { 3, -0.5 }, { 4, 0.0 } })
        EXPECT_NEAR (notch[static_cast<size_t> (n)], value, 1e-15) << "sample " << n;
}

TEST (AnalogLadderSmoothing, ControlStepReachesOneMinusOneOverEInFiveMilliseconds)
{
    for (const double rate : { 8000.0, 48000.0, 192000.0 })
    {
        auto r = makeLadder ({ FilterModel::clean, rate, 1000.0, 0.0 });
        r.model = index (FilterModel::classic);
        r.cutoff.target = 2000.0;
        r.resonance.target = 2.0;
        r.driveGain.target = 3.0;
        r.character.target = 1.0;
        const auto samples = static_cast<size_t> (std::lround (0.005 * rate));
        for (size_t i = 0; i < samples; ++i)
            r.process (0.1);
        const double reached = 1.0 - std::exp (-1.0);
        EXPECT_NEAR (r.cutoff.current, 1000.0 + 1000.0 * reached, 1e-9) << "rate " << rate;
        EXPECT_NEAR (r.resonance.current, 2.0 * reached, 1e-12) << "rate " << rate;
        EXPECT_NEAR (r.driveGain.current, 1.0 + 2.0 * reached, 1e-12) << "rate " << rate;
        EXPECT_NEAR (r.character.current, reached, 1e-12) << "rate " << rate;
    }
}

TEST (AnalogLadderSmoothing, TheFirstSampleAlreadyUsesTheSteppedControls)
{
    // g = 1 fixture, LP 24 from rest: y4 = u / 16 with u = x / (1 + k / 16), where k is the
    // resonance after one smoothing step from 0 toward 8.
    const double rate = 48000.0;
    auto r = makeLadder ({ FilterModel::clean, rate, rate / 4.0, 0.0 });
    r.resonance.target = 8.0;
    r.driveGain = SmoothedControl{ 1.0 };
    r.driveGain.target = 3.0;
    const double coefficient = r.smoothingCoefficient;
    const double k = 8.0 * coefficient;
    const double drive = 1.0 + 2.0 * coefficient;
    const double noise = upcomingNoise (r, 1)[0];
    const double u = (0.5 * drive + noise) / (1.0 + k / 16.0);
    EXPECT_NEAR (r.process (0.5), u / 16.0, 1e-15);
}

TEST (AnalogLadderNoise, XorshiftNoiseEntersAfterGainAndCompensation)
{
    // Silence in: "Clean" at k = 0 is four cascaded one-poles of the noise sequence itself.
    LadderSetup setup;
    setup.rate = 96000.0;
    auto r = makeLadder (setup);
    const uint32_t seed = r.noiseSeed;
    const auto noise = upcomingNoise (r, 4096);
    std::array<TptOnePole, 4> poles{};
    const double G = std::tan (pi * 1000.0 / 96000.0) / (1.0 + std::tan (pi * 1000.0 / 96000.0));
    double peak = 0.0;
    for (size_t i = 0; i < noise.size(); ++i)
    {
        double v = noise[i];
        for (auto& pole : poles)
            v = pole.processLowPass (v, G);
        const double out = r.process (0.0);
        ASSERT_EQ (out, v) << "sample " << i;
        peak = std::max (peak, std::abs (out));
    }
    EXPECT_LT (peak, 1e-6);
    EXPECT_GT (peak, 1e-8);

    // The seed ran on by one draw per sample and is not reset.
    uint32_t advanced = seed;
    for (size_t i = 0; i < noise.size(); ++i)
        nextNoise (advanced);
    EXPECT_EQ (r.noiseSeed, advanced);
    r.reset();
    EXPECT_EQ (r.noiseSeed, advanced);

    // Drive and bass compensation scale the input, not the noise: with silence in, every core
    // gives the same bits whatever they are.
    for (const FilterModel model : analogModels())
    {
        setup.model = model;
        setup.k = 1.5;
        auto plain = makeLadder (setup);
        setup.drive = 4.0;
        setup.bassCompensation = true;
        auto driven = makeLadder (setup);
        setup.drive = 1.0;
        setup.bassCompensation = false;
        double largest = 0.0;
        for (int i = 0; i < 2000; ++i)
        {
            const double a = plain.process (0.0);
            ASSERT_EQ (a, driven.process (0.0)) << modelName (model) << " sample " << i;
            largest = std::max (largest, std::abs (a));
        }
        // Every model gets the noise.
        EXPECT_GT (largest, 1e-9) << modelName (model);
        EXPECT_LT (largest, 1e-5) << modelName (model);
    }
}
