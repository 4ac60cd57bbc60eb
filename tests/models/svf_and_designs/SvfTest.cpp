#include "EffectiveCutoff.h"
#include "framework/FilterTypes.h"
#include "framework/Noise.h"
#include "svf_and_designs/SvfState.h"

#include "PreparedRecords.h"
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

// The filter's equations for one sample, at the cutoff and resonance the sample has smoothed to.
struct SvfEquations
{
    double g; // prewarped gain of the limited cutoff
    double h; // damping, 1.2 - 1.35 res
    double b; // 1 + 2 g (h - 1) + g^2: the band-pass equation reads b a + 2 g sinh(a) = r

    SvfEquations (double cutoffHz, double resonance, double rate)
        : g (std::tan (pi * effectiveCutoff (cutoffHz, rate) / rate))
        , h (dampingFor (resonance))
        , b (1.0 + 2.0 * g * (h - 1.0) + g * g)
    {
    }

    // What the band-pass solve sees: the input through the integrators, plus the sample's noise.
    double drive (double x, double s1, double s2, double noise) const { return (x - s2) * g + s1 + noise; }

    // The band-pass value a of b a + 2 g sinh(a) = r, by bisection. The left side rises with a
    // (its slope is at least b + 2 g = 1 + 2 g h + g^2 > 0 for every resonance), so the root is
    // unique and lies between 0 and r / (b + 2 g).
    double bandPassRoot (double r) const
    {
        double lo = 0.0, hi = std::abs (r) / (b + 2.0 * g);
        while (true)
        {
            const double mid = 0.5 * (lo + hi);
            if (mid <= lo || mid >= hi)
                break;
            (b * mid + 2.0 * g * std::sinh (mid) < std::abs (r) ? lo : hi) = mid;
        }
        return std::copysign (0.5 * (lo + hi), r);
    }

    // Draft's prediction: sinh(a) replaced by its secant slope through the band-pass value of the
    // last sample (slope 1 from rest), the result held to [-30, 30].
    double linearised (double r, double previousA) const
    {
        const double t = std::abs (previousA) < 1.0e-8 ? 1.0 : std::sinh (previousA) / previousA;
        return std::clamp (r / ((h - 1.0 + t) * 2.0 * g + g * g + 1.0), -30.0, 30.0);
    }

    // How far a predicted band-pass value misses the equation, as a share of itself.
    double relativeMiss (double r, double w) const
    {
        return std::abs (b * w + 2.0 * g * std::sinh (w) - r) / std::abs (w);
    }
};

// The rest of a sample once its band-pass value a is known: the high-pass from the input and the
// antisaturated damping, then both integrators.
struct SvfSample
{
    double hp, bp, lp, s1, s2;

    SvfSample (const SvfEquations& e, double a, double x, double previousS1, double previousS2)
        : hp (x - (2.0 * (e.h - 1.0) * a + 2.0 * std::sinh (a)) - (e.g * a + previousS2))
        , bp (e.g * hp + previousS1)
        , lp (e.g * bp + previousS2)
        , s1 (bp + e.g * hp)
        , s2 (lp + e.g * bp)
    {
    }

    double output (SvfMode mode) const
    {
        switch (mode)
        {
            case SvfMode::lowPass:
                return lp;
            case SvfMode::bandPass:
                return bp;
            case SvfMode::highPass:
                return hp;
            case SvfMode::notch:
                return lp + hp;
        }
        return 0.0;
    }
};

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
                const double amplitude = measure::amplitudeAt (out, f, c.rate, start);
                EXPECT_NEAR (amplitude, expectedAmplitude, 0.02 * expectedAmplitude) << where;
                if (c.resonance == 1.0)
                {
                    EXPECT_NEAR (amplitude, 1.070, 0.02 * 1.070) << where;
                }
                EXPECT_LT (measure::peakAbs (out), 1.5) << where;
            }
        }
    }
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

