/*
 * Tests a network of two all-pass chains whose outputs should differ by 90 degrees at unit gain
 * across a designed band, together with the band limiter whose edge coefficients the same design
 * call writes. The helpers build a network for a rate and centre, drive a copy of it with a sine,
 * skip the settling time, and compare Hann-windowed phasors of the two outputs. The tests then
 * check phase, gain, sideband cancellation, band edges, coefficient ranges and reset.
 * measureNetwork takes the network by value and resets it, so one designed network can be measured
 * at many frequencies.
 */
#include "modulated/PhaseDifferenceNetwork.h"
#include "SignalMeasure.h"
#include "framework/MathConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace
{
constexpr double fixedCentreHz = 632.4555320336759; // geometric mean of 20 Hz and 20 kHz

// When no limiter is given, the band-edge coefficients go into a local throwaway, so the design
// call always has somewhere to write them and the caller sees only the chains.
PhaseDifferenceNetwork designedNetwork (double rateHz, double centreHz, BandLimiter* limiter = nullptr)
{
    PhaseDifferenceNetwork network;
    BandLimiter unused;
    BandLimiter& target = limiter != nullptr ? *limiter : unused;
    designPhaseDifferenceNetwork (rateHz, centreHz, 10.0, network.coefficientsA, network.coefficientsB,
                                  target.upperCoefficient, target.lowerCoefficient);
    return network;
}

// Hann-windowed single-bin Fourier sum: its argument is the phase of the component at frequencyHz.
std::complex<double> phasorAt (const std::vector<double>& signal, double frequencyHz, double rateHz, size_t start)
{
    std::complex<double> sum;
    // n is the count of samples from start to the end. start must leave at least two samples, or
    // the window below divides by zero at n - 1.
    const size_t n = signal.size() - start;
    for (size_t i = 0; i < n; ++i)
    {
        // The Hann weight rises from 0 at both ends to 1 in the middle. This damps leakage from
        // other frequencies and from the cut edges of the record.
        const double w = 0.5 - 0.5 * std::cos (twoPi * static_cast<double> (i) / static_cast<double> (n - 1));
        // The phase is taken from the absolute index start + i, so both chains are referenced to
        // the same sample 0. Dividing their phasors then cancels the reference along with the
        // window.
        const double phase = twoPi * frequencyHz * static_cast<double> (start + i) / rateHz;
        sum += w * signal[start + i] * std::complex<double> (std::cos (phase), -std::sin (phase));
    }
    return sum;
}

struct SineResponse
{
    double phaseDifferenceDegrees; // phase of A minus phase of B, wrapped to (-180, 180]
    // The input is a unit sine, so each amplitude at the test frequency is that chain's gain
    // directly.
    double gainA;
    double gainB;
};

// Runs a unit sine through a freshly reset network and measures both outputs after the transient.
SineResponse measureNetwork (PhaseDifferenceNetwork network, double frequencyHz, double rateHz)
{
    network.resetStates();
    // The slowest stage decays with a time constant near 20 ms at every rate; 0.3 s settles it.
    const auto settle = static_cast<size_t> (0.3 * rateHz);
    // The record is at least 0.25 s and at least 12 periods long. At 20 Hz and 48 kHz that is
    // max(12000, 28800) = 28800 samples; at 1 kHz the 12000-sample floor wins.
    const auto length = static_cast<size_t> (std::max (0.25 * rateHz, 12.0 * rateHz / frequencyHz));
    std::vector<double> a (settle + length), b (settle + length);
    for (size_t i = 0; i < a.size(); ++i)
    {
        const auto out = network.process (std::sin (twoPi * frequencyHz * static_cast<double> (i) / rateHz));
        a[i] = out.a;
        b[i] = out.b;
    }
    // A over B has argument arg A minus arg B, and std::arg returns it in (-pi, pi], which gives
    // the wrapping promised in the struct.
    const double difference =
        std::arg (phasorAt (a, frequencyHz, rateHz, settle) / phasorAt (b, frequencyHz, rateHz, settle));
    return { difference * 180.0 / pi, measure::amplitudeAt (a, frequencyHz, rateHz, settle),
             measure::amplitudeAt (b, frequencyHz, rateHz, settle) };
}

// Band edges recovered from the band limiter's bilinear coefficients c = t / (1 + t), t = tan(pi f / rate).
double edgeFromCoefficient (double coefficient, double rateHz)
{
    // From c = t / (1 + t) it follows that t = c / (1 - c), so f = atan(t) x rate / pi. For
    // example c = 0.5 gives t = 1 and f = rate / 4, which is 12000 Hz at 48 kHz.
    return std::atan (coefficient / (1.0 - coefficient)) * rateHz / pi;
}
} // namespace

