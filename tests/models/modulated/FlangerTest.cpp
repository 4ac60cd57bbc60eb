#include "framework/MathConstants.h"
#include "framework/ModelStateBank.h"
#include "modulated/FlangerState.h"

#include "BarberMotion.h"
#include "FamilyContract.h"
#include "FrequencyResponse.h"
#include "PreparedRecords.h"
#include "QuadratureNetworkResponse.h"
#include "SignalMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace
{
// Response of the Catmull-Rom read at a total delay of d samples: the four cubic basis weights
// at the fraction t = frac(-d), applied to the taps at delays d + t + 1, d + t, d + t - 1, d + t - 2.
std::complex<double> catmullRomDelay (double delaySamples, double omega)
{
    const double t = std::ceil (delaySamples) - delaySamples;
    const std::array<double, 4> weights{ (-t * t * t + 2.0 * t * t - t) * 0.5,
                                         (3.0 * t * t * t - 5.0 * t * t + 2.0) * 0.5,
                                         (-3.0 * t * t * t + 4.0 * t * t + t) * 0.5, (t * t * t - t * t) * 0.5 };
    std::complex<double> sum = 0.0;
    for (size_t k = 0; k < 4; ++k)
        sum += weights[k] * std::polar (1.0, -omega * (delaySamples + t + 1.0 - static_cast<double> (k)));
    return sum;
}

// The feedback comb: out = x (1 + D) / (2 (1 - fb D)) with D the interpolated delay.
double combGain (double delaySamples, double feedback, double frequencyHz, double rate)
{
    const auto delay = catmullRomDelay (delaySamples, twoPi * frequencyHz / rate);
    return std::abs ((1.0 + delay) / (2.0 * (1.0 - feedback * delay)));
}
} // namespace

// A delay of d = r / (2 cutoff) puts zeros of 1 + z^-d at the odd multiples of the cutoff and
// the peaks of 1 / (1 - fb z^-d), height 1 / (1 - fb), at the even ones.
TEST (Comb, NotchesAtOddAndPeaksAtEvenMultiplesOfTheCutoff)
{
    struct Case
    {
        double rate, cutoffHz, feedback;
    };
    for (const auto& c : { Case{ 48000.0, 1000.0, 0.0 }, Case{ 48000.0, 1000.0, 0.95 }, Case{ 44100.0, 441.0, 0.5 },
                           Case{ 96000.0, 200.0, 0.9 }, Case{ 8000.0, 100.0, 0.95 } })
    {
        const auto response =
            measure::impulseResponseOf (makeFlanger (combSettings (c.rate, c.cutoffHz, c.feedback)), 1 << 17);
        const auto gain = [&] (double f) { return std::abs (measure::responseAt (response, f, c.rate)); };
        for (const double harmonic : { 1.0, 3.0, 5.0 })
            EXPECT_LT (measure::toDb (gain (harmonic * c.cutoffHz)), -120.0)
                << "rate " << c.rate << " cutoff " << c.cutoffHz << " fb " << c.feedback << " notch " << harmonic;
        const double peak = 1.0 / (1.0 - c.feedback);
        for (const double harmonic : { 0.0, 2.0, 4.0 })
            EXPECT_NEAR (gain (harmonic * c.cutoffHz), peak, 1.0e-9 * peak)
                << "rate " << c.rate << " cutoff " << c.cutoffHz << " fb " << c.feedback << " peak " << harmonic;
        // Between them the response follows the closed form of the comb.
        const double delay = c.rate / (2.0 * c.cutoffHz);
        for (const double ratio : { 0.37, 1.5, 2.2, 3.9 })
            EXPECT_NEAR (gain (ratio * c.cutoffHz), combGain (delay, c.feedback, ratio * c.cutoffHz, c.rate),
                         1.0e-9 * peak)
                << "rate " << c.rate << " cutoff " << c.cutoffHz << " fb " << c.feedback << " at " << ratio;
    }
}

// A delay between samples is read by a cubic: the notch at the cutoff is only as deep as the
// interpolator is close to a pure delay there. The measured response must match the
// Catmull-Rom closed form, which leaves the notch far deeper than a linear read would.
TEST (Comb, FractionalDelayNotchDepthFollowsTheCubicRead)
{
    const double rate = 48000.0;
    for (const double delay : { 10.5, 10.25, 24.75, 60.5, 240.5, 3.5 })
    {
        const double cutoff = rate / (2.0 * delay);
        const auto response = measure::impulseResponseOf (makeFlanger (combSettings (rate, cutoff, 0.0)), 4096);
        const double measured = std::abs (measure::responseAt (response, cutoff, rate));
        const double expected = combGain (delay, 0.0, cutoff, rate);
        EXPECT_NEAR (measure::toDb (measured), measure::toDb (expected), 0.01) << "delay " << delay;

        // A linear read at t = 1/2 would leave (1 - cos(omega / 2)) / 2 of the tone.
        const double linearRead = 0.5 * (1.0 - std::cos (0.5 * pi / delay));
        if (delay - std::floor (delay) == 0.5 && delay > 10.0)
        {
            EXPECT_LT (measured, 0.05 * linearRead) << "delay " << delay;
        }
    }
}