// Exact fixture: cutoff = rate / 4 prewarps to g = 1, every record starts from rest, and the two
// samples expected of it come from the equations alone. Normal and Ultra land on the root of the
// band-pass equation, from an edge of +180 dBFS too (its linearised start is held at 30 before
// the sinh). Draft keeps its linearised value where that misses the equation by at most 1 % (the
// secant slope is 1 from rest, then sinh(a) / a of the first sample) and solves where it misses.
TEST (SvfState, FirstSamplesFromRestFollowTheEquations)
{
    struct Case
    {
        double resonance;
        double inputs[2];
        bool predictionHolds[2]; // whether Draft's linearised value is within 1 % on each sample
    };
    const double rate = 48000.0, cutoff = rate / 4.0;
    for (const auto& c : { Case{ 0.0, { 0.05, 0.1 }, { true, true } }, Case{ 0.0, { 0.7, 0.5 }, { true, true } },
                           Case{ 0.0, { 1.0, -0.5 }, { false, false } }, Case{ 0.0, { 1.0e9, 0.0 }, { false, false } },
                           Case{ 1.0, { 0.05, 0.2 }, { true, true } }, Case{ 1.0, { 0.5, 0.05 }, { false, false } },
                           Case{ 1.0, { -1.0e9, 1.0e9 }, { false, true } } })
    {
        const SvfEquations e (cutoff, c.resonance, rate);
        for (const int iterations : iterationCounts)
        {
            for (const auto mode : allSvfModes)
            {
                auto state = makeSvf (rate, cutoff, c.resonance, mode, iterations);
                uint32_t seed = state.noiseSeed;
                double s1 = 0.0, s2 = 0.0, previousA = 0.0, level = 1.0; // level: the largest input so far
                for (size_t k = 0; k < 2; ++k)
                {
                    const double x = c.inputs[k];
                    level = std::max (level, std::abs (x));
                    const auto where = ::testing::Message() << "resonance " << c.resonance << " inputs " << c.inputs[0]
                                                            << ", " << c.inputs[1] << " iterations " << iterations
                                                            << " " << svfModeName (mode) << " sample " << k;
                    const double r = e.drive (x, s1, s2, nextNoise (seed));
                    const double w = e.linearised (r, previousA);
                    const bool holds = e.relativeMiss (r, w) <= 0.01;
                    ASSERT_EQ (holds, c.predictionHolds[k]) << where;
                    const double a = iterations == 0 && holds ? w : e.bandPassRoot (r);
                    const SvfSample expected (e, a, x, s1, s2);
                    EXPECT_NEAR (state.process (x), expected.output (mode), 1e-12 * level) << where;
                    s1 = expected.s1;
                    s2 = expected.s2;
                    previousA = a;
                }
            }
        }
    }
}

// Normal and Ultra solve the band-pass equation on every sample, through +40 dBFS edges, noise,
// cutoffs to the limit, self-oscillation and control glides: the output and the memory are what
// the equations give from the record's memory and smoothed controls, with the root found by
// bisection. Ultra converges to rounding; Normal's four steps leave at most a few parts in 10^6.
TEST (SvfState, NormalAndUltraSolveTheBandPassEquationOnEverySample)
{
    int row = 0;
    for (const double rate : { 8000.0, 48000.0, 192000.0, 768000.0 })
        for (const double share : { 0.001, 0.02, 0.1, 0.25, 0.47 })
            for (const double resonance : { 0.0, 0.6, 1.0 })
                for (const int iterations : { 4, 12 })
                {
                    const auto mode = allSvfModes[row++ % 4];
                    auto state = makeSvf (rate, share * rate, resonance, mode, iterations);
                    uint32_t inputSeed = 3u;
                    double worstOutput = 0.0, worstMemory = 0.0;
                    for (size_t i = 0; i < 3000; ++i)
                    {
                        if (i == 1500)
                        {
                            state.cutoff.target = 0.3 * share * rate;
                            state.resonance.target = 1.0 - resonance;
                        }
                        const double x = i < 1500 ? harshInput (Harsh::square, i, 100.0, inputSeed)
                                                  : harshInput (Harsh::noise, i, 1.0, inputSeed);
                        const double s1 = state.s1, s2 = state.s2;
                        uint32_t seed = state.noiseSeed;
                        const double y = state.process (x);

                        const SvfEquations e (state.cutoff.current, state.resonance.current, rate);
                        const double a = e.bandPassRoot (e.drive (x, s1, s2, nextNoise (seed)));
                        const SvfSample expected (e, a, x, s1, s2);
                        const double scale = std::max ({ 1.0, std::abs (x), std::sinh (std::abs (a)) });
                        worstOutput = std::max (worstOutput, std::abs (y - expected.output (mode)) / scale);
                        worstMemory = std::max ({ worstMemory, std::abs (state.s1 - expected.s1) / scale,
                                                  std::abs (state.s2 - expected.s2) / scale,
                                                  std::abs (state.lastAsinh - a) / std::max (1.0, std::abs (a)),
                                                  std::abs (state.lastSinh - std::sinh (a)) / scale });
                    }
                    const double tolerance = iterations == 12 ? 1e-11 : 1e-5;
                    EXPECT_LT (worstOutput, tolerance) << "rate " << rate << " cutoff " << share << " of it, resonance "
                                                       << resonance << " iterations " << iterations;
                    EXPECT_LT (worstMemory, tolerance) << "rate " << rate << " cutoff " << share << " of it, resonance "
                                                       << resonance << " iterations " << iterations;
                }
}