TEST (PhaseDifferenceNetwork, QuadratureWithinHalfADegreeOverTheAudioBandAt48k)
{
    const double rate = 48000.0;
    const auto network = designedNetwork (rate, fixedCentreHz);
    double worstErrorDegrees = 0.0, worstAtHz = 0.0;
    // The sweep steps up from 20 Hz by a sixth of an octave. The small margin and the min on the
    // next line keep the top point from passing 20 kHz.
    for (double f = 20.0; f <= 20000.0 * 1.0001; f *= std::pow (2.0, 1.0 / 6.0))
    {
        const double frequency = std::min (f, 20000.0);
        const auto response = measureNetwork (network, frequency, rate);
        const double error = std::abs (response.phaseDifferenceDegrees - 90.0);
        EXPECT_LT (error, 0.5) << "at " << frequency << " Hz: difference " << response.phaseDifferenceDegrees;
        EXPECT_NEAR (response.gainA, 1.0, 1e-3) << "chain A at " << frequency << " Hz";
        EXPECT_NEAR (response.gainB, 1.0, 1e-3) << "chain B at " << frequency << " Hz";
        // Only the largest error and where it occurred are kept, for the recorded properties
        // below.
        if (error > worstErrorDegrees)
        {
            worstErrorDegrees = error;
            worstAtHz = frequency;
        }
    }
    RecordProperty ("worstPhaseErrorDegrees", std::to_string (worstErrorDegrees));
    RecordProperty ("worstPhaseErrorAtHz", std::to_string (worstAtHz));
}

TEST (PhaseDifferenceNetwork, RotationShiftsOneSidebandUp)
{
    // cos(phase) A - sin(phase) B with a rising phase moves a tone up by the rotation rate
    // and cancels the mirror image below it.
    const double rate = 48000.0, toneHz = 1000.0, shiftHz = 150.0;
    // The network is not const because process advances its states; it is not reset, since a
    // freshly designed network is already at rest.
    auto network = designedNetwork (rate, fixedCentreHz);
    const auto settle = static_cast<size_t> (0.3 * rate);
    std::vector<double> out (settle + static_cast<size_t> (0.5 * rate));
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double> (i) / rate;
        const auto ab = network.process (std::sin (twoPi * toneHz * t));
        const double phase = twoPi * shiftHz * t;
        // With 1000 Hz shifted by 150 Hz, the wanted sideband is at 1150 Hz and the image to
        // cancel is at 850 Hz. Only samples after settle are measured.
        out[i] = std::cos (phase) * ab.a - std::sin (phase) * ab.b;
    }
    EXPECT_NEAR (measure::amplitudeAt (out, toneHz + shiftHz, rate, settle), 1.0, 1e-3);
    const double imageDb = measure::toDb (measure::amplitudeAt (out, toneHz - shiftHz, rate, settle));
    EXPECT_LT (imageDb, -40.0);
    RecordProperty ("imageDb", std::to_string (imageDb));
}

TEST (PhaseDifferenceNetwork, QuadratureHoldsAcrossProcessingRates)
{
    // Inside the designed band at every rate, including where 0.47 x rate cuts the top off.
    for (const double rate : { 8000.0, 44100.0, 96000.0, 192000.0, 768000.0 })
    {
        BandLimiter limiter;
        const auto network = designedNetwork (rate, fixedCentreHz, &limiter);
        // The edges are recovered from the limiter's coefficients, so the band edges themselves
        // are among the frequencies tested, with a looser 0.7 degree tolerance than the 48 kHz
        // sweep.
        const double lower = edgeFromCoefficient (limiter.lowerCoefficient, rate);
        const double upper = edgeFromCoefficient (limiter.upperCoefficient, rate);
        for (const double f : { lower, 100.0, 1000.0, 3000.0, 0.8 * upper, upper })
        {
            const auto response = measureNetwork (network, f, rate);
            EXPECT_NEAR (response.phaseDifferenceDegrees, 90.0, 0.7) << "rate " << rate << " at " << f << " Hz";
            EXPECT_NEAR (response.gainA, 1.0, 1e-3) << "rate " << rate << " at " << f << " Hz";
            EXPECT_NEAR (response.gainB, 1.0, 1e-3) << "rate " << rate << " at " << f << " Hz";
        }
    }
}

