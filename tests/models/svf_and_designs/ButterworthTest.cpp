#include "EffectiveCutoff.h"
#include "framework/FilterTypes.h"
#include "svf_and_designs/ButterworthState.h"

#include "Extremum.h"
#include "FrequencyResponse.h"
#include "PreparedRecords.h"
#include "SignalMeasure.h"
#include "SvfModes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <vector>

namespace
{
constexpr double pi = 3.141592653589793;
using Complex = std::complex<double>;

double spreadFor (double resonance)
{
    return std::max (1.2 - 1.18 * resonance, 0.02);
}

// Analog prototype of the cascade, normalised to the cutoff: section i is
// s^2 / q^2 + 2 d s / q + 1 in the denominator, with the scales and dampings of the two regimes.
struct Prototype
{
    std::array<double, 4> scale;
    std::array<double, 4> damping;
};

Prototype prototypeFor (double resonance)
{
    const double c = spreadFor (resonance);
    if (c <= 1.0)
    {
        Prototype p{ { 1.0, 1.0, 1.0, 1.0 }, {} };
        for (int i = 0; i < 4; ++i)
            p.damping[static_cast<size_t> (i)] = std::sin ((2 * i + 1) * pi / 8.0 + std::acos (c) / 4.0);
        return p;
    }
    const double q = std::pow (c + std::sqrt (c * c - 1.0), 0.25);
    return { { q, q, 1.0 / q, 1.0 / q },
             { std::sin (pi / 8.0), std::sin (3.0 * pi / 8.0), std::sin (3.0 * pi / 8.0), std::sin (pi / 8.0) } };
}

Complex prototypeResponse (const Prototype& p, SvfMode mode, double omega)
{
    Complex h = 1.0;
    for (size_t i = 0; i < 4; ++i)
    {
        const Complex s (0.0, omega / p.scale[i]);
        const Complex denominator = s * s + 2.0 * p.damping[i] * s + 1.0;
        switch (mode)
        {
            case SvfMode::lowPass:
                h *= 1.0 / denominator;
                break;
            case SvfMode::bandPass:
                h *= 2.0 * p.damping[i] * s / denominator;
                break;
            case SvfMode::highPass:
                h *= s * s / denominator;
                break;
            case SvfMode::notch:
                h *= (s * s + 1.0) / denominator;
                break;
        }
    }
    return h;
}

// Gain in dB at f of the prototype under the bilinear map prewarped at the cutoff.
double expectedGainDb (double resonance, SvfMode mode, double f, double cutoffHz, double rate)
{
    const double omega = std::tan (pi * f / rate) / std::tan (pi * effectiveCutoff (cutoffHz, rate) / rate);
    return 20.0 * std::log10 (std::abs (prototypeResponse (prototypeFor (resonance), mode, omega)));
}

std::vector<double> impulseOf (double rate, double cutoffHz, double resonance, SvfMode mode, double seconds)
{
    return measure::impulseResponseOf (makeButterworth (rate, cutoffHz, resonance, mode),
                                       static_cast<size_t> (seconds * rate));
}

} // namespace

// For c <= 1 every section sits at the cutoff with |D(j)| = 2 d_i, and rotating the Butterworth
// poles by acos(c)/4 gives prod 2 d_i = 2 sin(4 (pi/8 + acos(c)/4)) = 2c: low-pass and high-pass
// read 1 / (2c) at the cutoff, the unit-peak band-pass reads 1, the notch has its zero there.
TEST (ButterworthState, GainAtCutoffIsOneOverTwiceTheSpreadBelowTheBoundary)
{
    struct Case
    {
        double resonance;
        double spread;
    };
    for (const auto& c :
         { Case{ 0.2 / 1.18, 1.0 }, Case{ 0.2, 0.964 }, Case{ 0.5, 0.61 }, Case{ 0.8, 0.256 }, Case{ 1.0, 0.02 } })
    {
        ASSERT_NEAR (spreadFor (c.resonance), c.spread, 1e-12);
        const double rate = 48000.0;
        for (const auto mode : allSvfModes)
        {
            const auto h = impulseOf (rate, 1000.0, c.resonance, mode, c.resonance > 0.9 ? 1.5 : 0.3);
            const double gain = std::abs (measure::responseAt (h, 1000.0, rate));
            if (mode == SvfMode::notch)
                EXPECT_LT (gain, 1e-6) << "resonance " << c.resonance << " " << svfModeName (mode);
            else if (mode == SvfMode::bandPass)
                EXPECT_NEAR (gain, 1.0, 1e-6) << "resonance " << c.resonance << " " << svfModeName (mode);
            else
                EXPECT_NEAR (gain, 1.0 / (2.0 * c.spread), 1e-6 / c.spread)
                    << "resonance " << c.resonance << " " << svfModeName (mode);
        }
    }
}

