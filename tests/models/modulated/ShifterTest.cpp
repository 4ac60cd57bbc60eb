#include "framework/MathConstants.h"
#include "framework/ModelStateBank.h"
#include "modulated/ShifterState.h"

#include "PreparedRecords.h"
#include "QuadratureNetworkResponse.h"
#include "SignalMeasure.h"
#include "StressRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

namespace
{
// Gain of a bilinear one-pole at f: low-pass Tc / |Tc + j Tf|, high-pass Tf / |Tc + j Tf|.
double onePoleGain (double frequencyHz, double cornerHz, double rate, bool highPass)
{
    const double tf = std::tan (pi * frequencyHz / rate), tc = std::tan (pi * cornerHz / rate);
    return (highPass ? tf : tc) / std::hypot (tf, tc);
}

// The pre-filter the shifter puts before its network for a shift (corners as it chooses them).
double preFilterGain (double frequencyHz, double shiftHz, double rate)
{
    if (shiftHz > 1.0)
        return onePoleGain (frequencyHz, std::min (0.47 * rate, std::max (0.5 * rate - 1.15 * shiftHz, 200.0)), rate,
                            false);
    if (shiftHz < -1.0)
        return onePoleGain (frequencyHz, std::min (0.4 * rate, -shiftHz), rate, true);
    return 1.0;
}
} // namespace

// A rotation of the two quadrature outputs by a phase turning at the shift rate moves a tone
// to f + shift. A chain mismatch of e radians leaves the other sideband at tan(e / 2) of the
// wanted one, and the pre-filter scales both by its gain at f.
TEST (Shifter, MovesAToneByTheShiftAndSuppressesTheOtherSideband)
{
    struct Case
    {
        double rate, toneHz, shiftHz;
    };
    for (const auto& c :
         { Case{ 48000.0, 1000.0, 100.0 }, Case{ 48000.0, 1000.0, -100.0 }, Case{ 44100.0, 5000.0, 1500.0 },
           Case{ 44100.0, 300.0, -250.0 }, Case{ 96000.0, 10000.0, -2000.0 }, Case{ 8000.0, 1000.0, 500.0 },
           Case{ 48000.0, 60.0, 2000.0 } })
    {
        auto shifter = makeShifter (c.rate, c.shiftHz, 0.0);
        const auto settle = static_cast<size_t> (0.2 * c.rate);
        const auto out = measure::toneResponse (shifter, c.toneHz, c.rate, settle + static_cast<size_t> (c.rate));

        const double wantedHz = c.toneHz + c.shiftHz, imageHz = c.toneHz - c.shiftHz;
        const double found = measure::strongestFrequency (out, c.rate, wantedHz - 20.0, wantedHz + 20.0, 0.25, settle);
        EXPECT_NEAR (found, wantedHz, 0.25) << "tone " << c.toneHz << " shift " << c.shiftHz;

        const double error = quadratureError (shifter.network, c.toneHz, c.rate);
        const double filterGain = preFilterGain (c.toneHz, c.shiftHz, c.rate);
        const double wanted = measure::amplitudeAt (out, wantedHz, c.rate, settle);
        const double image = measure::amplitudeAt (out, imageHz, c.rate, settle);
        const double carrier = measure::amplitudeAt (out, c.toneHz, c.rate, settle);
        EXPECT_NEAR (wanted, filterGain * std::cos (0.5 * error), 1.0e-4)
            << "tone " << c.toneHz << " shift " << c.shiftHz;
        EXPECT_NEAR (image, filterGain * std::abs (std::sin (0.5 * error)), 1.0e-5)
            << "tone " << c.toneHz << " shift " << c.shiftHz;
        EXPECT_LT (measure::toDb (image / wanted), -45.0) << "tone " << c.toneHz << " shift " << c.shiftHz;
        EXPECT_LT (measure::toDb (carrier / wanted), -80.0) << "tone " << c.toneHz << " shift " << c.shiftHz;
    }
}

