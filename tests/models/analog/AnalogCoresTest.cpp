// The nonlinear analog cores against what their equations imply: the linear limit for small
// signals, the DC fixed point for large ones, the self-oscillation threshold and frequency, and
// the first samples of a hard transient at the fixture where the prewarped gain is 1.

#include "AnalogTestRecords.h"

#include "SignalMeasure.h"
#include "analog/TanhAdaa.h"
#include "framework/SolverSettings.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <iostream>
#include <string>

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
    struct Case
    {
        int32_t quality;
        int scalar, antiAliased, refinement;
        double scalarTolerance, refinementTolerance;
    };
    for (const auto& c :
         { Case{ 0, 0, 1, 0, 1e-8, 1e-7 }, Case{ 1, 4, 4, 2, 1e-8, 1e-7 }, Case{ 2, 16, 16, 8, 1e-12, 1e-11 },
           Case{ 3, 16, 16, 8, 1e-12, 1e-11 }, // out of range counts as ultra
           Case{ -1, 16, 16, 8, 1e-12, 1e-11 } })
    {
        EXPECT_EQ (scalarLoopSettings (c.quality).maxIterations, c.scalar) << "quality " << c.quality;
        EXPECT_EQ (antiAliasedLoopSettings (c.quality).maxIterations, c.antiAliased) << "quality " << c.quality;
        EXPECT_EQ (ladderRefinementSettings (c.quality).maxIterations, c.refinement) << "quality " << c.quality;
        // Draft runs no scalar or refinement iteration, so only the other rows have a tolerance to check.
        EXPECT_EQ (c.scalar > 0 ? scalarLoopSettings (c.quality).tolerance : c.scalarTolerance, c.scalarTolerance)
            << "quality " << c.quality;
        EXPECT_EQ (c.refinement > 0 ? ladderRefinementSettings (c.quality).tolerance : c.refinementTolerance,
                   c.refinementTolerance)
            << "quality " << c.quality;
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
    int32_t model;
    double threshold;
    double tuningFactor;
    std::function<std::complex<double> (double k)> pole;
};

const Oscillation oscillations[] = {
    // (1 + p)^4 = -k: threshold 4 at p = j.
    { classic, 4.0, 1.0, [] (double k) { return std::pow (k, 0.25) * std::polar (1.0, pi / 4.0) - 1.0; } },
    { ota, 4.0, 1.0, [] (double k) { return std::pow (k, 0.25) * std::polar (1.0, pi / 4.0) - 1.0; } },
    { transistor, 4.0, 1.0, [] (double k) { return std::pow (k, 0.25) * std::polar (1.0, pi / 4.0) - 1.0; } },
    // The diode network is 1 / (8 P^4 - 8 P^2 + 1) with P = 1 + p, so 8 P^4 - 8 P^2 + 1 + k = 0:
    // P^2 = 1/2 + j sqrt(2 (k - 1)) / 4, on the axis at k = 17, p = j / sqrt 2.
    { diode, 17.0, std::sqrt (2.0),
      [] (double k) { return std::sqrt (std::complex<double> (0.5, std::sqrt (2.0 * (k - 1.0)) / 4.0)) - 1.0; } },
    // (1 + p)^2 - k p = 0: threshold 2 at p = j.
    { sallenKey, 2.0, 1.0,
      [] (double k) { return std::complex<double> (k - 2.0, std::sqrt (4.0 - (k - 2.0) * (k - 2.0))) / 2.0; } },
    // (1 + p)^8 = -k: threshold 1 / cos^8(pi / 8) at p = j tan(pi / 8).
    { eightPole, 1.0 / std::pow (std::cos (pi / 8.0), 8), 1.0 + std::sqrt (2.0),
      [] (double k) { return std::pow (k, 0.125) * std::polar (1.0, pi / 8.0) - 1.0; } },
};

std::complex<double> discretePole (const Oscillation& row, double k, double fc, double rate)
{
    const double g = std::tan (pi * row.tuningFactor * fc / rate);
    const auto p = row.pole (k);
    return (1.0 + g * p) / (1.0 - g * p);
}
} // namespace

