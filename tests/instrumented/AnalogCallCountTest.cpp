// Transcendental calls per sample of each analog core. This binary links the models with the
// libm entry points wrapped (-Wl,--wrap), so the models themselves carry no hooks. Besides the
// cost, the counts show how many Newton iterations a solve ran: where every step is undefined the
// loop runs to its cap, and where the first correction is just above or just below the tolerance
// it runs two iterations or one.

#include "AnalogTestRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
struct MathCalls
{
    long tan = 0, tanh = 0, exp = 0, log1p = 0, asinh = 0;
};
MathCalls calls;
} // namespace

extern "C"
{
    double __real_tan (double);
    double __real_tanh (double);
    double __real_exp (double);
    double __real_log1p (double);
    double __real_asinh (double);
    double __wrap_tan (double x)
    {
        ++calls.tan;
        return __real_tan (x);
    }
    double __wrap_tanh (double x)
    {
        ++calls.tanh;
        return __real_tanh (x);
    }
    double __wrap_exp (double x)
    {
        ++calls.exp;
        return __real_exp (x);
    }
    double __wrap_log1p (double x)
    {
        ++calls.log1p;
        return __real_log1p (x);
    }
    double __wrap_asinh (double x)
    {
        ++calls.asinh;
        return __real_asinh (x);
    }
}

using namespace analog_test;

namespace
{
// The benchmark's scene: 192 kHz, a bright two-note tone, resonance at 0.9 of the ceiling,
// drive +12 dB, bass compensation on, LP 24, cutoff steady at 1 kHz.
LadderSetup benchScene (FilterModel model, int32_t quality, bool adaaOn)
{
    LadderSetup setup;
    setup.model = model;
    setup.rate = 192000.0;
    setup.cutoffHz = 1000.0;
    setup.k = 0.9 * maxResonanceForModel (index (model));
    setup.quality = quality;
    setup.adaa = adaaOn;
    setup.bassCompensation = true;
    setup.drive = model == FilterModel::clean ? 1.0 : std::pow (10.0, 12.0 / 20.0);
    return setup;
}

struct PerSample
{
    double tan, tanh, exp, log1p, asinh;
};

PerSample countPerSample (AnalogLadderState& r, const std::vector<double>& signal)
{
    calls = {};
    double sink = 0.0;
    for (const double x : signal)
        sink += r.process (x);
    EXPECT_TRUE (std::isfinite (sink));
    const double n = static_cast<double> (signal.size());
    return { calls.tan / n, calls.tanh / n, calls.exp / n, calls.log1p / n, calls.asinh / n };
}

// Calls made by one sample.
MathCalls countOne (AnalogLadderState& r, double x)
{
    calls = {};
    r.process (x);
    return calls;
}

int capOf (int32_t quality, int normal, int ultra)
{
    return quality == index (SolverQuality::draft) ? 0 : quality == index (SolverQuality::normal) ? normal : ultra;
}

std::string describe (FilterModel model, int32_t quality, bool adaaOn = false)
{
    return std::string (modelName (model)) + (adaaOn ? " adaa" : "") + " quality " + std::to_string (quality);
}
} // namespace