TEST (Comb, DelayIsHeldBetweenThreeSamplesAndSixtyMilliseconds)
{
    struct Case
    {
        double rate, cutoffHz, expectedDelay;
    };
    for (const auto& c : { Case{ 44100.0, 10000.0, 3.0 },              // r / 6 is the highest notch
                           Case{ 44100.0, 1.0, 0.06 * 44100.0 - 4.0 }, // below the 20 Hz the processor allows
                           Case{ 44100.0, 20.0, 1102.5 } })
    {
        const auto response = measure::impulseResponseOf (makeFlanger (combSettings (c.rate, c.cutoffHz, 0.0)), 4096);
        const double notchHz = c.rate / (2.0 * c.expectedDelay);
        EXPECT_EQ (response[0], 0.5);
        EXPECT_LT (measure::toDb (std::abs (measure::responseAt (response, notchHz, c.rate))), -60.0)
            << "cutoff " << c.cutoffHz;
    }
}

// A ramp read through the cubic comes back as the ramp delayed by exactly d, so with feedback 0
// the output (n + (n - d)) / 2 shows the delay of every sample: the LFO sweeps it over
// d0 x 2^(depth sin(phase)), the phase advancing before its sine is taken.
TEST (Flanger, SweepsTheDelayOverTheDepthAtTheLfoRate)
{
    struct Case
    {
        double rate, cutoffHz, lfoHz, depth;
        size_t channel;
    };
    for (const auto& c : { Case{ 44100.0, 20.0, 0.5, 1.0, 0 }, Case{ 48000.0, 1000.0, 5.0, 1.0, 1 },
                           Case{ 48000.0, 500.0, 20.0, 0.5, 0 }, Case{ 8000.0, 300.0, 2.0, 0.8, 1 },
                           Case{ 192000.0, 4000.0, 0.3, 1.0, 1 } })
    {
        ModelStateBank bank;
        for (auto& record : bank.flangerStates)
            setTargets (record, { c.rate, c.cutoffHz, 0.0, c.lfoHz, c.depth });
        bank.reserveDelayLines (c.rate);
        bank.applyProcessingRate (c.rate, smoothingCoefficientFor (c.rate));
        auto& flanger = bank.flangerStates[c.channel];

        const double baseDelay = c.rate / (2.0 * c.cutoffHz);
        const double startPhase = c.channel == 0 ? 0.0 : halfPi;
        const double step = twoPi * c.lfoHz / c.rate;
        const auto settle = static_cast<size_t> (2.0 * baseDelay) + 4;
        const auto length = settle + static_cast<size_t> (c.rate / c.lfoHz) + 1;

        double shortest = 1.0e9, longest = 0.0, worstError = 0.0;
        for (size_t n = 0; n < length; ++n)
        {
            const auto ramp = static_cast<double> (n);
            const double y = flanger.process (ramp);
            if (n < settle)
                continue;
            const double delay = 2.0 * (ramp - y);
            const double expected =
                baseDelay * std::exp2 (c.depth * std::sin (startPhase + step * static_cast<double> (n + 1)));
            worstError = std::max (worstError, std::abs (delay - expected));
            shortest = std::min (shortest, delay);
            longest = std::max (longest, delay);
        }
        EXPECT_LT (worstError, 1.0e-6) << "rate " << c.rate << " cutoff " << c.cutoffHz << " channel " << c.channel;
        EXPECT_NEAR (longest / baseDelay, std::exp2 (c.depth), 1.0e-5) << "rate " << c.rate << " cutoff " << c.cutoffHz;
        EXPECT_NEAR (shortest / baseDelay, std::exp2 (-c.depth), 1.0e-5)
            << "rate " << c.rate << " cutoff " << c.cutoffHz;
    }
}

