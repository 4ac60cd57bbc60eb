// The nonlinear analog cores against what their equations imply: the linear limit for small
// signals, the DC fixed point for large ones, the self-oscillation threshold and frequency, and
// the first samples of a hard transient at the fixture where the prewarped gain is 1, where the
// solver's rules (starting values, slopes, iteration counts, what is kept for the next sample)
// each leave their own mark on the output.

#include "AnalogTestRecords.h"

#include "SignalMeasure.h"
#include "analog/TanhAdaa.h"
#include "framework/SolverSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace analog_test;

TEST (TanhHelpers, SecantSlopeAndAntiAliasedMean)
{
    EXPECT_NEAR (tanhSlope (1.0), 0.7615942, 1e-7);
    EXPECT_EQ (tanhSlope (1e-9), 1.0);
    EXPECT_EQ (tanhSlope (-9.99e-9), 1.0);
    EXPECT_DOUBLE_EQ (tanhSlope (-2.0), std::tanh (2.0) / 2.0);

    const auto unit = tanhAdaa1 (1.0, 0.0);
    EXPECT_NEAR (unit.value, 0.4337808, 1e-7); // ln cosh 1
    EXPECT_NEAR (unit.derivative, 0.3278133, 1e-7);

    // Just under 1e-4 apart: tanh of the midpoint; from 1e-4 on: the ln cosh difference quotient.
    const double a = 0.7;
    const auto near = tanhAdaa1 (a, a - 0.99e-4);
    EXPECT_EQ (near.value, std::tanh ((a + (a - 0.99e-4)) * 0.5));
    const double t = std::tanh ((a + (a - 0.99e-4)) * 0.5);
    EXPECT_EQ (near.derivative, (1.0 - t * t) * 0.5);
    const double b = a - 2e-4;
    const auto far = tanhAdaa1 (a, b);
    const double exactMean = (std::log (std::cosh (a)) - std::log (std::cosh (b))) / (a - b);
    EXPECT_NEAR (far.value, exactMean, 1e-11);
    EXPECT_NE (far.value, std::tanh ((a + b) * 0.5));
    EXPECT_NEAR (far.derivative, (std::tanh (a) - exactMean) / (a - b), 1e-7);

    // Hundreds: ln cosh grows linearly, the mean of tanh over [300, 500] is 1 and stays finite.
    const auto large = tanhAdaa1 (500.0, 300.0);
    EXPECT_DOUBLE_EQ (large.value, 1.0);
    EXPECT_TRUE (std::isfinite (large.derivative));
    const auto opposite = tanhAdaa1 (-400.0, 400.0);
    EXPECT_NEAR (opposite.value, 0.0, 1e-15);
}