TEST (PhaseDifferenceNetwork, BothChainsPassEveryFrequencyAtUnitGain)
{
    // Far outside the band the quadrature fails but the magnitude must not.
    const double rate = 48000.0;
    // With centre 3000 Hz the band runs from 3000 / 32 = 93.75 Hz to min(96000, 0.47 x 48000) =
    // 22560 Hz. The tones 15 and 40 Hz lie below it and 23000 and 23900 Hz lie above it.
    const auto network = designedNetwork (rate, 3000.0);
    for (const double f : { 15.0, 40.0, 23000.0, 23900.0 })
    {
        const auto response = measureNetwork (network, f, rate);
        EXPECT_NEAR (response.gainA, 1.0, 1e-3) << f << " Hz";
        EXPECT_NEAR (response.gainB, 1.0, 1e-3) << f << " Hz";
    }

    // An all-pass keeps the energy of an impulse: the squared impulse response sums to 1.
    auto copy = network;
    double energyA = 0.0, energyB = 0.0;
    // 400000 samples is more than 8 s at 48 kHz, far past the roughly 20 ms decay of the slowest
    // stage, so the truncated energy is negligible at 1e-9.
    for (int i = 0; i < 400000; ++i)
    {
        const auto out = copy.process (i == 0 ? 1.0 : 0.0);
        energyA += out.a * out.a;
        energyB += out.b * out.b;
    }
    EXPECT_NEAR (energyA, 1.0, 1e-9);
    EXPECT_NEAR (energyB, 1.0, 1e-9);
}

TEST (PhaseDifferenceNetwork, BandEdgesFollowCentreFloorAndRateLimit)
{
    struct Case
    {
        double rate;
        double centre;
        double lower;
        double upper;
    };
    // The expected edges are centre / 32 and centre x 32, raised to 5 Hz at the bottom and capped
    // at 0.47 x rate at the top. For example 8 kHz caps the top at 3760 Hz, and a 20 Hz centre
    // gives 5 Hz instead of 0.625 Hz. The last case expects 5 and 10 Hz rather than 0.003125 and
    // 3.2 Hz.
    for (const auto& c : { Case{ 44100.0, fixedCentreHz, fixedCentreHz / 32.0, fixedCentreHz * 32.0 },
                           Case{ 8000.0, fixedCentreHz, fixedCentreHz / 32.0, 3760.0 },
                           Case{ 48000.0, 20.0, 5.0, 640.0 }, Case{ 44100.0, 20000.0, 625.0, 0.47 * 44100.0 },
                           Case{ 48000.0, 100.0, 5.0, 3200.0 }, Case{ 48000.0, 0.1, 5.0, 10.0 } })
    {
        BandLimiter limiter;
        designedNetwork (c.rate, c.centre, &limiter);
        EXPECT_NEAR (edgeFromCoefficient (limiter.lowerCoefficient, c.rate), c.lower, 1e-9 * c.lower)
            << "rate " << c.rate << " centre " << c.centre;
        EXPECT_NEAR (edgeFromCoefficient (limiter.upperCoefficient, c.rate), c.upper, 1e-9 * c.upper)
            << "rate " << c.rate << " centre " << c.centre;
    }
}

