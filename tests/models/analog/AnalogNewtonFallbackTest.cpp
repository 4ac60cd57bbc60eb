// What the scalar Newton solves do when they end on an infinite or undefined value: they take the
// loop solved with the saturator's slope set to 1 instead. Each case is at the unit-gain fixture
// (G = o = 1/2), where what the fallback gives, and what the record keeps, follows by hand.

#include "AnalogTestRecords.h"

#include "RecoveryChecks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

using namespace analog_test;

namespace
{
constexpr double infinity = std::numeric_limits<double>::infinity();

// The loop of a ladder with tanh at its input, from the output's side: y = A tanh(u) + W, where A
// is the gain from the saturated input to the output and W what the memory alone gives.
struct SaturatedLoop
{
    FilterModel model;
    double A;                         // from rest at the fixture
    std::array<double, 4> restOutput; // y1..y4 for tanh(u) = 1 from rest (y1..y8 halve for the 8-Pole)
    std::array<double, 8> stageAfter; // the states after that sample
};

// Classic: four one-poles, each passing half its input from rest: 1/2, 1/4, 1/8, 1/16.
// Diode: the coupled stages y1 = (T + y2) / 2, y2 = (y1 + y3) / 4, y3 = (y2 + y4) / 4, y4 = y3 / 4
// give 56/97, 15/97, 4/97, 1/97 for T = 1, and the states move to twice each stage's input.
// 8-Pole: eight one-poles, 1/2 .. 1/256.
const SaturatedLoop saturatedLoops[] = {
    { FilterModel::classic, 1.0 / 16.0, { 0.5, 0.25, 0.125, 0.0625 }, { 1.0, 0.5, 0.25, 0.125, 0, 0, 0, 0 } },
    { FilterModel::diode,
      1.0 / 97.0,
      { 56.0 / 97.0, 15.0 / 97.0, 4.0 / 97.0, 1.0 / 97.0 },
      { 112.0 / 97.0, 30.0 / 97.0, 8.0 / 97.0, 2.0 / 97.0, 0, 0, 0, 0 } },
    { FilterModel::eightPole,
      1.0 / 256.0,
      { 0.0, 0.0, 0.0, 0.0 }, // the 8-Pole neither reads nor writes the taps
      { 1.0, 0.5, 0.25, 0.125, 0.0625, 0.03125, 0.015625, 0.0078125 } },
};

// The diode network's stage outputs for a saturated input T from states s at G = o = 1/2:
// yi = (stage input) / 2 + si / 2, iterated to its fixed point (the map halves every error).
std::array<double, 4> diodeStages (double T, const std::array<double, 8>& s)
{
    std::array<double, 4> y{};
    for (int i = 0; i < 200; ++i)
        y = { 0.5 * (T + y[1]) + 0.5 * s[0], 0.25 * (y[0] + y[2]) + 0.5 * s[1], 0.25 * (y[1] + y[3]) + 0.5 * s[2],
              0.25 * y[2] + 0.5 * s[3] };
    return y;
}

// W, the output for a saturated input of 0 from states s, per core.
double memoryOutput (FilterModel model, const std::array<double, 8>& s)
{
    if (model == FilterModel::diode)
        return diodeStages (0.0, s)[3];
    // A cascade of one-poles at G = o = 1/2 fed 0: each stage passes half of (its input + its state).
    double y = 0.0;
    const size_t stages = model == FilterModel::eightPole ? 8 : 4;
    for (size_t i = 0; i < stages; ++i)
        y = 0.5 * (y + s[i]);
    return y;
}

std::string describe (FilterModel model, int32_t quality)
{
    return std::string (modelName (model)) + " quality " + std::to_string (quality);
}
} // namespace

