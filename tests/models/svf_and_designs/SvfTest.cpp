#include "framework/FilterTypes.h"
#include "framework/Noise.h"
#include "svf_and_designs/SvfState.h"

#include "RecoveryChecks.h"
#include "SignalMeasure.h"
#include "SvfModes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

namespace
{
constexpr double pi = 3.141592653589793;
using Complex = std::complex<double>;

SvfState makeSvf (double rate, double cutoffHz, double resonance, SvfMode mode, int iterations)
{
    SvfState state;
    state.cutoff.target = cutoffHz;
    state.resonance.target = resonance;
    state.svfMode = static_cast<int32_t> (mode);
    state.iterations = iterations;
    state.applyProcessingRate (rate, smoothingCoefficientFor (rate));
    return state;
}

double effectiveCutoff (double cutoffHz, double rate)
{
    return cutoffHz > 0.47 * rate ? 0.47 * rate : (cutoffHz < 10.0 ? 10.0 : cutoffHz);
}

double dampingFor (double resonance)
{
    return 1.2 - 1.35 * resonance;
}

// Small-signal limit: sinh(a) ~ a turns the damping 2 (h - 1) a + 2 sinh(a) into 2 h a, an
// ordinary state-variable filter D = s^2 + 2 h s + 1 normalised to the prewarped cutoff.
Complex linearResponse (SvfMode mode, double h, double omega)
{
    const Complex s (0.0, omega);
    const Complex d = s * s + 2.0 * h * s + 1.0;
    switch (mode)
    {
        case SvfMode::lowPass:
            return 1.0 / d;
        case SvfMode::bandPass:
            return s / d;
        case SvfMode::highPass:
            return s * s / d;
        case SvfMode::notch:
            return (s * s + 1.0) / d;
    }
    return 0.0;
}

// Sine gain at a small amplitude, where the sinh is linear to well below 0.01 dB.
double smallSignalGain (SvfState& state, double frequencyHz, double rate)
{
    constexpr double amplitude = 3.0e-3;
    return measure::sineGain ([&] (double x) { return state.process (amplitude * x) / amplitude; }, frequencyHz, rate,
                              0.1, 0.1);
}

// Describing function of the antisaturated damping: for a band-pass sine of amplitude A the
// fundamental of 2 (h - 1) a + 2 sinh(a) is (2 (h - 1) + 4 I1(A) / A) a, so a self-oscillation
// settles where 2 I1(A) / A = 1 - h.
double describingFunctionAmplitude (double h)
{
    auto twoI1OverA = [] (double a)
    {
        double term = 1.0, sum = 0.0; // 2 I1(A)/A = sum (A/2)^(2k) / (k! (k+1)!)
        for (int k = 0; k < 30; ++k)
        {
            sum += term;
            term *= (a * a / 4.0) / ((k + 1.0) * (k + 2.0));
        }
        return sum;
    };
    double lo = 0.0, hi = 10.0;
    for (int i = 0; i < 100; ++i)
    {
        const double mid = 0.5 * (lo + hi);
        (twoI1OverA (mid) < 1.0 - h ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// Frequency of a steady oscillation from its upward zero crossings, interpolated within samples.
double zeroCrossingFrequency (const std::vector<double>& signal, double rate, size_t start)
{
    double first = -1.0, last = -1.0;
    int cycles = -1;
    for (size_t i = start + 1; i < signal.size(); ++i)
    {
        if (signal[i - 1] < 0.0 && signal[i] >= 0.0)
        {
            const double t = static_cast<double> (i - 1) + signal[i - 1] / (signal[i - 1] - signal[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++cycles;
        }
    }
    return cycles > 0 ? rate * cycles / (last - first) : 0.0;
}

constexpr int iterationCounts[] = { 0, 4, 12 }; // draft, normal, ultra

// The solve as it stood before Draft fell back on Newton: the secant prediction, then exactly
// `iterations` Newton steps, none for Draft. Written out from the record's documented fields.
double referenceProcess (SvfState& s, double x)
{
    const double fc = s.cutoff.step (s.smoothingCoefficient);
    const double res = s.resonance.step (s.smoothingCoefficient);
    const double limited = fc > 0.47 * s.processingRate ? 0.47 * s.processingRate : (fc < 10.0 ? 10.0 : fc);
    const double g = std::tan (pi * limited / s.processingRate);
    const double h = 1.2 - 1.35 * res;
    const double r = (x - s.s2) * g + s.s1 + nextNoise (s.noiseSeed);
    const double slope = std::abs (s.lastAsinh) < 1.0e-8 ? 1.0 : s.lastSinh / s.lastAsinh;
    const double w = std::clamp (r / ((h - 1.0 + slope) * 2.0 * g + g * g + 1.0), -30.0, 30.0);
    const double b = 2.0 * g * h + (1.0 - g) * (1.0 - g);
    double c = std::sinh (w);
    for (int i = 0; i < s.iterations; ++i)
    {
        const double step = (b * std::asinh (c) + 2.0 * g * c - r) / (b / std::sqrt (c * c + 1.0) + 2.0 * g);
        c -= step;
        if (std::abs (step) < 1.0e-10)
            break;
    }
    if (!std::isfinite (c))
        c = 0.0;
    const double a = std::asinh (c);
    s.lastAsinh = a;
    s.lastSinh = c;
    const double hp = x - (2.0 * (h - 1.0) * a + 2.0 * c) - (g * a + s.s2);
    const double bp = g * hp + s.s1;
    s.s1 = bp + g * hp;
    const double lp = g * bp + s.s2;
    s.s2 = lp + g * bp;
    const double y = s.svfMode == 0 ? lp : (s.svfMode == 1 ? bp : (s.svfMode == 2 ? hp : lp + hp));
    if (!std::isfinite (y))
    {
        s.s1 = s.s2 = s.lastSinh = s.lastAsinh = 0.0;
        return 0.0;
    }
    return y;
}

bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

// Output and the whole memory, bit for bit.
::testing::AssertionResult identical (const SvfState& a, const SvfState& b, double outA, double outB)
{
    if (!sameBits (outA, outB))
        return ::testing::AssertionFailure() << "output " << outA << " vs " << outB;
    if (!sameBits (a.s1, b.s1) || !sameBits (a.s2, b.s2) || !sameBits (a.lastSinh, b.lastSinh) ||
        !sameBits (a.lastAsinh, b.lastAsinh) || a.noiseSeed != b.noiseSeed)
        return ::testing::AssertionFailure() << "memory";
    return ::testing::AssertionSuccess();
}

// Inputs that step the band-pass level hard: a square wave with an edge every 32 samples, or
// white noise, both of peak `amplitude`.
enum class Harsh
{
    square,
    noise
};

double harshInput (Harsh kind, size_t i, double amplitude, uint32_t& seed)
{
    if (kind == Harsh::square)
        return (i / 32) % 2 == 0 ? amplitude : -amplitude;
    return amplitude * 1.0e6 * nextNoise (seed);
}

// A programme-like input of about full scale: two tones and white noise.
double programme (size_t i, double rate, uint32_t& seed)
{
    const double t = static_cast<double> (i) / rate;
    return 0.5 * std::sin (2.0 * pi * 35.0 * t) + 0.3 * std::sin (2.0 * pi * 433.0 * t) +
           0.2 * 1.0e6 * nextNoise (seed);
}
} // namespace

// At the cutoff the small-signal gain of low-pass, band-pass and high-pass is 1 / (2h) with
// h = 1.2 - 1.35 res (-7.6 dB at res 0, +19.6 dB at res 0.85) and the notch is a zero; around it
// each response follows the linear state-variable filter.
TEST (SvfState, SmallSignalResponsesAreTheLinearStateVariableFilter)
{
    const double rate = 96000.0, cutoff = 1000.0;
    for (const double resonance : { 0.0, 0.3, 0.6, 0.85 })
    {
        const double h = dampingFor (resonance);
        for (const auto mode : allSvfModes)
        {
            for (const int iterations : { 0, 12 })
            {
                for (const double f : { 500.0, 1000.0, 2000.0 })
                {
                    auto state = makeSvf (rate, cutoff, resonance, mode, iterations);
                    const double omega = std::tan (pi * f / rate) / std::tan (pi * cutoff / rate);
                    const double expected = std::abs (linearResponse (mode, h, omega));
                    const double measured = smallSignalGain (state, f, rate);
                    const auto where = ::testing::Message() << "resonance " << resonance << " " << svfModeName (mode)
                                                            << " iterations " << iterations << " at " << f << " Hz";
                    if (mode == SvfMode::notch && f == cutoff)
                    {
                        EXPECT_LT (measured, 1e-3) << where;
                    }
                    else
                    {
                        EXPECT_NEAR (measure::toDb (measured), measure::toDb (expected), 0.02) << where;
                    }
                }
            }
        }
    }
}

// Gain at the cutoff stays 1 / (2h) from the 8 kHz floor to 768 kHz; a cutoff above 0.47 of the
// rate is filtered at 0.47 of the rate (20 kHz at 8 kHz runs at 3760 Hz).
TEST (SvfState, GainAtCutoffHoldsAcrossProcessingRates)
{
    struct Case
    {
        double rate;
        double cutoffHz;
    };
    const double resonance = 0.5;
    const double expected = 1.0 / (2.0 * dampingFor (resonance));
    for (const auto& c :
         { Case{ 8000.0, 1000.0 }, Case{ 8000.0, 20000.0 }, Case{ 44100.0, 1000.0 }, Case{ 88200.0, 20000.0 },
           Case{ 192000.0, 1000.0 }, Case{ 384000.0, 5000.0 }, Case{ 768000.0, 1000.0 }, Case{ 768000.0, 5.0 } })
    {
        auto state = makeSvf (c.rate, c.cutoffHz, resonance, SvfMode::lowPass, 4);
        const double fc = effectiveCutoff (c.cutoffHz, c.rate);
        const double seconds = fc < 100.0 ? 0.5 : 0.1;
        const double gain = measure::sineGain ([&] (double x) { return state.process (3.0e-3 * x) / 3.0e-3; }, fc,
                                               c.rate, seconds, seconds);
        EXPECT_NEAR (measure::toDb (gain), measure::toDb (expected), 0.02)
            << "rate " << c.rate << " cutoff " << c.cutoffHz;
    }
}

// Above res = 1.2 / 1.35 the damping h is negative: from the injected noise alone the filter
// rises into an oscillation at the cutoff whose band-pass amplitude the describing function of
// the sinh predicts (1.07 at full resonance); just below the threshold it stays silent.
TEST (SvfState, SelfOscillationIsBoundedAtTheCutoffWithTheDescribingFunctionLevel)
{
    struct Case
    {
        double rate;
        double cutoffHz;
        double resonance;
    };
    for (const auto& c : { Case{ 48000.0, 1000.0, 1.0 }, Case{ 96000.0, 1000.0, 0.95 }, Case{ 192000.0, 1000.0, 1.0 },
                           Case{ 192000.0, 5000.0, 0.91 }, Case{ 768000.0, 1000.0, 1.0 }, Case{ 88200.0, 200.0, 1.0 } })
    {
        const double expectedAmplitude = describingFunctionAmplitude (dampingFor (c.resonance));
        for (const int iterations : iterationCounts)
        {
            for (const auto mode : { SvfMode::lowPass, SvfMode::bandPass })
            {
                auto state = makeSvf (c.rate, c.cutoffHz, c.resonance, mode, iterations);
                std::vector<double> out (static_cast<size_t> (c.rate));
                for (auto& y : out)
                    y = state.process (0.0);
                const size_t start = out.size() / 2;
                const auto where = ::testing::Message()
                                   << "rate " << c.rate << " cutoff " << c.cutoffHz << " resonance " << c.resonance
                                   << " iterations " << iterations << " " << svfModeName (mode);
                const double f = zeroCrossingFrequency (out, c.rate, start);
                EXPECT_NEAR (f / c.cutoffHz, 1.0, 0.01) << where;
                EXPECT_NEAR (measure::amplitudeAt (out, f, c.rate, start), expectedAmplitude, 0.02 * expectedAmplitude)
                    << where;
                EXPECT_LT (measure::peakAbs (out), 1.5) << where;
            }
        }
    }
    EXPECT_NEAR (describingFunctionAmplitude (-0.15), 1.070, 1e-3);
}

TEST (SvfState, BelowTheOscillationThresholdTheNoiseDiesAway)
{
    for (const double resonance : { 0.2, 0.87 })
    {
        auto state = makeSvf (96000.0, 1000.0, resonance, SvfMode::lowPass, 4);
        std::vector<double> out (96000);
        for (auto& y : out)
            y = state.process (0.0);
        // The noise (below 1e-6) still drives the filter, but only as far as its resonant gain.
        EXPECT_GT (measure::peakAbs (out), 0.0) << "resonance " << resonance;
        EXPECT_LT (measure::peakAbs (out, 48000), 1e-4) << "resonance " << resonance;
    }
}

// Exact fixture: cutoff = rate / 4 prewarps to g = 1. From rest with input 0 the first sample's
// band-pass solve sees only the noise n: a = n / (1 + 2 g h + g^2) (sinh is linear at 1e-6), and
// since n enters the solve but not the high-pass formula, hp = -(2h + g) a, bp = g hp, lp = g bp.
TEST (SvfState, NoiseEntersTheBandPassSolveOnlyFromItsOwnSeed)
{
    const double rate = 48000.0, h = dampingFor (0.0), g = 1.0;
    for (const auto mode : allSvfModes)
    {
        auto state = makeSvf (rate, rate / 4.0, 0.0, mode, 12);
        ASSERT_EQ (state.noiseSeed, 0xa5a5a5a5u);
        uint32_t seed = state.noiseSeed;
        const double n = nextNoise (seed);
        const double a = n / (1.0 + 2.0 * g * h + g * g);
        const double hp = -(2.0 * h + g) * a;
        const double expected[] = { g * g * hp, g * hp, hp, g * g * hp + hp };
        EXPECT_NEAR (state.process (0.0), expected[static_cast<int> (mode)], 1e-18) << svfModeName (mode);
        EXPECT_EQ (state.noiseSeed, seed) << svfModeName (mode);
    }
}

TEST (SvfState, NonFiniteInputOutputsZeroZeroesMemoryAndRecovers)
{
    for (const double bad : { std::nan (""), HUGE_VAL, -HUGE_VAL })
    {
        for (const int iterations : iterationCounts)
        {
            auto state = makeSvf (96000.0, 2000.0, 0.9, SvfMode::notch, iterations);
            for (int i = 0; i < 500; ++i)
                state.process (std::sin (0.1 * i));
            EXPECT_EQ (state.process (bad), 0.0) << bad << " iterations " << iterations;
            EXPECT_EQ (state.s1, 0.0);
            EXPECT_EQ (state.s2, 0.0);
            EXPECT_EQ (state.lastSinh, 0.0);
            EXPECT_EQ (state.lastAsinh, 0.0);
            EXPECT_EQ (state.cutoff.current, 2000.0);
            EXPECT_EQ (state.resonance.current, 0.9);

            // From zeroed memory with the same controls and the seed where it had got to, it runs
            // exactly as a fresh record would.
            auto fresh = makeSvf (96000.0, 2000.0, 0.9, SvfMode::notch, iterations);
            fresh.noiseSeed = state.noiseSeed;
            EXPECT_EQ (firstDifferingSample (state, fresh, 200, 0.05), -1) << bad << " iterations " << iterations;
        }
    }
}

// Huge input: the antisaturation keeps the band-pass level logarithmic in the input, so every
// output stays within the input's own size, for every quality. A 110 Hz sine at +34 dBFS into a
// 1 kHz cutoff at 48 kHz once ran the draft solve away.
TEST (SvfState, LargeInputStaysFiniteAndWithinTheInputLevel)
{
    struct Case
    {
        double rate;
        double amplitude;
        int iterations;
    };
    for (const auto& c :
         { Case{ 96000.0, 1e9, 4 }, Case{ 96000.0, 1e9, 12 }, Case{ 8000.0, 1e6, 4 }, Case{ 768000.0, 1e6, 12 },
           Case{ 48000.0, 100.0, 0 }, Case{ 96000.0, 1e9, 0 }, Case{ 8000.0, 1e6, 0 } })
    {
        for (const auto mode : allSvfModes)
        {
            for (const double resonance : { 0.0, 1.0 })
            {
                for (const double cutoff : { 100.0, 1000.0, 15000.0 })
                {
                    auto state = makeSvf (c.rate, cutoff, resonance, mode, c.iterations);
                    std::vector<double> out (static_cast<size_t> (c.rate / 4));
                    for (size_t i = 0; i < out.size(); ++i)
                        out[i] = state.process (c.amplitude *
                                                std::sin (2.0 * pi * 110.0 * static_cast<double> (i) / c.rate));
                    EXPECT_LT (measure::peakAbs (out), 1.2 * c.amplitude + 3.0)
                        << "rate " << c.rate << " amplitude " << c.amplitude << " iterations " << c.iterations << " "
                        << svfModeName (mode) << " resonance " << resonance << " cutoff " << cutoff;
                }
            }
        }
    }
}

// Cutoff (20 Hz .. 20 kHz, limited to 0.47 of the rate) and resonance swept at audio rate, jumping
// every sample with smoothing 1, self-oscillating half the time, under a full-scale square wave:
// no blow-up at any quality, the draft included at the unoversampled rates where the cutoff
// reaches far up toward the limit.
TEST (SvfState, AudioRateSweepsStayBounded)
{
    struct Case
    {
        double rate;
        int iterations;
    };
    for (const auto& c :
         { Case{ 8000.0, 4 }, Case{ 8000.0, 12 }, Case{ 48000.0, 4 }, Case{ 48000.0, 12 }, Case{ 96000.0, 4 },
           Case{ 192000.0, 12 }, Case{ 768000.0, 4 }, Case{ 8000.0, 0 }, Case{ 44100.0, 0 }, Case{ 48000.0, 0 },
           Case{ 96000.0, 0 }, Case{ 192000.0, 0 }, Case{ 768000.0, 0 } })
    {
        for (const auto mode : allSvfModes)
        {
            auto state = makeSvf (c.rate, 1000.0, 1.0, mode, c.iterations);
            state.smoothingCoefficient = 1.0;
            std::vector<double> out (static_cast<size_t> (c.rate / 4));
            for (size_t i = 0; i < out.size(); ++i)
            {
                const double t = static_cast<double> (i) / c.rate;
                state.cutoff.target = 20.0 * std::pow (1000.0, 0.5 + 0.5 * std::sin (2.0 * pi * 1500.0 * t));
                state.resonance.target = 0.5 + 0.5 * std::sin (2.0 * pi * 300.0 * t);
                out[i] = state.process (i % 61 < 30 ? 1.0 : -1.0);
                ASSERT_TRUE (std::isfinite (out[i]))
                    << "rate " << c.rate << " iterations " << c.iterations << " " << svfModeName (mode);
            }
            EXPECT_LT (measure::peakAbs (out), 10.0)
                << "rate " << c.rate << " iterations " << c.iterations << " " << svfModeName (mode);
        }
    }
}

// The draft prediction lags a sample in its slope; where it misses, Newton steps take over, so the
// draft stays within the input's level (a resonant low-pass rings to about three times a square's
// level) at every rate, cutoff up to the 0.47 limit, resonance and level up to +40 dBFS. The
// plain prediction reached 1e12 here, and inf from a fifth of the rate up.
TEST (SvfState, DraftStaysBoundedAtEveryRateCutoffResonanceAndLevel)
{
    for (const double rate : { 8000.0, 48000.0, 192000.0, 768000.0 })
        for (const double share : { 0.01, 0.05, 0.1, 0.2, 0.3, 0.47 })
            for (const double resonance : { 0.0, 0.5, 0.9, 1.0 })
                for (const double levelDb : { 0.0, 12.0, 24.0, 40.0 })
                    for (const auto kind : { Harsh::square, Harsh::noise })
                        for (const auto mode : allSvfModes)
                        {
                            const double amplitude = measure::fromDb (levelDb);
                            auto state = makeSvf (rate, share * rate, resonance, mode, 0);
                            uint32_t seed = 1u;
                            double peak = 0.0;
                            for (size_t i = 0; i < 2048; ++i)
                                peak =
                                    std::max (peak, std::abs (state.process (harshInput (kind, i, amplitude, seed))));
                            EXPECT_LT (peak, 4.0 * std::max (amplitude, 1.0))
                                << "rate " << rate << " cutoff " << share << " of it, resonance " << resonance << ", "
                                << levelDb << " dBFS " << (kind == Harsh::square ? "square" : "noise") << " "
                                << svfModeName (mode);
                        }
}

// Where the prediction misses (full-scale edges with the cutoff a large share of the rate, as with
// oversampling off at 48 kHz) the draft follows the exact solve to within 2 % of its peak; the
// plain prediction strayed by up to half the peak at full scale and ran away at +24 dBFS.
TEST (SvfState, DraftFollowsTheExactSolveWhereItsPredictionMisses)
{
    const double rate = 48000.0;
    for (const double cutoff : { 5000.0, 12000.0, 20000.0 })
        for (const double resonance : { 0.0, 0.5, 0.85 })
            for (const double amplitude : { 1.0, 16.0 })
                for (const auto mode : allSvfModes)
                {
                    auto draft = makeSvf (rate, cutoff, resonance, mode, 0);
                    auto exact = makeSvf (rate, cutoff, resonance, mode, 12);
                    double peak = 0.0, error = 0.0;
                    for (size_t i = 0; i < 4800; ++i)
                    {
                        const double x = (i / 109) % 2 == 0 ? amplitude : -amplitude; // 220 Hz square
                        const double y = exact.process (x);
                        peak = std::max (peak, std::abs (y));
                        error = std::max (error, std::abs (draft.process (x) - y));
                    }
                    EXPECT_LT (error, 0.02 * peak) << "cutoff " << cutoff << " resonance " << resonance << " amplitude "
                                                   << amplitude << " " << svfModeName (mode);
                }
}

// Where the prediction already holds (the rate "Auto" runs at a 48 kHz host, programme material
// and a low sine at full scale, cutoffs to 5 kHz, resonance to self-oscillation) the draft takes no
// Newton step: its output and memory are those of the plain prediction, bit for bit.
TEST (SvfState, DraftIsThePlainPredictionWhereThatHolds)
{
    const double rate = 192000.0;
    for (const double cutoff : { 100.0, 1000.0, 5000.0 })
        for (const double resonance : { 0.0, 0.5, 0.85, 0.95 })
            for (const bool sine : { false, true })
                for (const auto mode : allSvfModes)
                {
                    auto state = makeSvf (rate, cutoff, resonance, mode, 0);
                    auto reference = makeSvf (rate, cutoff, resonance, mode, 0);
                    uint32_t seed = 7u;
                    for (size_t i = 0; i < 19200; ++i)
                    {
                        const double x = sine ? std::sin (2.0 * pi * 110.0 * static_cast<double> (i) / rate)
                                              : programme (i, rate, seed);
                        const double a = state.process (x);
                        const double b = referenceProcess (reference, x);
                        ASSERT_TRUE (identical (state, reference, a, b))
                            << "cutoff " << cutoff << " resonance " << resonance << (sine ? " sine " : " programme ")
                            << svfModeName (mode) << " sample " << i;
                    }
                }
}

// Normal and Ultra are untouched by the draft's fall-back: bit for bit the plain solve, through
// +40 dBFS edges, noise, cutoffs to the limit, self-oscillation and control glides.
TEST (SvfState, NormalAndUltraAreBitIdenticalToThePlainSolve)
{
    int row = 0;
    for (const double rate : { 8000.0, 48000.0, 192000.0, 768000.0 })
        for (const double share : { 0.001, 0.02, 0.1, 0.25, 0.47 })
            for (const double resonance : { 0.0, 0.6, 1.0 })
                for (const int iterations : { 4, 12 })
                {
                    const auto mode = allSvfModes[row++ % 4];
                    auto state = makeSvf (rate, share * rate, resonance, mode, iterations);
                    auto reference = makeSvf (rate, share * rate, resonance, mode, iterations);
                    uint32_t seed = 3u;
                    for (size_t i = 0; i < 3000; ++i)
                    {
                        if (i == 1500)
                            for (auto* r : { &state, &reference })
                            {
                                r->cutoff.target = 0.3 * share * rate;
                                r->resonance.target = 1.0 - resonance;
                            }
                        const double x = i < 1500 ? harshInput (Harsh::square, i, 100.0, seed)
                                                  : harshInput (Harsh::noise, i, 1.0, seed);
                        const double a = state.process (x);
                        const double b = referenceProcess (reference, x);
                        ASSERT_TRUE (identical (state, reference, a, b))
                            << "rate " << rate << " cutoff " << share << " of it, resonance " << resonance
                            << " iterations " << iterations << " " << svfModeName (mode) << " sample " << i;
                    }
                }
}

TEST (SvfState, FactorChangeZeroesMemorySnapsControlsAndKeepsTheSeed)
{
    auto state = makeSvf (96000.0, 1000.0, 1.0, SvfMode::lowPass, 4);
    state.cutoff.target = 3000.0;
    state.resonance.target = 0.3;
    for (int i = 0; i < 2000; ++i)
        state.process (0.0);
    const uint32_t seed = state.noiseSeed;
    EXPECT_NE (seed, 0xa5a5a5a5u);
    EXPECT_NE (state.lastSinh, 0.0);
    state.applyProcessingRate (192000.0, smoothingCoefficientFor (192000.0));
    EXPECT_EQ (state.processingRate, 192000.0);
    EXPECT_EQ (state.smoothingCoefficient, smoothingCoefficientFor (192000.0));
    EXPECT_EQ (state.cutoff.current, 3000.0);
    EXPECT_EQ (state.resonance.current, 0.3);
    EXPECT_EQ (state.s1, 0.0);
    EXPECT_EQ (state.s2, 0.0);
    EXPECT_EQ (state.lastSinh, 0.0);
    EXPECT_EQ (state.lastAsinh, 0.0);
    EXPECT_EQ (state.noiseSeed, seed);
}