TEST (AnalogCores, SmallSignalsSeeTheLinearLadderOfTheirTopology)
{
    const double rate = 192000.0, fc = 1000.0, amplitude = 1e-3;
    struct Row
    {
        int32_t model;
        bool adaa;
        double kFraction; // of the linear threshold
    };
    const Row rows[] = { { classic, false, 0.5 },    { classic, true, 0.5 }, { ota, false, 0.5 },
                         { transistor, false, 0.5 }, { diode, false, 0.5 },  { sallenKey, false, 0.4 },
                         { eightPole, false, 0.5 } };
    const double thresholds[] = { 4.0, 4.0, 4.0, 4.0, 17.0, 2.0, 1.0 / std::pow (std::cos (pi / 8.0), 8) };

    for (const auto& row : rows)
        for (const int32_t mode : { 0, 3, 4 })
            for (const int32_t quality : { 0, 1 })
            {
                const double k = row.kFraction * thresholds[row.model];
                LadderSetup setup;
                setup.model = row.model;
                setup.rate = rate;
                setup.cutoffHz = fc;
                setup.k = k;
                setup.mode = mode;
                setup.quality = quality;
                setup.adaa = row.adaa;
                auto r = makeLadder (setup);
                for (const double f : { fc, 0.5 * fc })
                {
                    const double measured =
                        measure::sineGain ([&] (double s) { return r.process (amplitude * s) / amplitude; }, f, rate);
                    const double expected = std::abs (linearLimit (row.model, mode, f, fc, rate, k));
                    EXPECT_NEAR (measure::toDb (measured), measure::toDb (expected), 0.01)
                        << modelName (row.model) << (row.adaa ? " adaa" : "") << " mode " << mode << " quality "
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
        int32_t model;
        double k;
    };
    for (const auto& row : { Row{ classic, 3.0 }, Row{ ota, 3.0 }, Row{ transistor, 3.0 }, Row{ diode, 12.0 },
                             Row{ sallenKey, 1.5 }, Row{ eightPole, 1.5 } })
        for (const int32_t quality : { 0, 1, 2 })
        {
            double expected = x / (1.0 + row.k);
            if (row.model == classic || row.model == diode || row.model == eightPole)
                expected = bisect ([&] (double y) { return y - std::tanh (x - row.k * y); }, -1.0, 1.0);
            if (row.model == sallenKey)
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
        // The closed form's own root sits on the unit circle at the threshold.
        EXPECT_NEAR (std::abs (discretePole (row, row.threshold, fc, rate)), 1.0, 1e-12) << modelName (row.model);
        const auto atThreshold = discretePole (row, row.threshold, fc, rate);
        const double thresholdHz = std::arg (atThreshold) * rate / (2.0 * pi);
        const auto growing = discretePole (row, 1.03 * row.threshold, fc, rate);
        const double growingHz = std::arg (growing) * rate / (2.0 * pi);
        const double growthPerSecond = std::log (std::abs (growing)) * rate;

        for (const int32_t quality : { 0, 1, 2 })
        {
            const auto idle = [&] (double k)
            {
                LadderSetup setup;
                setup.model = row.model;
                setup.rate = rate;
                setup.cutoffHz = fc;
                setup.k = k;
                setup.quality = quality;
                auto r = makeLadder (setup);
                return run (r, std::vector<double> (length, 0.0));
            };
            const auto label = [&]
            { return std::string (modelName (row.model)) + " quality " + std::to_string (quality); };

            // Below the threshold the noise rings and dies away.
            EXPECT_LT (measure::rms (idle (0.97 * row.threshold), tail), 1e-4) << label();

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
            const double ceiling = maxResonanceForModel (row.model);
            const auto full = idle (ceiling);
            const std::vector<double> settled (full.begin() + static_cast<long> (tail), full.end());
            const double fullHz = zeroCrossingFrequency (settled, rate);
            const double drift = row.model == ota ? 0.3 : 0.05;
            EXPECT_NEAR (fullHz, thresholdHz, drift * thresholdHz) << label();
            EXPECT_GT (measure::rms (settled), 0.01) << label();
            EXPECT_LT (measure::peakAbs (settled), 10.0) << label();

            std::cout << "[oscillation] " << label() << ": threshold " << row.threshold << " at " << thresholdHz
                      << " Hz; at 1.03x grows " << measuredGrowth << "/s (root " << growthPerSecond << ") at "
                      << growthHz << " Hz (root " << growingHz << "); at ceiling " << ceiling << ": " << fullHz
                      << " Hz, rms " << measure::rms (settled) << "\n";
        }
    }

    // "Clean" stops just short of its threshold: a loud but decaying ring, no tone of its own.
    LadderSetup setup;
    setup.rate = rate;
    setup.k = maxResonanceForModel (clean);
    auto r = makeLadder (setup);
    EXPECT_LT (measure::rms (run (r, std::vector<double> (length, 0.0)), tail), 1e-3);
}

namespace
{
// One hard step from rest at the fixture g = 1 (G = o = 1/2): the first output samples follow
// from the loop equations alone, and differ between the linearised and the Newton solve.
LadderSetup fixture (int32_t model, double k, int32_t quality, bool adaaOn = false)
{
    LadderSetup setup;
    setup.model = model;
    setup.rate = 48000.0;
    setup.cutoffHz = 12000.0;
    if (model == diode)
        setup.cutoffHz = 12000.0 / std::sqrt (2.0);
    if (model == eightPole)
        setup.cutoffHz = 12000.0 / (1.0 + std::sqrt (2.0));
    setup.k = k;
    setup.quality = quality;
    setup.adaa = adaaOn;
    return setup;
}

// Dense Newton on the four stage equations of the OTA or transistor ladder from rest (s = 0,
// g = 1), residual R_i = phi_i(y) - y_i with u = x - k y4, Jacobian by hand, Gaussian elimination.
std::array<double, 4> denseLadderNewton (bool transistorStages, double x, double k, std::array<double, 4> y,
                                         int maxIterations, double tolerance)
{
    const auto sech2 = [] (double z) { return 1.0 - std::tanh (z) * std::tanh (z); };
    for (int iteration = 0; iteration < maxIterations; ++iteration)
    {
        const double u = x - k * y[3];
        double J[4][5]{};
        for (int i = 0; i < 4; ++i)
        {
            const double previous = i == 0 ? u : y[static_cast<size_t> (i - 1)];
            const double own = y[static_cast<size_t> (i)];
            double phi, dOwn, dPrevious;
            if (transistorStages)
            {
                phi = std::tanh (previous) - std::tanh (own);
                dOwn = -sech2 (own);
                dPrevious = sech2 (previous);
            }
            else
            {
                phi = std::tanh (previous - own);
                dOwn = -sech2 (previous - own);
                dPrevious = sech2 (previous - own);
            }
            J[i][i] = dOwn - 1.0;
            if (i == 0)
                J[0][3] += dPrevious * -k; // du/dy4
            else
                J[i][i - 1] = dPrevious;
            J[i][4] = -(phi - own);
        }
        for (int c = 0; c < 4; ++c)
        {
            int pivot = c;
            for (int row = c + 1; row < 4; ++row)
                if (std::abs (J[row][c]) > std::abs (J[pivot][c]))
                    pivot = row;
            for (int col = 0; col < 5; ++col)
                std::swap (J[c][col], J[pivot][col]);
            for (int row = c + 1; row < 4; ++row)
            {
                const double factor = J[row][c] / J[c][c];
                for (int col = c; col < 5; ++col)
                    J[row][col] -= factor * J[c][col];
            }
        }
        std::array<double, 4> d{};
        for (int i = 3; i >= 0; --i)
        {
            double sum = J[i][4];
            for (int col = i + 1; col < 4; ++col)
                sum -= J[i][col] * d[static_cast<size_t> (col)];
            d[static_cast<size_t> (i)] = sum / J[i][i];
        }
        double largest = 0.0;
        for (size_t i = 0; i < 4; ++i)
        {
            y[i] += d[i];
            largest = std::max (largest, std::abs (d[i]));
        }
        if (largest < tolerance)
            break;
    }
    return y;
}

// The explicit update from rest with g = 1: Y_i = e_i, each stage seeing the new Y of the one before.
double explicitUpdateFromRest (bool transistorStages, double u, const std::array<double, 4>& y)
{
    double previous = u;
    for (const double own : y)
        previous = transistorStages ? std::tanh (previous) - std::tanh (own) : std::tanh (previous - own);
    return previous;
}
} // namespace

TEST (AnalogCores, HardTransientFirstSamplesPinTheSolverRules)
{
    const double step = 4.0;

    // Classic, plain path: y4 = tanh(u) / 16 from rest, where draft solves u (1 + k / 16) = x
    // (the secant slope of tanh at the rest value 0 is 1) and Newton u + k tanh(u) / 16 = x.
    // The second sample: a stage at g = 1 is (in + previous in) / 2, so S = 4 tanh(u0) / 16 and
    // draft uses the secant through u0.
    {
        const double k = 3.0;
        for (const int32_t quality : { 0, 1, 2 })
        {
            auto r = makeLadder (fixture (classic, k, quality));
            const auto noise = upcomingNoise (r, 2);
            const double y0 = r.process (step);
            const double y1 = r.process (step);
            const double x0 = step + noise[0], x1 = step + noise[1];
            double u0, u1;
            if (quality == 0)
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

    // Classic, anti-aliased path at g = 1: v = 1, a = 0, so y1 = T and y4 = T / 8. From rest the
    // iteration starts at u = 0 = p, where the mean is tanh(0) with slope 1/2: draft's single
    // Newton step lands on u = x / (1 + k / 16), then T = ln cosh(u) / u.
    {
        const double k = 3.0;
        for (const int32_t quality : { 0, 1, 2 })
        {
            auto r = makeLadder (fixture (classic, k, quality, true));
            const double x0 = step + upcomingNoise (r, 1)[0];
            const double y = r.process (step);
            const auto mean = [] (double u) { return std::log (std::cosh (u)) / u; };
            const double u = quality == 0 ? x0 / (1.0 + k / 16.0)
                                          : bisect ([&] (double v) { return v + k * mean (v) / 8.0 - x0; }, 0.1, 10.0);
            EXPECT_NEAR (y, mean (u) / 8.0, 1e-14) << "quality " << quality;
            EXPECT_NEAR (r.adaaPrevious, u, 1e-12) << "quality " << quality;
        }
    }

    // OTA and Transistor: from rest every secant slope is 1, so the prediction is the linear
    // ladder, y_i = u / 2^i with u = x / (1 + k / 16); draft applies the explicit update to it,
    // normal to two dense Newton iterations, ultra to the converged solution.
    for (const bool transistorStages : { false, true })
    {
        const double k = 2.0;
        const int32_t model = transistorStages ? transistor : ota;
        for (const int32_t quality : { 0, 1, 2 })
        {
            auto r = makeLadder (fixture (model, k, quality));
            const double x0 = step + upcomingNoise (r, 1)[0];
            const double y = r.process (step);

            const double uPredicted = x0 / (1.0 + k / 16.0);
            std::array<double, 4> ys{ uPredicted / 2.0, uPredicted / 4.0, uPredicted / 8.0, uPredicted / 16.0 };
            double u = uPredicted;
            if (quality > 0)
            {
                ys = denseLadderNewton (transistorStages, x0, k, ys, quality == 1 ? 2 : 8, quality == 1 ? 1e-7 : 1e-11);
                u = x0 - k * ys[3];
            }
            EXPECT_NEAR (y, explicitUpdateFromRest (transistorStages, u, ys), 1e-12)
                << modelName (model) << " quality " << quality;

            if (quality == 2)
            {
                // Converged: the output is the solution of the implicit ladder itself.
                const auto chain = [&] (double y4)
                {
                    double previous = x0 - k * y4;
                    for (int i = 0; i < 4; ++i)
                    {
                        const double in = previous;
                        previous = transistorStages
                                       ? bisect ([&] (double v) { return v + std::tanh (v) - std::tanh (in); }, -5, 5)
                                       : bisect ([&] (double v) { return v - std::tanh (in - v); }, -5, 5);
                    }
                    return previous;
                };
                const double solved = bisect ([&] (double y4) { return y4 - chain (y4); }, -2.0, 2.0);
                EXPECT_NEAR (y, solved, 1e-9) << modelName (model);
            }
            std::cout << "[transient] " << modelName (model) << " quality " << quality << ": first output " << y
                      << "\n";
        }
    }

    // Diode: from rest y4 = A T with A the network's gain from T to y4 at G = 1/2, here solved from
    // the four stage equations y1 = G (T + y2), y2 = G (y1 + y3) / 2, y3 = G (y2 + y4) / 2, y4 = G y3 / 2.
    {
        const double G = 0.5;
        // y4 = (G/2) y3; y3 = (G/2)(y2 + y4); y2 = (G/2)(y1 + y3); y1 = G (1 + y2), by substitution.
        const double h = G / 2.0;
        const double y3PerY2 = h / (1.0 - h * h);
        const double y2PerY1 = h / (1.0 - h * y3PerY2);
        const double y1 = G / (1.0 - G * y2PerY1);
        const double A = h * y3PerY2 * y2PerY1 * y1;
        const double k = 15.0;
        for (const int32_t quality : { 0, 1, 2 })
        {
            auto r = makeLadder (fixture (diode, k, quality));
            const double x0 = step + upcomingNoise (r, 1)[0];
            const double u = quality == 0
                                 ? x0 / (1.0 + k * A)
                                 : bisect ([&] (double v) { return v + k * A * std::tanh (v) - x0; }, -10.0, 10.0);
            EXPECT_NEAR (r.process (step), A * std::tanh (u), 1e-14) << "quality " << quality;
        }
    }

    // Sallen-Key: c = (1 - G) G = 1/4, so v = (x + k sat(v)) / 4 and y2 = w / 4 with w = x + k sat(v);
    // draft takes the slope of sat at 0, which is 1.
    {
        const double k = 2.0;
        const auto sat = [] (double v) { return 0.8 * std::asinh (v) + 0.2 * v; };
        for (const int32_t quality : { 0, 1, 2 })
        {
            auto r = makeLadder (fixture (sallenKey, k, quality));
            const double x0 = step + upcomingNoise (r, 1)[0];
            const double v = quality == 0 ? 0.25 * x0 / (1.0 - 0.25 * k)
                                          : bisect ([&] (double z) { return z - 0.25 * (x0 + k * sat (z)); }, -20, 20);
            EXPECT_NEAR (r.process (step), (x0 + k * sat (v)) / 4.0, 1e-13) << "quality " << quality;
            EXPECT_NEAR (r.lastInput, v, 1e-12) << "quality " << quality;
            EXPECT_EQ (r.tap[2], 0.0);
            EXPECT_EQ (r.tap[3], 0.0);
        }
    }

    // 8-Pole: y8 = tanh(u) / 256 from rest.
    {
        const double k = 2.0;
        for (const int32_t quality : { 0, 1, 2 })
        {
            auto r = makeLadder (fixture (eightPole, k, quality));
            const double x0 = step + upcomingNoise (r, 1)[0];
            const double u = quality == 0
                                 ? x0 / (1.0 + k / 256.0)
                                 : bisect ([&] (double v) { return v + k * std::tanh (v) / 256.0 - x0; }, -10, 10);
            EXPECT_NEAR (r.process (step), std::tanh (u) / 256.0, 1e-15) << "quality " << quality;
        }
    }
}

TEST (AnalogCores, WithoutFeedbackTheScalarSolvesAgreeOnEveryQuality)
{
    // k = 0: the loop equation is u = x, solved exactly by the linearised start and by Newton alike.
    const auto signal = musicalSignal (96000.0, 2.0, 3000);
    for (const auto& [model, adaaOn] :
         { std::pair{ classic, false }, { classic, true }, { diode, false }, { eightPole, false } })
    {
        LadderSetup setup;
        setup.model = model;
        setup.rate = 96000.0;
        setup.adaa = adaaOn;
        setup.quality = 0;
        auto draftRecord = makeLadder (setup);
        const auto draft = run (draftRecord, signal);
        for (const int32_t quality : { 1, 2 })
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
    for (int32_t model = clean; model <= eightPole; ++model)
        for (int32_t mode = 0; mode <= 6; ++mode)
        {
            LadderSetup setup;
            setup.model = model;
            setup.rate = 96000.0;
            setup.k = 0.6 * maxResonanceForModel (model);
            setup.mode = mode;
            auto plain = makeLadder (setup);
            setup.adaa = true;
            auto switched = makeLadder (setup);
            const auto a = run (plain, signal);
            const auto b = run (switched, signal);
            const bool expectAdaa = model == classic && mode <= 3;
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