TEST (AnalogSolverSettings, IterationBudgetsPerQuality)
{
    // The Newton loop of the scalar solves, fed residuals whose steps the test chooses: a run of
    // undefined steps goes to the quality's cap and then takes the fallback; a run that shrinks to
    // half the tolerance after a step of twice it stops right there, on the third step.
    struct Case
    {
        int32_t quality;
        int scalar, antiAliased, refinement;
        double scalarTolerance, refinementTolerance;
    };
    constexpr double start = 3.0, fallback = 42.0;
    const auto scripted = [] (NewtonSettings settings, std::vector<double> steps, int& evaluations)
    {
        evaluations = 0;
        return solveByNewton (start, settings, fallback,
                              [&] (double)
                              {
                                  const double step = steps[static_cast<size_t> (std::min (evaluations, 3))];
                                  ++evaluations;
                                  return Residual{ 2.0 * step, 2.0 };
                              });
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();

    for (const auto& c :
         { Case{ 0, 0, 1, 0, 1e-8, 1e-7 }, Case{ 1, 4, 4, 2, 1e-8, 1e-7 }, Case{ 2, 16, 16, 8, 1e-12, 1e-11 },
           Case{ 3, 16, 16, 8, 1e-12, 1e-11 }, // out of range counts as ultra
           Case{ -1, 16, 16, 8, 1e-12, 1e-11 } })
    {
        for (const bool antiAliased : { false, true })
        {
            const auto settings = antiAliased ? antiAliasedLoopSettings (c.quality) : scalarLoopSettings (c.quality);
            const int cap = antiAliased ? c.antiAliased : c.scalar;
            const auto label =
                std::string (antiAliased ? "anti-aliased" : "scalar") + " quality " + std::to_string (c.quality);
            int evaluations = 0;

            // A step that is not a number never ends the loop early.
            const double undefined = scripted (settings, { nan, nan, nan, nan }, evaluations);
            EXPECT_EQ (evaluations, cap) << label;
            EXPECT_EQ (undefined, cap > 0 ? fallback : start) << label;

            // A step of infinite size ends on infinity, which takes the fallback as well.
            const double infinite =
                scripted (settings, { -std::numeric_limits<double>::infinity(), 1.0, 1.0, 1.0 }, evaluations);
            EXPECT_EQ (infinite, cap > 0 ? fallback : start) << label;

            // Steps 1/4, twice the tolerance, half of it: the loop stops after the third.
            const double tolerance = c.scalarTolerance;
            const double converged = scripted (settings, { 0.25, 2.0 * tolerance, 0.5 * tolerance, 1.0 }, evaluations);
            EXPECT_EQ (evaluations, std::min (cap, 3)) << label;
            if (cap >= 3)
            {
                EXPECT_EQ (converged, ((start - 0.25) - 2.0 * tolerance) - 0.5 * tolerance) << label;
            }
        }

        // The ladder refinement has its own counts and tolerance on the largest stage correction.
        EXPECT_EQ (ladderRefinementSettings (c.quality).maxIterations, c.refinement) << "quality " << c.quality;
        if (c.refinement > 0)
        {
            EXPECT_EQ (ladderRefinementSettings (c.quality).tolerance, c.refinementTolerance)
                << "quality " << c.quality;
        }
    }
}

namespace
{
// Linear self-oscillation of each topology. With p the Laplace variable normalised to the
// tuning (the cutoff after the model's scaling), the loop's characteristic equation has a root
// on the imaginary axis at the threshold; above it the root p(k) moves right and the noise grows
// into a tone at that root's frequency. A root maps to z = (1 + g p) / (1 - g p) in the bilinear
// (TPT) discretisation, g the prewarped gain of the tuning.
struct Oscillation
{
    FilterModel model;
    double threshold;
    double tuningFactor;
    std::function<std::complex<double> (double k)> pole;
};

const Oscillation oscillations[] = {
    // (1 + p)^4 = -k: threshold 4 at p = j.
    { FilterModel::classic, 4.0, 1.0, [] (double k) { return std::pow (k, 0.25) * std::polar (1.0, pi / 4.0) - 1.0; } },
    { FilterModel::ota, 4.0, 1.0, [] (double k) { return std::pow (k, 0.25) * std::polar (1.0, pi / 4.0) - 1.0; } },
    { FilterModel::transistor, 4.0, 1.0,
      [] (double k) { return std::pow (k, 0.25) * std::polar (1.0, pi / 4.0) - 1.0; } },
    // The diode network is 1 / (8 P^4 - 8 P^2 + 1) with P = 1 + p, so 8 P^4 - 8 P^2 + 1 + k = 0:
    // P^2 = 1/2 + j sqrt(2 (k - 1)) / 4, on the axis at k = 17, p = j / sqrt 2.
    { FilterModel::diode, 17.0, std::sqrt (2.0),
      [] (double k) { return std::sqrt (std::complex<double> (0.5, std::sqrt (2.0 * (k - 1.0)) / 4.0)) - 1.0; } },
    // (1 + p)^2 - k p = 0: threshold 2 at p = j.
    { FilterModel::sallenKey, 2.0, 1.0,
      [] (double k) { return std::complex<double> (k - 2.0, std::sqrt (4.0 - (k - 2.0) * (k - 2.0))) / 2.0; } },
    // (1 + p)^8 = -k: threshold 1 / cos^8(pi / 8) at p = j tan(pi / 8).
    { FilterModel::eightPole, 1.0 / std::pow (std::cos (pi / 8.0), 8), 1.0 + std::sqrt (2.0),
      [] (double k) { return std::pow (k, 0.125) * std::polar (1.0, pi / 8.0) - 1.0; } },
};

std::complex<double> discretePole (const Oscillation& row, double k, double fc, double rate)
{
    const double g = std::tan (pi * row.tuningFactor * fc / rate);
    const auto p = row.pole (k);
    return (1.0 + g * p) / (1.0 - g * p);
}

double thresholdOf (FilterModel model)
{
    for (const auto& row : oscillations)
        if (row.model == model)
            return row.threshold;
    return 4.0; // "Clean", as the four-pole ladders
}
} // namespace

TEST (AnalogCores, SmallSignalsSeeTheLinearLadderOfTheirTopology)
{
    const double rate = 192000.0, fc = 1000.0, amplitude = 1e-3;
    struct Row
    {
        FilterModel model;
        bool adaa;
        double kFraction; // of the linear threshold
    };
    const Row rows[] = { { FilterModel::classic, false, 0.5 },  { FilterModel::classic, true, 0.5 },
                         { FilterModel::ota, false, 0.5 },      { FilterModel::transistor, false, 0.5 },
                         { FilterModel::diode, false, 0.5 },    { FilterModel::sallenKey, false, 0.4 },
                         { FilterModel::eightPole, false, 0.5 } };

    for (const auto& row : rows)
        for (const auto mode : { FilterMode::lp24, FilterMode::bp12, FilterMode::hp24, FilterMode::notch })
            for (const int32_t quality : { index (SolverQuality::draft), index (SolverQuality::normal) })
            {
                const double k = row.kFraction * thresholdOf (row.model);
                LadderSetup setup;
                setup.model = row.model;
                setup.rate = rate;
                setup.cutoffHz = fc;
                setup.k = k;
                setup.mode = index (mode);
                setup.quality = quality;
                setup.adaa = row.adaa;
                auto r = makeLadder (setup);
                // The notches null at the cutoff itself: measure them either side of it.
                const double nearHz = mode == FilterMode::notch ? 2.0 * fc : fc;
                for (const double f : { nearHz, 0.5 * fc })
                {
                    const double measured =
                        measure::sineGain ([&] (double s) { return r.process (amplitude * s) / amplitude; }, f, rate);
                    const double expected = std::abs (linearLimit (row.model, index (mode), f, fc, rate, k));
                    EXPECT_NEAR (measure::toDb (measured), measure::toDb (expected), 0.01)
                        << modelName (row.model) << (row.adaa ? " adaa" : "") << " mode " << index (mode) << " quality "
                        << quality << " at " << f << " Hz";
                }
            }
}

TEST (AnalogCores, LargeDcSettlesOnTheLoopsFixedPoint)
{
    // At DC every one-pole passes its input, so the loop reduces to a scalar equation:
    //   tanh at the ladder input (Classic, Diode, 8-Pole): y = tanh(x - k y);
    //   saturating stages (OTA, Transistor): equal stage outputs, y = x - k y, so y = x / (1 + k);
    //   Sallen-Key: v = y1 - y2 = 0, the low-pass passes x.
    const double rate = 48000.0, x = 3.0;
    struct Row
    {
        FilterModel model;
        double k;
    };
    for (const auto& row :
         { Row{ FilterModel::classic, 3.0 }, Row{ FilterModel::ota, 3.0 }, Row{ FilterModel::transistor, 3.0 },
           Row{ FilterModel::diode, 12.0 }, Row{ FilterModel::sallenKey, 1.5 }, Row{ FilterModel::eightPole, 1.5 } })
        for (const int32_t quality : everyQuality)
        {
            double expected = x / (1.0 + row.k);
            if (row.model == FilterModel::classic || row.model == FilterModel::diode ||
                row.model == FilterModel::eightPole)
                expected = bisect ([&] (double y) { return y - std::tanh (x - row.k * y); }, -1.0, 1.0);
            if (row.model == FilterModel::sallenKey)
                expected = x;

            LadderSetup setup;
            setup.model = row.model;
            setup.rate = rate;
            setup.cutoffHz = 2000.0;
            setup.k = row.k;
            setup.quality = quality;
            auto r = makeLadder (setup);
            for (int i = 0; i < 24000; ++i)
                r.process (x);
            double sum = 0.0;
            for (int i = 0; i < 4800; ++i)
                sum += r.process (x);
            EXPECT_NEAR (sum / 4800.0, expected, 1e-6)
                << modelName (row.model) << " quality " << quality << " k " << row.k;
        }
}

TEST (AnalogCores, SelfOscillationThresholdAndFrequency)
{
    const double rate = 48000.0, fc = 1000.0;
    const size_t length = 96000, tail = 72000;
    for (const auto& row : oscillations)
    {
        const auto atThreshold = discretePole (row, row.threshold, fc, rate);
        const double thresholdHz = std::arg (atThreshold) * rate / (2.0 * pi);
        const auto growing = discretePole (row, 1.03 * row.threshold, fc, rate);
        const double growingHz = std::arg (growing) * rate / (2.0 * pi);
        const double growthPerSecond = std::log (std::abs (growing)) * rate;
        const auto decaying = discretePole (row, 0.97 * row.threshold, fc, rate);
        const double decayHz = std::arg (decaying) * rate / (2.0 * pi);
        const double decayPerSecond = std::log (std::abs (decaying)) * rate;

        for (const int32_t quality : everyQuality)
        {
            const auto prepared = [&] (double k)
            {
                LadderSetup setup;
                setup.model = row.model;
                setup.rate = rate;
                setup.cutoffHz = fc;
                setup.k = k;
                setup.quality = quality;
                return makeLadder (setup);
            };
            const auto idle = [&] (double k)
            {
                auto r = prepared (k);
                return run (r, std::vector<double> (length, 0.0));
            };
            const auto label = [&]
            { return std::string (modelName (row.model)) + " quality " + std::to_string (quality); };

            // Below the threshold the noise rings and dies away.
            EXPECT_LT (measure::rms (idle (0.97 * row.threshold), tail), 1e-4) << label();

            // A ring excited there decays at the root's rate: 10 ms windows three time constants apart.
            {
                auto r = prepared (0.97 * row.threshold);
                run (r, sine (decayHz, rate, 1e-3, 4800));
                const auto ring = run (r, std::vector<double> (9600, 0.0));
                const auto apart = static_cast<long> (std::lround (-3.0 / decayPerSecond * rate));
                const std::vector<double> early (ring.begin(), ring.begin() + 480);
                const std::vector<double> late (ring.begin() + apart, ring.begin() + apart + 480);
                const double measuredDecay =
                    std::log (measure::rms (late) / measure::rms (early)) * rate / static_cast<double> (apart);
                EXPECT_NEAR (measuredDecay, decayPerSecond, 0.02 * -decayPerSecond) << label();
            }

            // Just above it the noise grows into a tone; while it is still small (below 1e-2) the
            // loop is linear: it rings at the root's frequency and grows at the root's rate.
            const auto above = idle (1.03 * row.threshold);
            size_t onset = 0;
            while (onset < length && std::abs (above[onset]) < 1e-2)
                ++onset;
            ASSERT_LT (onset, length) << label();
            ASSERT_GT (onset, 2000u) << label();
            const std::vector<double> growth (above.begin() + static_cast<long> (onset - 2000),
                                              above.begin() + static_cast<long> (onset));
            const double growthHz = zeroCrossingFrequency (growth, rate);
            EXPECT_NEAR (growthHz, growingHz, 0.002 * growingHz) << label();
            const std::vector<double> early (growth.begin(), growth.begin() + 500);
            const std::vector<double> late (growth.end() - 500, growth.end());
            const double measuredGrowth = std::log (measure::rms (late) / measure::rms (early)) * rate / 1500.0;
            EXPECT_NEAR (measuredGrowth, growthPerSecond, 0.1 * growthPerSecond) << label();

            // At the ceiling: a sustained, bounded tone. Saturation moves it; the OTA's stages
            // saturate their input differences, lowering their effective cutoff, most of all.
            const double ceiling = maxResonanceForModel (index (row.model));
            const auto full = idle (ceiling);
            const std::vector<double> settled (full.begin() + static_cast<long> (tail), full.end());
            const double fullHz = zeroCrossingFrequency (settled, rate);
            const double drift = row.model == FilterModel::ota ? 0.3 : 0.05;
            EXPECT_NEAR (fullHz, thresholdHz, drift * thresholdHz) << label();
            EXPECT_GT (measure::rms (settled), 0.01) << label();
            EXPECT_LT (measure::peakAbs (settled), 10.0) << label();
        }
    }

    // "Clean" stops just short of its threshold: a loud but decaying ring, no tone of its own.
    LadderSetup setup;
    setup.rate = rate;
    setup.k = maxResonanceForModel (index (FilterModel::clean));
    auto r = makeLadder (setup);
    EXPECT_LT (measure::rms (run (r, std::vector<double> (length, 0.0)), tail), 1e-3);
}

namespace
{
constexpr double hardStep = 4.0;

const auto sallenKeySaturation = [] (double v) { return 0.8 * std::asinh (v) + 0.2 * v; };

// The mean of tanh over [b, a], ln cosh written out; the solves never meet a - b below 1e-4 here.
double meanOfTanh (double a, double b)
{
    return (std::log (std::cosh (a)) - std::log (std::cosh (b))) / (a - b);
}
} // namespace

// One hard step at the fixture where the prewarped gain is 1 (G = o = 1/2): the first output
// samples follow from the loop equations alone, and differ between the linearised and the Newton
// solve, so each core's solver rules show in what it outputs.

TEST (HardTransientFirstSamples, Classic)
{
    // y4 = tanh(u) / 16 from rest, where draft solves u (1 + k / 16) = x (the secant slope of tanh
    // at the rest value 0 is 1) and Newton u + k tanh(u) / 16 = x. The second sample: a stage at
    // g = 1 is (in + previous in) / 2, so S = 4 tanh(u0) / 16 and draft uses the secant through u0.
    const double k = 3.0;
    for (const int32_t quality : everyQuality)
    {
        auto r = makeLadder (unitGainFixture (FilterModel::classic, k, quality));
        const auto noise = upcomingNoise (r, 2);
        const double y0 = r.process (hardStep);
        const double y1 = r.process (hardStep);
        const double x0 = hardStep + noise[0], x1 = hardStep + noise[1];
        double u0, u1;
        if (quality == index (SolverQuality::draft))
        {
            u0 = x0 / (1.0 + k / 16.0);
            const double S = 4.0 * std::tanh (u0) / 16.0;
            u1 = (x1 - k * S) / (1.0 + k / 16.0 * std::tanh (u0) / u0);
        }
        else
        {
            u0 = bisect ([&] (double u) { return u + k * std::tanh (u) / 16.0 - x0; }, -10.0, 10.0);
            const double S = 4.0 * std::tanh (u0) / 16.0;
            u1 = bisect ([&] (double u) { return u + k * (std::tanh (u) / 16.0 + S) - x1; }, -10.0, 10.0);
        }
        EXPECT_NEAR (y0, std::tanh (u0) / 16.0, 1e-14) << "quality " << quality;
        EXPECT_NEAR (y1, (std::tanh (u1) + 4.0 * std::tanh (u0)) / 16.0, 1e-14) << "quality " << quality;
    }
}

TEST (HardTransientFirstSamples, ClassicAntiAliased)
{
    // At g = 1: v = 1, a = 0, so y1 = T and y4 = T / 8 from rest. The iteration starts at the last
    // solved input; from rest that is 0 = p, where the mean is tanh(0) with slope 1/2: draft's
    // single Newton step lands on u = x / (1 + k / 16), then T = ln cosh(u) / u.
    const double k = 3.0;
    for (const int32_t quality : everyQuality)
    {
        auto r = makeLadder (unitGainFixture (FilterModel::classic, k, quality, true));
        const double x0 = hardStep + upcomingNoise (r, 1)[0];
        const double y = r.process (hardStep);
        const auto mean = [] (double u) { return std::log (std::cosh (u)) / u; };
        const double u = quality == index (SolverQuality::draft)
                             ? x0 / (1.0 + k / 16.0)
                             : bisect ([&] (double v) { return v + k * mean (v) / 8.0 - x0; }, 0.1, 10.0);
        EXPECT_NEAR (y, mean (u) / 8.0, 1e-14) << "quality " << quality;
        EXPECT_NEAR (r.adaaPrevious, u, 1e-12) << "quality " << quality;
    }
}

TEST (HardTransientFirstSamples, AntiAliasedNewtonStartsAtTheLastSolvedInput)
{
    // From rest but for the last solved input L and the point p where the path last evaluated:
    // with the stages at 0, y4 = T / 8 and the loop is u + k mean(u, p) / 8 = x. Draft takes one
    // Newton step from L, with the slope of the mean, (tanh(L) - mean) / (L - p); the output is
    // the mean over [p, u] for where that step lands.
    const double k = 3.0, L = 1.2, p = 0.3;
    for (const int32_t quality : everyQuality)
    {
        auto r = makeLadder (unitGainFixture (FilterModel::classic, k, quality, true));
        r.lastInput = L;
        r.adaaPrevious = p;
        const double x = hardStep + upcomingNoise (r, 1)[0];
        double u;
        if (quality == index (SolverQuality::draft))
        {
            const double mean = meanOfTanh (L, p);
            const double slope = (std::tanh (L) - mean) / (L - p);
            u = L - (k * mean / 8.0 + L - x) / (1.0 + k * slope / 8.0);
        }
        else
        {
            u = bisect ([&] (double v) { return v + k * meanOfTanh (v, p) / 8.0 - x; }, 1.0, 10.0);
        }
        EXPECT_NEAR (r.process (hardStep), meanOfTanh (u, p) / 8.0, 1e-14) << "quality " << quality;
        EXPECT_NEAR (r.lastInput, u, 1e-12) << "quality " << quality;
        EXPECT_NEAR (r.adaaPrevious, u, 1e-12) << "quality " << quality;
    }
}

TEST (HardTransientFirstSamples, OtaAndTransistor)
{
    // From rest but for the last solved input L every secant slope is 1 except the one through
    // L: m = tanh(L) / L (1 at L = 0), taken by the first stage's difference (OTA) or by the
    // ladder input (transistor). The prediction is then the ladder with its first stage's gain
    // changed: OTA y1 = u m / (1 + m), transistor y1 = u m / 2, each further stage half the one
    // before, u = x - k y4. Draft applies the explicit update to it, normal two dense Newton
    // iterations, ultra the converged solution. The update's own ladder input, x - k Y4, is what
    // the high-pass mixes see and what the next sample's slopes start from.
    const double k = 2.0;
    for (const bool transistorStages : { false, true })
        for (const double L : { 0.0, 1.5 })
            for (const int32_t quality : everyQuality)
            {
                const FilterModel model = transistorStages ? FilterModel::transistor : FilterModel::ota;
                const auto label = std::string (modelName (model)) + " quality " + std::to_string (quality) +
                                   " last input " + std::to_string (L);
                auto lowPass = makeLadder (unitGainFixture (model, k, quality));
                auto highPass = lowPass;
                highPass.mode = index (FilterMode::hp12);
                lowPass.lastInput = highPass.lastInput = L;
                const double x = hardStep + upcomingNoise (lowPass, 1)[0];
                const double yLow = lowPass.process (hardStep);
                const double yHigh = highPass.process (hardStep);

                const double m = L == 0.0 ? 1.0 : std::tanh (L) / L;
                const double firstGain = transistorStages ? m / 2.0 : m / (1.0 + m);
                const double uPredicted = x / (1.0 + k * firstGain / 8.0);
                std::array<double, 4> ys{ firstGain * uPredicted, firstGain * uPredicted / 2.0,
                                          firstGain * uPredicted / 4.0, firstGain * uPredicted / 8.0 };
                if (quality != index (SolverQuality::draft))
                {
                    const bool normal = quality == index (SolverQuality::normal);
                    ys = denseLadderNewton (transistorStages, {}, 1.0, x, k, ys, normal ? 2 : 8, normal ? 1e-7 : 1e-11)
                             .y;
                }
                const double u = x - k * ys[3];
                const auto Y = explicitLadderUpdate (transistorStages, {}, 1.0, u, ys);
                const double y0 = x - k * Y[3];

                EXPECT_NEAR (yLow, Y[3], 1e-12) << label;
                EXPECT_NEAR (lowPass.lastInput, y0, 1e-12) << label;
                EXPECT_NEAR (yHigh, y0 - 2.0 * Y[0] + Y[1], 1e-12) << label;
                if (quality == index (SolverQuality::draft))
                {
                    // Unrefined, the update's ladder input is far from the solved one.
                    EXPECT_GT (std::abs (y0 - u), 1e-3) << label;
                }

                if (quality == index (SolverQuality::ultra) && L == 0.0)
                {
                    // Converged: the output is the solution of the implicit ladder itself.
                    const auto chain = [&] (double y4)
                    {
                        double previous = x - k * y4;
                        for (int i = 0; i < 4; ++i)
                        {
                            const double in = previous;
                            previous =
                                transistorStages
                                    ? bisect ([&] (double v) { return v + std::tanh (v) - std::tanh (in); }, -5, 5)
                                    : bisect ([&] (double v) { return v - std::tanh (in - v); }, -5, 5);
                        }
                        return previous;
                    };
                    const double solved = bisect ([&] (double y4) { return y4 - chain (y4); }, -2.0, 2.0);
                    EXPECT_NEAR (yLow, solved, 1e-9) << label;
                }
            }
}

TEST (HardTransientFirstSamples, RefinementEndsOnlyWhenEveryCorrectionIsSmall)
{
    // Without feedback and with silence in, the first stage's prediction from rest is already
    // right, but the second stage holds 1.5 and its prediction, the linear 0.75, is far from the
    // solution of y2 = 1.5 + phi: the first iteration corrects the first stage by nothing and the
    // second by a lot. The refinement goes on until every correction is small, as dense Newton
    // with its test on the largest correction does.
    const std::array<double, 4> s{ 0.0, 1.5, 0.0, 0.0 };
    for (const bool transistorStages : { false, true })
        for (const int32_t quality : { index (SolverQuality::normal), index (SolverQuality::ultra) })
        {
            const FilterModel model = transistorStages ? FilterModel::transistor : FilterModel::ota;
            const auto label = std::string (modelName (model)) + " quality " + std::to_string (quality);
            auto r = makeLadder (unitGainFixture (model, 0.0, quality));
            std::copy (s.begin(), s.end(), r.stage.begin());
            const double x = upcomingNoise (r, 1)[0];

            // Slopes 1 everywhere: yi = (y(i-1) + si) / 2.
            std::array<double, 4> predicted{};
            double previous = x;
            for (size_t i = 0; i < 4; ++i)
                previous = predicted[i] = 0.5 * (previous + s[i]);
            const auto firstIteration = denseLadderNewton (transistorStages, s, 1.0, x, 0.0, predicted, 1, 0.0).y;
            ASSERT_LT (std::abs (firstIteration[0] - predicted[0]), 1e-15) << label;
            ASSERT_GT (std::abs (firstIteration[1] - predicted[1]), 0.01) << label;

            const bool normal = quality == index (SolverQuality::normal);
            const auto refined =
                denseLadderNewton (transistorStages, s, 1.0, x, 0.0, predicted, normal ? 2 : 8, normal ? 1e-7 : 1e-11)
                    .y;
            const auto Y = explicitLadderUpdate (transistorStages, s, 1.0, x, refined);
            EXPECT_NEAR (r.process (0.0), Y[3], 1e-12) << label;
        }
}

TEST (HardTransientFirstSamples, Diode)
{
    // From rest y4 = A T with A the network's gain from T to y4 at G = 1/2, here solved from
    // the four stage equations y1 = G (T + y2), y2 = G (y1 + y3) / 2, y3 = G (y2 + y4) / 2, y4 = G y3 / 2.
    const double G = 0.5;
    // y4 = (G/2) y3; y3 = (G/2)(y2 + y4); y2 = (G/2)(y1 + y3); y1 = G (1 + y2), by substitution.
    const double h = G / 2.0;
    const double y3PerY2 = h / (1.0 - h * h);
    const double y2PerY1 = h / (1.0 - h * y3PerY2);
    const double y1 = G / (1.0 - G * y2PerY1);
    const double A = h * y3PerY2 * y2PerY1 * y1;
    const double k = 15.0;
    for (const int32_t quality : everyQuality)
    {
        auto r = makeLadder (unitGainFixture (FilterModel::diode, k, quality));
        const double x0 = hardStep + upcomingNoise (r, 1)[0];
        const double u = quality == index (SolverQuality::draft)
                             ? x0 / (1.0 + k * A)
                             : bisect ([&] (double v) { return v + k * A * std::tanh (v) - x0; }, -10.0, 10.0);
        EXPECT_NEAR (r.process (hardStep), A * std::tanh (u), 1e-14) << "quality " << quality;
    }
}

TEST (HardTransientFirstSamples, SallenKey)
{
    // c = (1 - G) G = 1/4, so v = (x + k sat(v)) / 4 from rest, and with w = x + k sat(v) the
    // stages give y1 = w / 2, y2 = w / 4. Draft replaces sat(v) by h v, h the secant slope of sat
    // through the last solved input L (1 at L = 0). The mixes: low-pass y2, band-pass y1 - y2 and
    // high-pass w - 2 y1 + y2 are all w / 4 here; the notch, high-pass plus low-pass, is w / 2.
    const double k = 2.0;
    for (const double L : { 0.0, 2.0 })
        for (const int32_t quality : everyQuality)
            for (int32_t mode = index (FilterMode::lp24); mode <= index (FilterMode::notch); ++mode)
            {
                auto r = makeLadder (unitGainFixture (FilterModel::sallenKey, k, quality));
                r.mode = mode;
                r.lastInput = L;
                const double x0 = hardStep + upcomingNoise (r, 1)[0];
                const double h = L == 0.0 ? 1.0 : sallenKeySaturation (L) / L;
                const double v =
                    quality == index (SolverQuality::draft)
                        ? 0.25 * x0 / (1.0 - 0.25 * k * h)
                        : bisect ([&] (double z) { return z - 0.25 * (x0 + k * sallenKeySaturation (z)); }, -20, 20);
                const double w = x0 + k * sallenKeySaturation (v);
                const double expected = mode == index (FilterMode::notch) ? w / 2.0 : w / 4.0;
                EXPECT_NEAR (r.process (hardStep), expected, 1e-13)
                    << "quality " << quality << " mode " << mode << " last input " << L;
                EXPECT_NEAR (r.lastInput, v, 1e-12) << "quality " << quality << " last input " << L;
            }
}

TEST (HardTransientFirstSamples, EightPole)
{
    // y8 = tanh(u) / 256 from rest.
    const double k = 2.0;
    for (const int32_t quality : everyQuality)
    {
        auto r = makeLadder (unitGainFixture (FilterModel::eightPole, k, quality));
        const double x0 = hardStep + upcomingNoise (r, 1)[0];
        const double u = quality == index (SolverQuality::draft)
                             ? x0 / (1.0 + k / 256.0)
                             : bisect ([&] (double v) { return v + k * std::tanh (v) / 256.0 - x0; }, -10, 10);
        EXPECT_NEAR (r.process (hardStep), std::tanh (u) / 256.0, 1e-15) << "quality " << quality;
    }
}

TEST (AnalogCores, WhatEachCoreLeavesInTheTaps)
{
    // The taps carry y1..y4 to the next sample's slopes of the OTA and transistor ladders. The
    // four-pole cores write their stage outputs (y4 is the "LP 24" output), the Sallen-Key its two
    // and zeros above them, and the 8-Pole leaves them as the last four-pole sample left them.
    const auto signal = musicalSignal (96000.0, 1.0, 300);
    const std::array<double, 4> before{ 0.1, -0.2, 0.3, -0.4 };
    for (const FilterModel model : analogModels())
        for (const int32_t quality : everyQuality)
        {
            LadderSetup setup;
            setup.model = model;
            setup.rate = 96000.0;
            setup.k = 0.5 * maxResonanceForModel (index (model));
            setup.quality = quality;
            auto r = makeLadder (setup);
            r.tap = before;
            double out = 0.0;
            for (const double x : signal)
                out = r.process (x);
            const auto label = std::string (modelName (model)) + " quality " + std::to_string (quality);
            if (model == FilterModel::eightPole)
            {
                EXPECT_EQ (r.tap, before) << label;
            }
            else if (model == FilterModel::sallenKey)
            {
                EXPECT_EQ (r.tap[1], out) << label;
                EXPECT_EQ (r.tap[2], 0.0) << label;
                EXPECT_EQ (r.tap[3], 0.0) << label;
            }
            else
            {
                EXPECT_EQ (r.tap[3], out) << label;
            }
        }
}

TEST (AnalogCores, WithoutFeedbackTheScalarSolvesAgreeOnEveryQuality)
{
    // k = 0: the loop equation is u = x, solved exactly by the linearised start and by Newton alike.
    const auto signal = musicalSignal (96000.0, 2.0, 3000);
    for (const auto& [model, adaaOn] : { std::pair{ FilterModel::classic, false },
                                         { FilterModel::classic, true },
                                         { FilterModel::diode, false },
                                         { FilterModel::eightPole, false } })
    {
        LadderSetup setup;
        setup.model = model;
        setup.rate = 96000.0;
        setup.adaa = adaaOn;
        setup.quality = index (SolverQuality::draft);
        auto draftRecord = makeLadder (setup);
        const auto draft = run (draftRecord, signal);
        for (const int32_t quality : { index (SolverQuality::normal), index (SolverQuality::ultra) })
        {
            setup.quality = quality;
            auto r = makeLadder (setup);
            const auto out = run (r, signal);
            for (size_t i = 0; i < out.size(); ++i)
                ASSERT_EQ (out[i], draft[i])
                    << modelName (model) << (adaaOn ? " adaa" : "") << " quality " << quality << " sample " << i;
        }
    }
}

TEST (AnalogCores, AntiAliasingActsOnlyOnClassicLowAndBandPass)
{
    const auto signal = musicalSignal (96000.0, 1.5, 2000);
    for (const FilterModel model : analogModels())
        for (int32_t mode = index (FilterMode::lp24); mode <= index (FilterMode::notch); ++mode)
        {
            LadderSetup setup;
            setup.model = model;
            setup.rate = 96000.0;
            setup.k = 0.6 * maxResonanceForModel (index (model));
            setup.mode = mode;
            auto plain = makeLadder (setup);
            setup.adaa = true;
            auto switched = makeLadder (setup);
            const auto a = run (plain, signal);
            const auto b = run (switched, signal);
            const bool expectAdaa = model == FilterModel::classic && mode <= index (FilterMode::bp12);
            size_t differing = 0;
            for (size_t i = 0; i < a.size(); ++i)
                differing += a[i] != b[i] ? 1u : 0u;
            if (expectAdaa)
            {
                EXPECT_GT (differing, a.size() / 2) << modelName (model) << " mode " << mode;
                EXPECT_NE (switched.adaaPrevious, 0.0) << modelName (model) << " mode " << mode;
            }
            else
            {
                EXPECT_EQ (differing, 0u) << modelName (model) << " mode " << mode;
                EXPECT_EQ (switched.adaaPrevious, 0.0) << modelName (model) << " mode " << mode;
            }
        }
}