TEST (AnalogNewtonFallback, InfiniteInputSaturatesClassicDiodeAndEightPoleAndKeepsTheirMemory)
{
    // From rest the starting value is (x - k W) / (1 + k A) = +-inf, and every Newton step is
    // inf - inf. The fallback, the same linear solve, is +-inf again, and tanh of it is +-1: the
    // sample is the ladder's response to a saturated input, and the record keeps what it holds,
    // with the infinite ladder input as the last solved input. Draft, which has no Newton steps,
    // takes the infinite starting value directly, with the same result.
    const double k = 2.0;
    for (const auto& loop : saturatedLoops)
        for (const double sign : { 1.0, -1.0 })
            for (const int32_t quality : everyQuality)
            {
                auto r = makeLadder (unitGainFixture (loop.model, k, quality));
                const double out = r.process (sign * infinity);

                const auto label = describe (loop.model, quality) + (sign > 0 ? " +inf" : " -inf");
                EXPECT_NEAR (out, sign * loop.A, 1e-15) << label;
                for (size_t i = 0; i < 8; ++i)
                    EXPECT_NEAR (r.stage[i], sign * loop.stageAfter[i], 1e-15) << label << " stage " << i + 1;
                for (size_t i = 0; i < 4; ++i)
                    EXPECT_NEAR (r.tap[i], sign * loop.restOutput[i], 1e-15) << label << " tap " << i + 1;
                EXPECT_EQ (r.lastInput, sign * infinity) << label;

                // The next sample carries on from that memory. The secant slope of tanh at an infinite
                // last input is 0, so Draft takes u = x - k W; Newton solves u + k (A tanh(u) + W) = x.
                const double W = memoryOutput (loop.model, r.stage);
                ASSERT_GT (std::abs (W), 0.01) << label;
                const double x = upcomingNoise (r, 1)[0];
                const double u =
                    quality == index (SolverQuality::draft)
                        ? x - k * W
                        : bisect ([&] (double v) { return v + k * (loop.A * std::tanh (v) + W) - x; }, -5, 5);
                EXPECT_NEAR (r.process (0.0), loop.A * std::tanh (u) + W, 1e-14) << label << ", next sample";
                EXPECT_NEAR (r.lastInput, u, 1e-12) << label << ", next sample";
            }
}

TEST (AnalogNewtonFallback, CoresWithoutAFallbackResetOnAnInfiniteInput)
{
    // The linear core, the refined ladders, the anti-aliased path and the Sallen-Key all meet an
    // infinite or undefined value that no fallback can make finite: the guard silences the sample
    // and the record starts again from rest.
    struct Row
    {
        FilterModel model;
        bool adaa;
    };
    for (const auto& row :
         { Row{ FilterModel::clean, false }, Row{ FilterModel::classic, true }, Row{ FilterModel::ota, false },
           Row{ FilterModel::transistor, false }, Row{ FilterModel::sallenKey, false } })
        for (const int32_t quality : everyQuality)
        {
            auto r = makeLadder (unitGainFixture (row.model, 2.0, quality, row.adaa));
            r.process (0.7);
            EXPECT_EQ (r.process (infinity), 0.0) << describe (row.model, quality) << (row.adaa ? " adaa" : "");
            EXPECT_TRUE (allZero (memoryOf (r))) << describe (row.model, quality) << (row.adaa ? " adaa" : "");
        }
}

namespace
{
// Classic at the fixture after an infinite sample from rest: one-pole states 1, 1/2, 1/4, 1/8 and
// an infinite last solved input, as the first test shows.
AnalogLadderState classicAfterInfiniteSample (int32_t quality, int32_t mode, bool adaaOn)
{
    auto r = makeLadder (unitGainFixture (FilterModel::classic, 2.0, quality, adaaOn));
    r.mode = mode;
    r.process (infinity);
    return r;
}
} // namespace

