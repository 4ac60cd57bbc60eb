#include "framework/FilterTypes.h"
#include "framework/ModelCatalogue.h"
#include "framework/Noise.h"
#include "framework/Prewarp.h"
#include "framework/SmoothedControl.h"
#include "framework/SvfSection.h"
#include "framework/TptOnePole.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (SmoothedControl, StepsGeometricallyTowardTargetAndSnaps)
{
    SmoothedControl control{ 0.0 };
    control.target = 1.0;
    EXPECT_DOUBLE_EQ (control.step (0.01), 0.01);
    EXPECT_DOUBLE_EQ (control.step (0.01), 0.0199);
    EXPECT_DOUBLE_EQ (control.step (0.01), 0.029701);
    control.snap();
    EXPECT_EQ (control.current, 1.0);
}

// The coefficient the processor hands every record for its processing rate: 0.0041580 at 48 kHz,
// 0.0020812 at 96 kHz, 0.0246901 at the 8 kHz floor; with it a step rises 1 - 1/e of the way in
// 5 ms at any rate.
TEST (SmoothedControl, FiveMillisecondTimeConstantAtProcessingRate)
{
    struct Case
    {
        double rate;
        double coefficient;
    };
    for (const auto& c : { Case{ 48000.0, 0.0041580 }, Case{ 96000.0, 0.0020812 }, Case{ 8000.0, 0.0246901 } })
        EXPECT_NEAR (smoothingCoefficientFor (c.rate), c.coefficient, 5e-8) << "rate " << c.rate;

    for (const double rate : { 8000.0, 48000.0, 96000.0, 176400.0 })
    {
        SmoothedControl control{ 0.0 };
        control.target = 1.0;
        const auto samples = static_cast<int> (std::lround (0.005 * rate));
        for (int i = 0; i < samples; ++i)
            control.step (smoothingCoefficientFor (rate));
        EXPECT_NEAR (control.current, 1.0 - std::exp (-1.0), 1e-3) << "rate " << rate;
    }
}

TEST (Prewarp, LimitsTheCutoffThenTakesTheTangent)
{
    EXPECT_NEAR (prewarpedGain (30000.0, 48000.0, 0.47), std::tan (0.47 * pi), 1e-12);
    EXPECT_NEAR (prewarpedGain (30000.0, 48000.0, 0.47), 10.578895, 1e-6);
    EXPECT_DOUBLE_EQ (prewarpedGain (5.0, 48000.0, 0.47), std::tan (pi * 10.0 / 48000.0));

    const double g = prewarpedGain (1000.0, 48000.0, 0.47);
    EXPECT_NEAR (g, 0.0655435, 1e-7);
    EXPECT_NEAR (onePoleCoefficient (g), 0.0615118, 1e-7);

    // A quarter of the rate prewarps to exactly 1: the fixture where impulse responses are rational.
    EXPECT_NEAR (prewarpedGain (12000.0, 48000.0, 0.47), 1.0, 1e-15);
}

TEST (Noise, XorshiftSequenceAndBound)
{
    uint32_t seed = 1;
    const double first = nextNoise (seed);
    EXPECT_EQ (seed, 270369u);
    EXPECT_DOUBLE_EQ (first, (270369.0 / 4294967296.0 - 0.5) * 2.0e-6);
    nextNoise (seed);
    EXPECT_EQ (seed, 67634689u);

    seed = 0x9e3779b9u;
    for (int i = 0; i < 100000; ++i)
    {
        const double value = nextNoise (seed);
        ASSERT_GE (value, -1.0e-6);
        ASSERT_LT (value, 1.0e-6);
    }
}

TEST (FilterTypes, ModeMapCoversEveryIndex)
{
    struct Case
    {
        int mode;
        SvfMode expected;
    };
    for (const auto& c : { Case{ -1, SvfMode::lowPass }, Case{ 0, SvfMode::lowPass }, Case{ 1, SvfMode::lowPass },
                           Case{ 2, SvfMode::bandPass }, Case{ 3, SvfMode::bandPass }, Case{ 4, SvfMode::highPass },
                           Case{ 5, SvfMode::highPass }, Case{ 6, SvfMode::notch }, Case{ 7, SvfMode::notch } })
        EXPECT_EQ (svfModeForMode (c.mode), c.expected) << "mode " << c.mode;
}

TEST (ModelCatalogue, FamiliesAndOversamplingFollowTheModelList)
{
    const auto familyOf = [] (FilterModel model) { return familyForModel (static_cast<int> (model)); };
    EXPECT_EQ (familyForModel (-1), ModelFamily::analog);
    EXPECT_EQ (familyForModel (20), ModelFamily::analog);
    EXPECT_EQ (familyOf (FilterModel::eightPole), ModelFamily::analog);
    EXPECT_EQ (familyOf (FilterModel::phaser), ModelFamily::phaser);
    EXPECT_EQ (familyOf (FilterModel::svf), ModelFamily::svf);
    EXPECT_EQ (familyOf (FilterModel::barberFlange), ModelFamily::flanger);
    EXPECT_EQ (familyOf (FilterModel::comb), ModelFamily::flanger);

    // The seven analog ladders and the SVF run oversampled; every other model at the host rate.
    for (int model = 0; model < numFilterModels; ++model)
        EXPECT_EQ (modelIsOversampled (model),
                   model <= static_cast<int> (FilterModel::eightPole) || model == static_cast<int> (FilterModel::svf))
            << modelCatalogue[static_cast<size_t> (model)].name;
}

TEST (TptOnePole, UnitGainAtQuarterRateGivesRationalImpulseResponse)
{
    // g = 1, so G = 1/2: v = (x - s) / 2, lp = v + s, s = lp + v.
    // Impulse: lp = 1/2 with s = 1, then lp = 1/2 with s = 0, then silence.
    TptOnePole pole;
    EXPECT_DOUBLE_EQ (pole.processLowPass (1.0, 0.5), 0.5);
    EXPECT_DOUBLE_EQ (pole.processLowPass (0.0, 0.5), 0.5);
    EXPECT_DOUBLE_EQ (pole.processLowPass (0.0, 0.5), 0.0);
}

TEST (SvfSection, ButterworthDampingGivesMinusThreeDecibelsAtTheCutoff)
{
    // R = 1/sqrt(2) is the maximally flat two-pole: |H| = 1/sqrt(2) at the prewarped cutoff.
    const double rate = 48000.0, cutoff = 2000.0;
    const double g = prewarpedGain (cutoff, rate, 0.47);
    SvfSection section;
    double re = 0.0, im = 0.0;
    const int settle = 48000, count = 48000;
    for (int i = 0; i < settle + count; ++i)
    {
        const double phase = 2.0 * pi * cutoff * i / rate;
        const double lp = section.process (std::sin (phase), g, 1.0 / std::sqrt (2.0)).lowPass;
        if (i >= settle)
        {
            re += lp * std::sin (phase);
            im += lp * std::cos (phase);
        }
    }
    EXPECT_NEAR (2.0 * std::hypot (re, im) / count, 1.0 / std::sqrt (2.0), 1e-3);
}