// Where the prediction holds (the rate "Auto" runs at a 48 kHz host, programme material and a low
// sine at full scale, cutoffs to 5 kHz, resonance to self-oscillation) Draft takes no Newton step:
// every sample's band-pass value is the linearised one, its secant slope taken from the value of
// the sample before, and output and memory follow from it.
TEST (SvfState, DraftIsTheLinearisedValueWhereThatHolds)
{
    const double rate = 192000.0;
    for (const double cutoff : { 100.0, 1000.0, 5000.0 })
        for (const double resonance : { 0.0, 0.5, 0.85, 0.95 })
            for (const bool sine : { false, true })
                for (const auto mode : allSvfModes)
                {
                    const auto where = ::testing::Message() << "cutoff " << cutoff << " resonance " << resonance
                                                            << (sine ? " sine " : " programme ") << svfModeName (mode);
                    auto state = makeSvf (rate, cutoff, resonance, mode, 0);
                    const SvfEquations e (cutoff, resonance, rate);
                    uint32_t inputSeed = 7u;
                    double previousA = 0.0, worstMiss = 0.0, worstOutput = 0.0, worstMemory = 0.0;
                    for (size_t i = 0; i < 19200; ++i)
                    {
                        const double x = sine ? std::sin (2.0 * pi * 110.0 * static_cast<double> (i) / rate)
                                              : programme (i, rate, inputSeed);
                        const double s1 = state.s1, s2 = state.s2;
                        uint32_t seed = state.noiseSeed;
                        const double y = state.process (x);

                        const double r = e.drive (x, s1, s2, nextNoise (seed));
                        const double w = e.linearised (r, previousA);
                        worstMiss = std::max (worstMiss, e.relativeMiss (r, w));
                        const SvfSample expected (e, w, x, s1, s2);
                        const double scale = std::max (1.0, std::abs (x));
                        worstOutput = std::max (worstOutput, std::abs (y - expected.output (mode)) / scale);
                        worstMemory =
                            std::max ({ worstMemory, std::abs (state.s1 - expected.s1) / scale,
                                        std::abs (state.s2 - expected.s2) / scale, std::abs (state.lastAsinh - w),
                                        std::abs (state.lastSinh - std::sinh (w)) });
                        previousA = w;
                    }
                    EXPECT_LE (worstMiss, 0.01) << where;
                    EXPECT_LT (worstOutput, 1e-12) << where;
                    EXPECT_LT (worstMemory, 1e-12) << where;
                }
}

// The memory carries one solved value C = sinh(a) and its band-pass value a, which must be asinh(C)
// exactly: a record whose a is recomputed from its C before every sample runs bit for bit with
// the record left alone, at every quality, through +40 dBFS edges, noise and glides.
TEST (SvfState, CarriedBandPassValueIsTheAsinhOfTheCarriedSolve)
{
    for (const int iterations : iterationCounts)
        for (const double rate : { 8000.0, 48000.0, 192000.0 })
            for (const double share : { 0.02, 0.25, 0.47 })
                for (const double resonance : { 0.0, 1.0 })
                {
                    auto state = makeSvf (rate, share * rate, resonance, SvfMode::notch, iterations);
                    auto recomputed = state;
                    uint32_t inputSeed = 3u;
                    for (size_t i = 0; i < 3000; ++i)
                    {
                        if (i == 1500)
                            for (auto* r : { &state, &recomputed })
                            {
                                r->cutoff.target = 0.3 * share * rate;
                                r->resonance.target = 1.0 - resonance;
                            }
                        const double x = i < 1500 ? harshInput (Harsh::square, i, 100.0, inputSeed)
                                                  : harshInput (Harsh::noise, i, 1.0, inputSeed);
                        recomputed.lastAsinh = std::asinh (recomputed.lastSinh);
                        const double a = state.process (x);
                        const double b = recomputed.process (x);
                        ASSERT_TRUE (identical (state, recomputed, a, b))
                            << "rate " << rate << " cutoff " << share << " of it, resonance " << resonance
                            << " iterations " << iterations << " sample " << i;
                    }
                }
}

// Ultra's solve ends where a Newton step falls below 1e-10, never at its budget of 12: a record
// allowed 64 steps runs bit for bit the same through +40 dBFS edges, noise, cutoffs to the limit,
// self-oscillation and control glides. (Steps past that point would still move the last bits.)
TEST (SvfState, UltraEndsItsSolveAtTheToleranceWithinItsBudget)
{
    for (const double rate : { 8000.0, 48000.0, 192000.0, 768000.0 })
        for (const double share : { 0.001, 0.02, 0.1, 0.25, 0.47 })
            for (const double resonance : { 0.0, 0.6, 1.0 })
            {
                auto state = makeSvf (rate, share * rate, resonance, SvfMode::notch, 12);
                auto unbounded = makeSvf (rate, share * rate, resonance, SvfMode::notch, 64);
                uint32_t inputSeed = 3u;
                for (size_t i = 0; i < 3000; ++i)
                {
                    if (i == 1500)
                        for (auto* r : { &state, &unbounded })
                        {
                            r->cutoff.target = 0.3 * share * rate;
                            r->resonance.target = 1.0 - resonance;
                        }
                    const double x = i < 1500 ? harshInput (Harsh::square, i, 100.0, inputSeed)
                                              : harshInput (Harsh::noise, i, 1.0, inputSeed);
                    const double a = state.process (x);
                    const double b = unbounded.process (x);
                    ASSERT_TRUE (identical (state, unbounded, a, b))
                        << "rate " << rate << " cutoff " << share << " of it, resonance " << resonance << " sample "
                        << i;
                }
            }
}