TEST (AnalogCallCount, TranscendentalCallsPerSampleOnATypicalSignal)
{
    // Where no Newton loop runs the count is exact (lo = hi). Where one runs, every sample takes at
    // least one iteration (one tanh or asinh for the scalar solves, four or five for the refined
    // ladders, on top of the explicit update's eight or ten) and at most the cap, plus the slope
    // and the final value, which the cores reuse when they were evaluated at the same point
    // before: a sample never costs more than that, nor less than one iteration.
    struct Range
    {
        double lo, hi;
    };
    struct Row
    {
        FilterModel model;
        bool adaa;
        int32_t quality;
        Range tanh, asinh;
    };
    const Range none{ 0, 0 };
    const Row rows[] = {
        { FilterModel::clean, false, 0, none, none },
        { FilterModel::clean, false, 1, none, none },
        { FilterModel::clean, false, 2, none, none },
        { FilterModel::classic, false, 0, { 1, 1 }, none },
        { FilterModel::classic, false, 1, { 1, 4 + 2 }, none },
        { FilterModel::classic, false, 2, { 1, 16 + 2 }, none },
        // The anti-aliased path's tanh is the slope of its mean, once per iteration (draft's one
        // included), and tanh of the midpoint where the final value meets its previous point.
        { FilterModel::classic, true, 0, { 1, 1 + 1 }, none },
        { FilterModel::classic, true, 1, { 1, 4 + 1 }, none },
        { FilterModel::classic, true, 2, { 1, 16 + 1 }, none },
        { FilterModel::ota, false, 0, { 8, 8 }, none },
        { FilterModel::ota, false, 1, { 8 + 4, 8 + 4 * 2 }, none },
        { FilterModel::ota, false, 2, { 8 + 4, 8 + 4 * 8 }, none },
        { FilterModel::transistor, false, 0, { 10, 10 }, none },
        { FilterModel::transistor, false, 1, { 10 + 5, 10 + 5 * 2 }, none },
        { FilterModel::transistor, false, 2, { 10 + 5, 10 + 5 * 8 }, none },
        { FilterModel::diode, false, 0, { 1, 1 }, none },
        { FilterModel::diode, false, 1, { 1, 4 + 2 }, none },
        { FilterModel::diode, false, 2, { 1, 16 + 2 }, none },
        { FilterModel::sallenKey, false, 0, none, { 1, 1 } },
        { FilterModel::sallenKey, false, 1, none, { 1, 4 + 2 } },
        { FilterModel::sallenKey, false, 2, none, { 1, 16 + 2 } },
        { FilterModel::eightPole, false, 0, { 1, 1 }, none },
        { FilterModel::eightPole, false, 1, { 1, 4 + 2 }, none },
        { FilterModel::eightPole, false, 2, { 1, 16 + 2 }, none },
    };

    const auto signal = musicalSignal (192000.0, 0.5, 192000);
    const std::vector<double> warmUp (signal.begin(), signal.begin() + 19200);
    for (const auto& row : rows)
    {
        auto r = makeLadder (benchScene (row.model, row.quality, row.adaa));
        countPerSample (r, warmUp);
        const auto perSample = countPerSample (r, signal);
        const auto label = describe (row.model, row.quality, row.adaa);

        // A steady cutoff costs no tangent: g is recomputed only when the smoothed cutoff moves.
        EXPECT_EQ (perSample.tan, 0.0) << label;
        EXPECT_GE (perSample.tanh, row.tanh.lo) << label;
        EXPECT_LE (perSample.tanh, row.tanh.hi) << label;
        EXPECT_GE (perSample.asinh, row.asinh.lo) << label;
        EXPECT_LE (perSample.asinh, row.asinh.hi) << label;
    }

    // While the cutoff glides, one tangent per sample (and one more with the character stage,
    // only when the rate changes).
    auto r = makeLadder (benchScene (FilterModel::classic, 0, false));
    r.character.target = 0.5;
    r.cutoff.target = 3000.0;
    const std::vector<double> glide (signal.begin(), signal.begin() + 1000);
    const auto gliding = countPerSample (r, glide);
    EXPECT_EQ (gliding.tan, 1.0 + 1.0 / 1000.0);
}