// The barber path rotates the delayed signal instead of sweeping the delay: a steady tone comes
// out beside a copy moved by exactly the rate, upward unless "Sweep Down" is set, with half the
// input's amplitude (times cos(e / 2) for a chain mismatch e) and the other side suppressed.
TEST (BarberFlange, MovesACopyOfTheToneSteadilyInTheSetDirection)
{
    struct Case
    {
        double rate, cutoffHz, shiftHz, toneHz;
        bool down;
    };
    for (const auto& c : { Case{ 48000.0, 1000.0, 2.0, 1000.0, false }, Case{ 48000.0, 1000.0, 2.0, 1000.0, true },
                           Case{ 44100.0, 150.0, 20.0, 3000.0, false }, Case{ 44100.0, 150.0, 20.0, 3000.0, true },
                           Case{ 8000.0, 500.0, 7.5, 200.0, true } })
    {
        auto flanger = makeFlanger ({ c.rate, c.cutoffHz, 0.0, c.shiftHz, 1.0, true, c.down });
        expectToneMovedSteadily (flanger, c.rate, c.toneHz, c.shiftHz, c.down);
    }
}

// At rate 0 the rotation stands at its start phase (chain A on the left channel, -B on the
// right) and the barber flange is the time-invariant loop
// H = (1 + R z^-d) / (2 (1 - fb BL R z^-d)), R the standing rotation, BL the band limiter.
TEST (BarberFlange, StandingRotationMatchesTheLoopTransferFunction)
{
    const double rate = 48000.0, cutoff = 1000.0;
    for (const double startPhase : { 0.0, halfPi })
    {
        for (const double feedback : { 0.0, 0.6, 0.95 })
        {
            auto flanger = makeFlanger ({ rate, cutoff, feedback, 0.0, 1.0, true, false }, startPhase);
            const auto response = measure::impulseResponseOf (flanger, 1 << 16);
            const double delay = rate / (2.0 * cutoff);
            for (const double f : { 40.0, 250.0, 1000.0, 1700.0, 6000.0, 15000.0 })
            {
                const auto rotation = startPhase == 0.0 ? chainResponse (flanger.network.coefficientsA, f, rate)
                                                        : -chainResponse (flanger.network.coefficientsB, f, rate);
                const auto delayed = rotation * std::polar (1.0, -twoPi * f * delay / rate);
                const auto limiter = bandLimiterResponse (flanger.bandLimiter, f, rate);
                const auto expected = (1.0 + delayed) / (2.0 * (1.0 - feedback * limiter * delayed));
                EXPECT_NEAR (std::abs (measure::responseAt (response, f, rate) - expected), 0.0, 1.0e-9)
                    << "start phase " << startPhase << " fb " << feedback << " at " << f;
            }
            flanger.process (1.0);
            EXPECT_EQ (flanger.lfoPhase, startPhase) << "the LFO rests in the barber path";
        }
    }
}

// The rotation uses the phase after this sample's advance, as the shifter's does. With feedback 0
// and a delay of exactly 10 samples (400 Hz at 8 kHz, read without interpolation) the output is
// (x + cos(phi) A - sin(phi) B) / 2 with A, B the network's outputs for the input 10 samples back
// and phi = startPhase +- (n + 1) 2 pi rate / r on sample n. A 20 Hz rotation at 8 kHz turns by
// 0.9 degrees a sample, and 2000 samples take the phase past pi several times.
TEST (BarberFlange, RotatesWithThePhaseAfterItsAdvance)
{
    const double rate = 8000.0, cutoff = 400.0, shiftHz = 20.0;
    const size_t delay = 10;
    for (const bool down : { false, true })
    {
        for (const double startPhase : { 0.0, halfPi })
        {
            auto flanger = makeFlanger ({ rate, cutoff, 0.0, shiftHz, 1.0, true, down }, startPhase);
            PhaseDifferenceNetwork reference = flanger.network;
            const double step = (down ? -1.0 : 1.0) * twoPi * shiftHz / rate;
            std::vector<double> inputs;
            for (size_t n = 0; n < 2000; ++n)
            {
                inputs.push_back (std::sin (0.01 * static_cast<double> (n)) +
                                  0.3 * std::sin (0.7 * static_cast<double> (n)));
                const auto quadrature = reference.process (n >= delay ? inputs[n - delay] : 0.0);
                const double phase = startPhase + step * static_cast<double> (n + 1);
                const double expected =
                    0.5 * (inputs[n] + std::cos (phase) * quadrature.a - std::sin (phase) * quadrature.b);
                ASSERT_NEAR (flanger.process (inputs[n]), expected, 1e-9)
                    << "down " << down << " start phase " << startPhase << " sample " << n;
            }
        }
    }
}