// Feedback sends the shifted tone round again: partials appear at f + k shift, each one the loop
// gain (feedback x band limiter x pre-filter at its frequency) below the one before. Each pass
// also leaks a -49 dB image one shift the other way, which adds coherently to the partial
// below (about 0.03 dB) and accumulates over the round trips.
TEST (Shifter, FeedbackBuildsALadderOfPartialsOneShiftApart)
{
    struct Case
    {
        double rate, toneHz, shiftHz, feedback;
    };
    for (const auto& c : { Case{ 48000.0, 1000.0, 100.0, 0.5 }, Case{ 48000.0, 1000.0, -100.0, 0.7 },
                           Case{ 44100.0, 200.0, 300.0, 0.95 } })
    {
        auto shifter = makeShifter (c.rate, c.shiftHz, c.feedback);
        const auto settle = static_cast<size_t> (0.5 * c.rate);
        const auto out = measure::toneResponse (shifter, c.toneHz, c.rate, settle + static_cast<size_t> (c.rate));

        double expected = preFilterGain (c.toneHz, c.shiftHz, c.rate);
        for (int k = 1; k <= 6; ++k)
        {
            const double inputHz = c.toneHz + (k - 1) * c.shiftHz, partialHz = inputHz + c.shiftHz;
            expected *= std::cos (0.5 * quadratureError (shifter.network, inputHz, c.rate));
            const double measured = measure::amplitudeAt (out, partialHz, c.rate, settle);
            EXPECT_NEAR (measure::toDb (measured), measure::toDb (expected), 0.03 + 0.015 * k)
                << "shift " << c.shiftHz << " fb " << c.feedback << " partial " << k << " at " << partialHz;
            expected *= c.feedback * std::abs (bandLimiterResponse (shifter.bandLimiter, partialHz, c.rate)) *
                        preFilterGain (partialHz, c.shiftHz, c.rate);
        }
        // Nothing moves the other way.
        const double imageHz = c.toneHz - c.shiftHz;
        EXPECT_LT (measure::toDb (measure::amplitudeAt (out, imageHz, c.rate, settle)), -40.0) << "shift " << c.shiftHz;
    }
}

// Both channels shift by the same amount; the right channel's rotation starts a quarter turn on,
// so its shifted tone leads the left one's by 90 degrees whichever way it moves.
TEST (Shifter, RightChannelRotationLeadsByAQuarterTurn)
{
    const double rate = 48000.0, toneHz = 1000.0;
    for (const double shiftHz : { 150.0, -150.0 })
    {
        ModelStateBank bank;
        for (auto& shifter : bank.shifterStates)
            shifter.shift.target = shiftHz;
        bank.applyProcessingRate (rate, smoothingCoefficientFor (rate));

        const auto settle = static_cast<size_t> (0.1 * rate);
        const auto left = measure::toneResponse (bank.shifterStates[0], toneHz, rate, settle + 24000);
        const auto right = measure::toneResponse (bank.shifterStates[1], toneHz, rate, settle + 24000);
        const auto ratio = measure::phasorAt (right, toneHz + shiftHz, rate, settle) /
                           measure::phasorAt (left, toneHz + shiftHz, rate, settle);
        EXPECT_NEAR (std::abs (ratio), 1.0, 1.0e-3) << "shift " << shiftHz;
        EXPECT_NEAR (std::arg (ratio), halfPi, 1.0e-3) << "shift " << shiftHz;
    }
}

// Up to 1 Hz either way the network sees the input unfiltered (pre-filter state held at 0): the
// output is the quadrature pair rotated by the running phase, chain A alone on the left channel
// at zero shift and -B on the right. From 1.5 Hz the pre-filter is in the path.
TEST (Shifter, SmallShiftsRotateTheUnfilteredQuadraturePair)
{
    const double rate = 44100.0;
    struct Case
    {
        double shiftHz, startPhase;
    };
    for (const auto& c : { Case{ 0.0, 0.0 }, Case{ 0.0, halfPi }, Case{ 1.0, 0.0 }, Case{ -1.0, halfPi } })
    {
        auto shifter = makeShifter (rate, c.shiftHz, 0.0, c.startPhase);
        PhaseDifferenceNetwork reference = shifter.network;
        for (int i = 0; i < 4000; ++i)
        {
            const double x = std::sin (0.01 * i) + 0.3 * std::sin (0.7 * i);
            const auto quadrature = reference.process (x);
            const double phase = c.startPhase + twoPi * c.shiftHz * (i + 1) / rate;
            const double expected = std::cos (phase) * quadrature.a - std::sin (phase) * quadrature.b;
            ASSERT_NEAR (shifter.process (x), expected, 1.0e-12) << "shift " << c.shiftHz << " sample " << i;
            ASSERT_EQ (shifter.preFilterState, 0.0) << "shift " << c.shiftHz << " sample " << i;
        }
    }

    auto filtered = makeShifter (rate, 1.5, 0.0);
    for (int i = 0; i < 10; ++i)
        filtered.process (std::sin (0.7 * i));
    EXPECT_NE (filtered.preFilterState, 0.0);
    filtered.shift.target = filtered.shift.current = -1.0;
    filtered.process (0.5);
    EXPECT_EQ (filtered.preFilterState, 0.0);
}