TEST (AnalogCallCount, UndefinedStepsRunEveryNewtonLoopToItsCap)
{
    // An infinite sample makes every Newton step undefined (inf - inf), and an undefined step never
    // ends a loop early: each solve runs its whole budget, at the price of one evaluation per
    // iteration. From rest every secant slope is 1 and costs nothing.
    const double infinity = std::numeric_limits<double>::infinity();
    const double k = 2.0;
    for (const int32_t quality : everyQuality)
    {
        // Classic, Diode, 8-Pole: one tanh per iteration, one for the saturated input.
        for (const FilterModel model : { FilterModel::classic, FilterModel::diode, FilterModel::eightPole })
        {
            auto r = makeLadder (unitGainFixture (model, k, quality));
            EXPECT_EQ (countOne (r, infinity).tanh, capOf (quality, 4, 16) + 1) << describe (model, quality);
        }

        // OTA: four tanh per iteration and four in the update; transistor five and eight.
        auto ota = makeLadder (unitGainFixture (FilterModel::ota, k, quality));
        EXPECT_EQ (countOne (ota, infinity).tanh, 4 * capOf (quality, 2, 8) + 4)
            << describe (FilterModel::ota, quality);
        auto transistor = makeLadder (unitGainFixture (FilterModel::transistor, k, quality));
        EXPECT_EQ (countOne (transistor, infinity).tanh, 5 * capOf (quality, 2, 8) + 8)
            << describe (FilterModel::transistor, quality);

        // After the infinite Classic sample the last solved input is infinite. The anti-aliased
        // path starts its iteration there ("HP 24" ran the plain path, "LP 24" runs this one): one
        // tanh per iteration, for the slope of the mean, and Draft takes one iteration too.
        auto antiAliased = makeLadder (unitGainFixture (FilterModel::classic, k, quality, true));
        antiAliased.mode = index (FilterMode::hp24);
        antiAliased.process (infinity);
        antiAliased.mode = index (FilterMode::lp24);
        EXPECT_EQ (countOne (antiAliased, 1.0).tanh,
                   quality == index (SolverQuality::draft) ? 1 : capOf (quality, 4, 16))
            << describe (FilterModel::classic, quality, true);

        // The Sallen-Key's secant slope through that infinite input is undefined: one asinh for
        // it, one per iteration and one for the solved value.
        auto sallenKey = makeLadder (unitGainFixture (FilterModel::classic, k, quality));
        sallenKey.process (infinity);
        sallenKey.model = index (FilterModel::sallenKey);
        EXPECT_EQ (countOne (sallenKey, 1.0).asinh, capOf (quality, 4, 16) + 2)
            << describe (FilterModel::sallenKey, quality);
    }
}

TEST (AnalogCallCount, LadderRefinementStopsWhenEveryCorrectionIsBelowTheTolerance)
{
    // From rest every slope is 1 and the prediction is the linear ladder; the first correction
    // is the ladder's nonlinearity, growing as the cube of the input. Inputs chosen so that the
    // largest first correction is three times the tolerance take a second iteration; a third of it
    // ends after the first. The count: four tanh per iteration and four for the update (OTA),
    // five and eight (transistor).
    const double k = 2.0;
    for (const bool transistorStages : { false, true })
        for (const int32_t quality : { index (SolverQuality::normal), index (SolverQuality::ultra) })
            for (const double ratio : { 3.0, 1.0 / 3.0 })
            {
                const FilterModel model = transistorStages ? FilterModel::transistor : FilterModel::ota;
                const double tolerance = quality == index (SolverQuality::normal) ? 1e-7 : 1e-11;
                auto r = makeLadder (unitGainFixture (model, k, quality));
                const double noise = upcomingNoise (r, 1)[0];
                const auto firstCorrection = [&] (double input)
                {
                    const double x = input + noise;
                    const double u = x / (1.0 + k / 16.0);
                    return denseLadderNewton (transistorStages, {}, 1.0, x, k, { u / 2, u / 4, u / 8, u / 16 }, 1, 0.0)
                        .largestCorrections[0];
                };
                const double logInput = bisect (
                    [&] (double logA) { return std::log (firstCorrection (std::exp (logA)) / (ratio * tolerance)); },
                    std::log (1e-5), std::log (0.5));
                const double input = std::exp (logInput);
                const auto label =
                    describe (model, quality) + " first correction " + std::to_string (ratio) + " x tolerance";
                ASSERT_NEAR (firstCorrection (input), ratio * tolerance, 0.01 * ratio * tolerance) << label;

                const int iterations = ratio > 1.0 ? 2 : 1;
                EXPECT_EQ (countOne (r, input).tanh, transistorStages ? 5 * iterations + 8 : 4 * iterations + 4)
                    << label;
            }
}