// A record the processor never prepared has no ring to read: it returns 0 and leaves its controls
// and its memory exactly as they were, in both paths and for any input. Its targets sit away from
// the current values and its LFO runs, so a sample that went any further would move them.
TEST (Flanger, UnpreparedRecordStaysSilentAndTouchesNothing)
{
    const auto everything = [] (const FlangerState& r)
    {
        return contract::collect (r.cutoff, r.feedback, r.lfoRate, r.depth, r.lfoPhase, r.barberPhase, r.startPhase,
                                  r.network.statesA, r.network.statesB, r.network, r.bandLimiter.upperState,
                                  r.bandLimiter.lowerState, r.bandLimiter, r.barber, r.down, r.processingRate,
                                  r.smoothingCoefficient, static_cast<double> (r.writeCounter),
                                  static_cast<double> (r.indexMask));
    };
    for (const bool barber : { false, true })
    {
        FlangerState flanger;
        setTargets (flanger, { 48000.0, 2000.0, 0.5, 5.0, 1.0, barber, false });
        const auto before = everything (flanger);
        for (const double x : { 1.0, -0.5, std::numeric_limits<double>::quiet_NaN(), 1.0e30 })
            EXPECT_EQ (flanger.process (x), 0.0) << "barber " << barber << " input " << x;
        EXPECT_EQ (everything (flanger), before) << "barber " << barber;
        EXPECT_TRUE (flanger.delayLine.empty()) << "barber " << barber;
    }
}

// A NaN control would otherwise reach the integer split of the read position.
TEST (Flanger, NonFiniteControlsAreSilencedAndRecover)
{
    const FlangerSettings settings{ 48000.0, 700.0, 0.5, 3.0, 0.7 };
    for (const auto control : std::array<SmoothedControl FlangerState::*, 3>{
             &FlangerState::cutoff, &FlangerState::depth, &FlangerState::lfoRate })
    {
        for (const double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
        {
            auto flanger = makeFlanger (settings);
            for (int i = 0; i < 500; ++i)
                flanger.process (std::sin (0.1 * i));

            const double kept = (flanger.*control).target;
            (flanger.*control).target = bad;
            (flanger.*control).current = bad;
            for (int i = 0; i < 10; ++i)
                EXPECT_TRUE (std::isfinite (flanger.process (0.3))) << bad;

            (flanger.*control).target = kept;
            (flanger.*control).current = kept;
            std::vector<double> out (2000);
            for (size_t i = 0; i < out.size(); ++i)
                out[i] = flanger.process (std::sin (0.1 * static_cast<double> (i)) +
                                          std::sin (0.37 * static_cast<double> (i)));
            EXPECT_TRUE (std::all_of (out.begin(), out.end(), [] (double v) { return std::isfinite (v); })) << bad;
            EXPECT_GT (measure::rms (out, 1000), 0.3) << bad;
        }
    }
}

TEST (Flanger, RingSizeFollowsTheRateWithoutReallocating)
{
    struct Case
    {
        double rate;
        size_t length;
    };
    for (const auto& c : { Case{ 8000.0, 1024 }, Case{ 22050.0, 2048 }, Case{ 44100.0, 4096 }, Case{ 96000.0, 8192 },
                           Case{ 192000.0, 16384 }, Case{ 768000.0, 65536 } })
        EXPECT_EQ (FlangerState::delayLineLengthFor (c.rate), c.length) << "rate " << c.rate;

    // Reserved for 4 x 48 kHz, every smaller rate reuses the same storage.
    FlangerState flanger;
    flanger.reserveDelayLine (192000.0);
    const double* storage = flanger.delayLine.data();
    for (const double rate : { 48000.0, 192000.0, 8000.0, 96000.0 })
    {
        flanger.applyProcessingRate (rate, smoothingCoefficientFor (rate));
        EXPECT_EQ (flanger.delayLine.data(), storage) << "rate " << rate;
        EXPECT_EQ (flanger.delayLine.size(), FlangerState::delayLineLengthFor (rate)) << "rate " << rate;
        EXPECT_EQ (flanger.indexMask, flanger.delayLine.size() - 1) << "rate " << rate;
    }
}

// From 8 kHz to 768 kHz the comb's first notch lands on the cutoff (the highest the delay
// floor of 3 samples allows is r / 6).
TEST (Comb, FirstNotchSitsOnTheCutoffAtEveryRate)
{
    for (const double rate : { 8000.0, 22050.0, 44100.0, 96000.0, 192000.0, 384000.0, 768000.0 })
    {
        for (const double cutoff : { 20.0, 1000.0 })
        {
            const auto response = measure::impulseResponseOf (makeFlanger (combSettings (rate, cutoff, 0.5)), 1 << 17);
            const double depthDb = measure::toDb (std::abs (measure::responseAt (response, cutoff, rate)));
            EXPECT_LT (depthDb, -40.0) << "rate " << rate << " cutoff " << cutoff;
        }
    }
}