namespace
{
struct FlipRun
{
    double peak = 0.0, inputRms = 0.0, outputRms = 0.0;
    bool finite = true;
    int jumpedCrossings = 0; // zero crossings of the smoothed shift that skip the +-1 Hz dead zone
};

// Unit white noise through a shifter whose target flips between +2000 and -2000 Hz every
// togglePeriod samples (when > 0) or follows a +-2000 Hz sine at sweepHz.
FlipRun runShiftFlips (double rate, double feedback, int togglePeriod, double sweepHz, double seconds)
{
    auto shifter = makeShifter (rate, 0.0, feedback);
    XorshiftNoise noise{ 777 };
    FlipRun run;
    double inputEnergy = 0.0, outputEnergy = 0.0;
    const auto length = static_cast<int> (seconds * rate);
    for (int i = 0; i < length; ++i)
    {
        if (togglePeriod > 0)
            shifter.shift.target = (i / togglePeriod) % 2 == 0 ? 2000.0 : -2000.0;
        else
            shifter.shift.target = 2000.0 * std::sin (twoPi * sweepHz * i / rate);
        const double x = noise.next();

        const double before = shifter.shift.current;
        const double y = shifter.process (x);
        const double after = shifter.shift.current;
        if ((before > 1.0 && after < -1.0) || (before < -1.0 && after > 1.0))
            ++run.jumpedCrossings;

        run.finite = run.finite && std::isfinite (y);
        run.peak = std::max (run.peak, std::abs (y));
        inputEnergy += x * x;
        outputEnergy += y * y;
    }
    run.inputRms = std::sqrt (inputEnergy / length);
    run.outputRms = std::sqrt (outputEnergy / length);
    return run;
}

// Shift targets flipping sign faster than the 5 ms smoothing settles: the smoothed shift then
// crosses zero every few dozen samples, mostly in one step over the +-1 Hz dead zone. Whether a
// crossing lands in the dead zone depends on where it falls on the sample grid, so each row uses
// a period and a sweep rate whose crossings mostly jump it.
struct FlipCase
{
    double rate;
    int togglePeriod;
    double sweepHz;
};
constexpr FlipCase flipCases[] = { { 44100.0, 16, 0.0 },   { 44100.0, 0, 1100.0 }, { 48000.0, 24, 0.0 },
                                   { 48000.0, 0, 1000.0 }, { 96000.0, 48, 0.0 },   { 96000.0, 0, 500.0 } };
} // namespace

// Feedback 0.95 round a path of at most unit gain lets the partials pile up to 1 / (1 - 0.95) =
// 20 times the input; anything beyond means a flip has pushed the loop gain past 1.
TEST (Shifter, ShiftFlippingSignAtAudioRateStaysBoundedAtFullFeedback)
{
    for (const auto& c : flipCases)
    {
        const auto run = runShiftFlips (c.rate, 0.95, c.togglePeriod, c.sweepHz, 4.0);
        EXPECT_GT (run.jumpedCrossings, 1000) << c.rate << " Hz, toggle " << c.togglePeriod << ", sweep " << c.sweepHz;
        EXPECT_TRUE (run.finite) << c.rate << " Hz, toggle " << c.togglePeriod << ", sweep " << c.sweepHz;
        EXPECT_LT (run.peak, 30.0) << c.rate << " Hz, toggle " << c.togglePeriod << ", sweep " << c.sweepHz;
    }
}

// Without feedback the path is a one-pole, two all-pass chains and the rotation of a quadrature
// pair, each of about unit gain, so flipping the direction must not make the output louder than
// its input.
TEST (Shifter, ShiftFlippingSignAddsNoLevelWithoutFeedback)
{
    for (const auto& c : flipCases)
    {
        const auto run = runShiftFlips (c.rate, 0.0, c.togglePeriod, c.sweepHz, 1.0);
        EXPECT_LT (run.outputRms / run.inputRms, 1.1)
            << c.rate << " Hz, toggle " << c.togglePeriod << ", sweep " << c.sweepHz;
    }
}