TEST (PhaseDifferenceNetwork, DesignFillsSixStagesPerChainInsideTheUnitInterval)
{
    for (const double rate : { 8000.0, 48000.0, 768000.0 })
    {
        for (const double centre : { 0.1, 20.0, fixedCentreHz, 20000.0 })
        {
            PhaseDifferenceNetwork network;
            // Each slot is preset to -1 so that any slot the design leaves unwritten fails the
            // range checks below; the edges are preset the same way.
            network.coefficientsA.fill (-1.0);
            network.coefficientsB.fill (-1.0);
            double upper = -1.0, lower = -1.0;
            designPhaseDifferenceNetwork (rate, centre, 10.0, network.coefficientsA, network.coefficientsB, upper,
                                          lower);
            for (size_t i = 0; i < 6; ++i)
            {
                EXPECT_GT (network.coefficientsA[i], 0.0) << "rate " << rate << " centre " << centre << " slot " << i;
                EXPECT_LT (network.coefficientsA[i], 1.0) << "rate " << rate << " centre " << centre << " slot " << i;
                EXPECT_GT (network.coefficientsB[i], 0.0) << "rate " << rate << " centre " << centre << " slot " << i;
                EXPECT_LT (network.coefficientsB[i], 1.0) << "rate " << rate << " centre " << centre << " slot " << i;
            }
            // Chain A's poles rise through its slots, chain B's fall.
            EXPECT_TRUE (std::is_sorted (network.coefficientsA.begin(), network.coefficientsA.end()));
            // Reverse iterators make is_sorted check that chain B's coefficients are
            // non-increasing from slot 0.
            EXPECT_TRUE (std::is_sorted (network.coefficientsB.rbegin(), network.coefficientsB.rend()));
            EXPECT_GT (upper, lower);
        }
    }
}

TEST (BandLimiter, OnePoleEdgesAtTheBandLimits)
{
    // Low-pass at the upper edge times high-pass at the lower edge, both bilinear one-poles:
    // |H| = tHi / sqrt(T^2 + tHi^2) x T / sqrt(T^2 + tLo^2) with T = tan(pi f / rate).
    for (const double rate : { 8000.0, 48000.0, 192000.0 })
    {
        BandLimiter limiter;
        designedNetwork (rate, fixedCentreHz, &limiter);
        const double lower = fixedCentreHz / 32.0;
        // These are the same edge rules the design cases above expect, so the formula below uses
        // the edges the limiter was built with.
        const double upper = std::min (fixedCentreHz * 32.0, 0.47 * rate);
        const double tLo = std::tan (pi * lower / rate), tHi = std::tan (pi * upper / rate);
        // The points include the two edges, their geometric mean, and two points outside the band:
        // 5 Hz below and 0.49 x rate above.
        for (const double f : { lower, std::sqrt (lower * upper), upper, 5.0, 0.49 * rate })
        {
            const double t = std::tan (pi * f / rate);
            const double expected = tHi / std::hypot (t, tHi) * t / std::hypot (t, tLo);
            // The limiter is reset before each tone so that state left from the previous frequency
            // does not enter the measurement.
            limiter.resetStates();
            const double gain =
                measure::sineGain ([&limiter] (double x) { return limiter.process (x); }, f, rate, 0.5, 0.5);
            EXPECT_NEAR (measure::toDb (gain), measure::toDb (expected), 0.01)
                << "rate " << rate << " at " << f << " Hz";
        }
        limiter.resetStates();
        const double atLower =
            measure::sineGain ([&limiter] (double x) { return limiter.process (x); }, lower, rate, 0.5, 0.5);
        // At the lower edge the high-pass term is 1/sqrt 2, which is -3.01 dB. The low-pass term
        // is close to 1 there because its edge lies five octaves or more above, so the total stays
        // within 0.02 dB.
        EXPECT_NEAR (measure::toDb (atLower), -3.01, 0.02) << "rate " << rate;
    }
}

TEST (PhaseDifferenceNetwork, ResetClearsStatesAndKeepsCoefficients)
{
    BandLimiter limiter;
    auto network = designedNetwork (48000.0, fixedCentreHz, &limiter);
    const auto coefficientsA = network.coefficientsA;
    const auto coefficientsB = network.coefficientsB;
    const double upper = limiter.upperCoefficient, lower = limiter.lowerCoefficient;
    // One hundred samples of constant input leave nonzero states in every stage to be cleared.
    for (int i = 0; i < 100; ++i)
    {
        network.process (1.0);
        limiter.process (1.0);
    }
    network.resetStates();
    limiter.resetStates();
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ (network.statesA[i], 0.0);
        EXPECT_EQ (network.statesB[i], 0.0);
    }
    EXPECT_EQ (limiter.upperState, 0.0);
    EXPECT_EQ (limiter.lowerState, 0.0);
    // The comparisons are exact: reset must leave the designed coefficients bit for bit unchanged.
    EXPECT_EQ (network.coefficientsA, coefficientsA);
    EXPECT_EQ (network.coefficientsB, coefficientsB);
    EXPECT_EQ (limiter.upperCoefficient, upper);
    EXPECT_EQ (limiter.lowerCoefficient, lower);
}