// Resonance 0 gives c = 1.2: sections at Q fc and fc / Q with Q = (c + sqrt(c^2 - 1))^(1/4), 1.1683
// to four places, each notch section putting its zero at its own frequency.
TEST (ButterworthState, AboveTheBoundaryTheSectionsDetuneByTheFourthRootSpread)
{
    const double rate = 48000.0, cutoff = 1000.0;
    const double q = std::pow (1.2 + std::sqrt (1.2 * 1.2 - 1.0), 0.25);

    const auto notch = impulseOf (rate, cutoff, 0.0, SvfMode::notch, 1.0);
    const auto notchGain = [&] (double f) { return std::abs (measure::responseAt (notch, f, rate)); };

    // The zeros as a listener finds them, searched for near fc x 1.1683 and fc / 1.1683: their
    // prewarped ratios to the cutoff are the four-place figure.
    const double tanCutoff = std::tan (pi * cutoff / rate);
    for (const double ratio : { 1.1683, 1.0 / 1.1683 })
    {
        const double near = rate / pi * std::atan (ratio * tanCutoff);
        const double found = locateExtremum (notchGain, 0.97 * near, 1.03 * near, false);
        EXPECT_NEAR (std::tan (pi * found / rate) / tanCutoff, ratio, 5e-5 * ratio) << "zero near " << near << " Hz";
    }

    for (const double omega : { q, 1.0 / q })
    {
        const double f = rate / pi * std::atan (omega * std::tan (pi * cutoff / rate));
        EXPECT_LT (std::abs (measure::responseAt (notch, f, rate)), 1e-6) << "notch at " << f << " Hz";
    }

    // At the cutoff itself: |prod N_i / D_i| with D(j) = 1 - 1/q^2 + 2 j d / q per section, N = 1
    // for the low-pass and 1 - 1/q^2 for the notch (no longer a zero, about -48 dB).
    const double s1 = std::sin (pi / 8.0), s3 = std::sin (3.0 * pi / 8.0);
    double expectedLowPass = 1.0, expectedNotch = 1.0;
    for (const auto& [scale, d] :
         { std::pair{ q, s1 }, std::pair{ q, s3 }, std::pair{ 1.0 / q, s3 }, std::pair{ 1.0 / q, s1 } })
    {
        const double denominator = std::hypot (1.0 - 1.0 / (scale * scale), 2.0 * d / scale);
        expectedLowPass /= denominator;
        expectedNotch *= std::abs (1.0 - 1.0 / (scale * scale)) / denominator;
    }
    EXPECT_NEAR (std::abs (measure::responseAt (notch, cutoff, rate)), expectedNotch, 1e-8);
    const auto lowPass = impulseOf (rate, cutoff, 0.0, SvfMode::lowPass, 1.0);
    EXPECT_NEAR (std::abs (measure::responseAt (lowPass, cutoff, rate)), expectedLowPass, 1e-6);
}

// Every response in both regimes, across the band, against the analog prototype mapped through
// the bilinear transform; includes a cutoff near the 0.47 limit and the slowest and fastest rates.
TEST (ButterworthState, ResponsesFollowThePrototypeInEveryRegime)
{
    struct Case
    {
        double rate;
        double cutoffHz;
        double resonance;
        double seconds; // long enough for the impulse response to decay below 1e-13
    };
    for (const auto& c :
         { Case{ 48000.0, 1000.0, 0.0, 0.3 }, Case{ 48000.0, 1000.0, 0.1, 0.3 },
           Case{ 48000.0, 1000.0, 0.2 / 1.18, 0.3 }, Case{ 48000.0, 1000.0, 0.45, 0.3 },
           Case{ 48000.0, 1000.0, 1.0, 1.5 }, Case{ 44100.0, 19000.0, 0.3, 0.2 }, Case{ 8000.0, 20000.0, 0.6, 0.5 },
           Case{ 768000.0, 2000.0, 0.9, 0.15 }, Case{ 8000.0, 5.0, 0.2, 3.0 } })
    {
        const double fc = effectiveCutoff (c.cutoffHz, c.rate);
        for (const auto mode : allSvfModes)
        {
            const auto h = impulseOf (c.rate, c.cutoffHz, c.resonance, mode, c.seconds);
            for (const double ratio : { 0.25, 0.5, 0.7071, 0.9, 1.0, 1.1, 1.4142, 2.0, 4.0 })
            {
                const double f = fc * ratio;
                if (f >= 0.5 * c.rate)
                    continue;
                const double expected = expectedGainDb (c.resonance, mode, f, c.cutoffHz, c.rate);
                if (expected < -150.0)
                    continue;
                EXPECT_NEAR (measure::gainDbAt (h, f, c.rate), expected, 0.01)
                    << "rate " << c.rate << " cutoff " << c.cutoffHz << " resonance " << c.resonance << " "
                    << svfModeName (mode) << " at " << f << " Hz";
            }
        }
    }
}

// At c = 1 the cascade is two fourth-order Butterworth filters: |H|^2 = 1 / (1 + W^8)^2, W the
// prewarped frequency, so an octave above the cutoff lies near -48 dB (and an octave below for the
// high-pass). Measured with a sine, as a listener hears it.
TEST (ButterworthState, StopBandOneOctaveFromTheCutoffIsTwoButterworthQuartics)
{
    const double rate = 48000.0, cutoff = 1000.0, resonance = 0.2 / 1.18;
    struct Case
    {
        SvfMode mode;
        double frequency;
    };
    for (const auto& c : { Case{ SvfMode::lowPass, 2000.0 }, Case{ SvfMode::highPass, 500.0 } })
    {
        auto state = makeButterworth (rate, cutoff, resonance, c.mode);
        const double w = std::tan (pi * c.frequency / rate) / std::tan (pi * cutoff / rate);
        const double wEffective = c.mode == SvfMode::lowPass ? w : 1.0 / w;
        const double expected = -20.0 * std::log10 (1.0 + std::pow (wEffective, 8.0));
        const double measured =
            measure::toDb (measure::sineGain ([&] (double x) { return state.process (x); }, c.frequency, rate));
        EXPECT_NEAR (measured, -48.2, 0.3) << svfModeName (c.mode);
        EXPECT_NEAR (measured, expected, 0.05) << svfModeName (c.mode);
    }
}