TEST (AnalogNewtonFallback, AntiAliasedPathSolvesLinearlyWhenItStartsFromAnInfiniteInput)
{
    // "ADAA" is on, but "HP 24" runs the plain path, which takes an infinite sample and keeps it as
    // the last solved input; the anti-aliased path never ran, so it last evaluated at 0. Back on
    // "LP 24" the anti-aliased Newton starts at that infinite input: the mean of tanh over
    // [0, inf] is inf / inf, so every quality, Draft's single step included, ends on NaN and takes
    // the loop solved with slope 1 instead.
    //
    // With a = 1 - 2G = 0 the first stage's output is T itself, and the three one-poles after it
    // hold 1/2, 1/4, 1/8: y4 = T / 8 + B, where B = 3/16 is what they give for T = 0. So
    // u = (x - k B) / (1 + k / 8) and T = ln cosh(u) / u, the mean of tanh over [0, u].
    const double k = 2.0;
    for (const int32_t quality : everyQuality)
    {
        auto r = classicAfterInfiniteSample (quality, index (FilterMode::hp24), true);
        ASSERT_EQ (r.lastInput, infinity) << "quality " << quality;
        ASSERT_EQ (r.adaaPrevious, 0.0) << "quality " << quality;

        r.mode = index (FilterMode::lp24);
        const double x = 1.0 + upcomingNoise (r, 1)[0];
        const double B = 3.0 / 16.0;
        const double u = (x - k * B) / (1.0 + k / 8.0);
        const double T = std::log (std::cosh (u)) / u;
        EXPECT_NEAR (r.process (1.0), T / 8.0 + B, 1e-15) << "quality " << quality;
        EXPECT_NEAR (r.lastInput, u, 1e-15) << "quality " << quality;
        EXPECT_NEAR (r.adaaPrevious, u, 1e-15) << "quality " << quality;
        const std::array<double, 4> taps{ T, T / 2.0 + 0.25, T / 4.0 + 0.25, T / 8.0 + B };
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR (r.tap[i], taps[i], 1e-15) << "quality " << quality << " tap " << i + 1;
    }
}

TEST (AnalogNewtonFallback, SallenKeySolvesLinearlyWhenItsSecantSlopeIsUndefinedExceptInDraft)
{
    // After the infinite Classic sample the user selects "Sallen-Key". The secant slope of its
    // saturator at the infinite last input is inf / inf, so the starting value is NaN. "Normal" and
    // "Ultra" end on NaN and take v = (c x + f) / (1 - c k) instead; "Draft" has no fallback, and
    // its guard silences the sample and resets the record.
    //
    // At the fixture c = (1 - G) G = 1/4, and f, the value of v = y1 - y2 for a first-stage input of
    // 0, is 1/2 - (1/2 + 1/2) / 2 = 0 from states 1 and 1/2: so v = x / 2 at k = 2, the first stage
    // takes w = x + k sat(v) and outputs (w + 1) / 2, the second ((w + 1) / 2 + 1/2) / 2.
    const double k = 2.0;
    const auto sat = [] (double v) { return 0.8 * std::asinh (v) + 0.2 * v; };
    for (const int32_t quality : everyQuality)
    {
        auto r = classicAfterInfiniteSample (quality, index (FilterMode::lp24), false);
        ASSERT_EQ (r.lastInput, infinity) << "quality " << quality;
        r.model = index (FilterModel::sallenKey);
        const double x = 1.0 + upcomingNoise (r, 1)[0];
        const double out = r.process (1.0);
        if (quality == index (SolverQuality::draft))
        {
            EXPECT_EQ (out, 0.0);
            EXPECT_TRUE (allZero (memoryOf (r)));
            continue;
        }
        const double v = 0.25 * x / (1.0 - 0.25 * k);
        const double w = x + k * sat (v);
        const double y1 = (w + 1.0) / 2.0;
        const double y2 = (y1 + 0.5) / 2.0;
        EXPECT_NEAR (out, y2, 1e-15) << "quality " << quality;
        EXPECT_NEAR (r.lastInput, v, 1e-15) << "quality " << quality;
        EXPECT_NEAR (r.stage[0], 2.0 * y1 - 1.0, 1e-15) << "quality " << quality;
        EXPECT_NEAR (r.stage[1], 2.0 * y2 - 0.5, 1e-15) << "quality " << quality;
        EXPECT_NEAR (r.tap[0], y1, 1e-15) << "quality " << quality;
        EXPECT_NEAR (r.tap[1], y2, 1e-15) << "quality " << quality;
    }
}
