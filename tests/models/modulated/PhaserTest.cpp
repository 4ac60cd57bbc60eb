#include "framework/MathConstants.h"
#include "framework/ModelStateBank.h"
#include "modulated/PhaserState.h"

#include "Extremum.h"
#include "FrequencyResponse.h"
#include "PreparedRecords.h"
#include "SignalMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Impulse response, cut where its tail has decayed below 1e-15 of its peak.
std::vector<double> impulseResponse (const PhaserState& phaser, size_t length)
{
    auto response = measure::impulseResponseOf (phaser, length);
    const double floor = 1.0e-15 * measure::peakAbs (response);
    while (response.size() > 1 && std::abs (response.back()) < floor)
        response.pop_back();
    return response;
}

// Magnitude of the transfer function at f, from the impulse response.
double magnitudeAt (const std::vector<double>& response, double frequencyHz, double rate)
{
    return std::abs (measure::responseAt (response, frequencyHz, rate));
}

// A bilinear one-pole all-pass with prewarped gain g lags by 2 atan(tan(pi f / r) / g); this is
// the frequency at which atan(tan(pi f / r) / g) equals angle, for a corner held at 0.47 x rate.
double chainFrequencyForStageAngle (double cornerHz, double rate, double angle)
{
    const double g = std::tan (pi * std::min (cornerHz, 0.47 * rate) / rate);
    return rate / pi * std::atan (g * std::tan (angle));
}
} // namespace

// With the sweep at rest the output (u + chain)/2 of the six all-passes tuned to the cutoff
// vanishes where the chain turns the phase by 180, 540 and 900 degrees: each stage by 30, 90
// and 150 degrees, so atan(tan(pi f / r) / g) = pi/12, pi/4, 5 pi/12. Feedback leaves those
// zeros in place and lifts the in-phase points (stage angle pi/6, pi/3 and DC) to 1/(1 - fb).
TEST (Phaser, NotchesAndPeaksFollowTheAllPassChain)
{
    struct Case
    {
        double rate, cutoffHz, feedback;
    };
    for (const auto& c : { Case{ 48000.0, 1000.0, 0.0 }, Case{ 48000.0, 1000.0, 0.95 }, Case{ 44100.0, 5000.0, 0.5 },
                           Case{ 8000.0, 300.0, 0.8 }, Case{ 44100.0, 30000.0, 0.0 }, // held at 0.47 x rate
                           Case{ 192000.0, 12000.0, 0.95 } })
    {
        const auto phaser = makePhaser ({ c.rate, c.cutoffHz, c.feedback, 0.0, 0.0 });
        const auto response = impulseResponse (phaser, 1 << 17);
        const auto gain = [&] (double f) { return magnitudeAt (response, f, c.rate); };

        // Notches and peaks alternate every pi/12 of stage angle: search between the neighbours.
        const auto bracketLo = [&] (double angle)
        { return chainFrequencyForStageAngle (c.cutoffHz, c.rate, angle - 0.07); };
        const auto bracketHi = [&] (double angle)
        { return chainFrequencyForStageAngle (c.cutoffHz, c.rate, angle + 0.07); };

        for (const double angle : { pi / 12.0, pi / 4.0, 5.0 * pi / 12.0 })
        {
            const double expected = chainFrequencyForStageAngle (c.cutoffHz, c.rate, angle);
            const double found = locateExtremum (gain, bracketLo (angle), bracketHi (angle), false);
            EXPECT_NEAR (found / expected, 1.0, 1.0e-4)
                << "rate " << c.rate << " cutoff " << c.cutoffHz << " fb " << c.feedback << " angle " << angle;
            EXPECT_LT (measure::toDb (gain (expected)), -100.0)
                << "rate " << c.rate << " cutoff " << c.cutoffHz << " fb " << c.feedback << " angle " << angle;
        }

        const double peakGain = 1.0 / (1.0 - c.feedback);
        EXPECT_NEAR (gain (0.0), peakGain, 1.0e-6 * peakGain) << "DC, cutoff " << c.cutoffHz;
        for (const double angle : { pi / 6.0, pi / 3.0 })
        {
            const double expected = chainFrequencyForStageAngle (c.cutoffHz, c.rate, angle);
            const double found = locateExtremum (gain, bracketLo (angle), bracketHi (angle), true);
            EXPECT_NEAR (gain (found), peakGain, 1.0e-6 * peakGain)
                << "rate " << c.rate << " cutoff " << c.cutoffHz << " fb " << c.feedback << " angle " << angle;
            EXPECT_NEAR (found / expected, 1.0, 1.0e-4)
                << "rate " << c.rate << " cutoff " << c.cutoffHz << " fb " << c.feedback << " angle " << angle;
        }
    }
}

TEST (Phaser, ConstantInputSettlesAtInputOverOneMinusFeedback)
{
    auto phaser = makePhaser ({ 48000.0, 1000.0, 0.95, 0.3, 0.7 });
    double y = 0.0;
    for (int i = 0; i < 48000; ++i)
        y = phaser.process (0.25);
    EXPECT_NEAR (y, 0.25 / (1.0 - 0.95), 1.0e-9);
}

// The LFO is read before its phase advances: the first sample after a reset is tuned to
// cutoff x 2^(3 depth sin(startPhase)). An impulse's first output is then (1 + a^6) / 2 over
// (1 - fb a^6), a = 2G - 1, since the all-passes pass a^6 of the input straight through.
TEST (Phaser, FirstSampleUsesTheLfoPhaseBeforeItsAdvance)
{
    const double rate = 8000.0, cutoff = 200.0, feedback = 0.5, depth = 1.0;
    for (const double startPhase : { 0.0, halfPi, 1.0 })
    {
        auto phaser = makePhaser ({ rate, cutoff, feedback, 20.0, depth }, startPhase);
        const double swept = cutoff * std::exp2 (3.0 * depth * std::sin (startPhase));
        const double g = std::tan (pi * swept / rate);
        const double a = 2.0 * g / (1.0 + g) - 1.0;
        const double a6 = std::pow (a, 6.0);
        EXPECT_NEAR (phaser.process (1.0), 0.5 * (1.0 + a6) / (1.0 - feedback * a6), 1.0e-12)
            << "start phase " << startPhase;
    }
}

// The swept corner is held at 10 Hz and no lower. With the LFO parked (rate 0) where its start
// phase puts it, the corner is cutoff x 2^(3 depth sin(startPhase)); at the bottom of the swing a
// 20 Hz cutoff at depth 1 would sweep to 2.5 Hz. An impulse's first output shows the corner the
// chain runs at, (1 + a^6) / 2 over (1 - fb a^6), and the middle notch sits on it.
TEST (Phaser, SweptCornerIsHeldAtTenHertzAndNoLower)
{
    struct Case
    {
        double cutoffHz, depth, startPhase, cornerHz;
    };
    const double rate = 8000.0, feedback = 0.5, bottom = 1.5 * pi;
    for (const auto& c : { Case{ 20.0, 1.0, bottom, 10.0 },  // swept to 2.5 Hz
                           Case{ 20.0, 0.5, bottom, 10.0 },  // swept to 7.07 Hz
                           Case{ 80.0, 1.0, bottom, 10.0 },  // swept to 10 Hz exactly
                           Case{ 100.0, 1.0, bottom, 12.5 }, // above the floor: not held
                           Case{ 5.0, 0.0, 0.0, 10.0 } })    // a cutoff below the floor
    {
        const auto where = ::testing::Message() << "cutoff " << c.cutoffHz << " depth " << c.depth;
        const auto phaser = makePhaser ({ rate, c.cutoffHz, feedback, 0.0, c.depth }, c.startPhase);
        const double g = std::tan (pi * c.cornerHz / rate);
        const double a6 = std::pow (2.0 * g / (1.0 + g) - 1.0, 6.0);
        auto first = phaser;
        EXPECT_NEAR (first.process (1.0), 0.5 * (1.0 + a6) / (1.0 - feedback * a6), 1.0e-12) << where;

        const auto response = impulseResponse (phaser, 1 << 17);
        const auto gain = [&] (double f) { return magnitudeAt (response, f, rate); };
        const double found = locateExtremum (gain, 0.8 * c.cornerHz, 1.2 * c.cornerHz, false);
        EXPECT_NEAR (found / c.cornerHz, 1.0, 1.0e-4) << where;
    }
}

// What a listener hears of the LFO: a steady tone swells and fades with the sweep. The
// envelope repeats at the LFO rate, and the right channel's envelope runs a quarter cycle
// ahead of the left one's (the bank starts channel 1 at pi/2).
TEST (Phaser, EnvelopeRepeatsAtTheLfoRateWithTheRightChannelAQuarterCycleAhead)
{
    const double rate = 48000.0, lfoHz = 1.0, toneHz = 1500.0;
    ModelStateBank bank;
    for (auto& phaser : bank.phaserStates)
        setTargets (phaser, { rate, 1000.0, 0.5, lfoHz, 0.7 });
    bank.applyProcessingRate (rate, smoothingCoefficientFor (rate));

    const size_t blockLength = 480; // 10 ms
    const size_t blocksPerCycle = 100;
    const size_t numBlocks = 4 * blocksPerCycle;
    std::vector<double> envelopes[2] = { std::vector<double> (numBlocks), std::vector<double> (numBlocks) };
    for (size_t channel = 0; channel < 2; ++channel)
    {
        auto& phaser = bank.phaserStates[channel];
        for (size_t block = 0; block < numBlocks; ++block)
        {
            double energy = 0.0;
            for (size_t i = 0; i < blockLength; ++i)
            {
                const auto n = static_cast<double> (block * blockLength + i);
                const double y = phaser.process (std::sin (twoPi * toneHz * n / rate));
                energy += y * y;
            }
            envelopes[channel][block] = std::sqrt (energy / static_cast<double> (blockLength));
        }
    }

    // Mean squared difference between left shifted by lag and right, over the last two cycles.
    const auto mismatch = [&] (const std::vector<double>& a, const std::vector<double>& b, size_t lag)
    {
        double sum = 0.0;
        for (size_t k = blocksPerCycle; k < 2 * blocksPerCycle; ++k)
        {
            const double difference = a[k + lag] - b[k];
            sum += difference * difference;
        }
        return sum / static_cast<double> (blocksPerCycle);
    };
    const auto bestLag = [&] (const std::vector<double>& a, const std::vector<double>& b, size_t from, size_t to)
    {
        size_t best = from;
        for (size_t lag = from; lag <= to; ++lag)
            if (mismatch (a, b, lag) < mismatch (a, b, best))
                best = lag;
        return best;
    };

    const auto& left = envelopes[0];
    const auto& right = envelopes[1];
    const auto [quietest, loudest] = std::minmax_element (left.begin() + blocksPerCycle, left.end());
    const double swing = *loudest - *quietest;
    ASSERT_GT (swing, 0.3) << "the sweep should move a 1.5 kHz tone audibly";

    EXPECT_EQ (bestLag (left, left, blocksPerCycle / 2, 3 * blocksPerCycle / 2), blocksPerCycle);
    EXPECT_EQ (bestLag (left, right, 0, blocksPerCycle - 1), blocksPerCycle / 4);
    EXPECT_LT (std::sqrt (mismatch (left, right, blocksPerCycle / 4)), 0.01 * swing);
    EXPECT_GT (std::sqrt (mismatch (left, right, 3 * blocksPerCycle / 4)), 0.1 * swing);
}

// With the LFO stopped each channel rests where its start phase puts it: the left channel's
// middle notch at the cutoff, the right channel's at cutoff x 2^(3 depth).
TEST (Phaser, StoppedLfoHoldsEachChannelAtItsStartPhase)
{
    const double rate = 48000.0, cutoff = 500.0, depth = 0.5;
    ModelStateBank bank;
    for (auto& phaser : bank.phaserStates)
        setTargets (phaser, { rate, cutoff, 0.0, 0.0, depth });
    bank.applyProcessingRate (rate, smoothingCoefficientFor (rate));

    const double expected[2] = { cutoff, cutoff * std::exp2 (3.0 * depth) };
    for (size_t channel = 0; channel < 2; ++channel)
    {
        const auto response = impulseResponse (bank.phaserStates[channel], 1 << 16);
        const auto gain = [&] (double f) { return magnitudeAt (response, f, rate); };
        const double found = locateExtremum (gain, expected[channel] * 0.8, expected[channel] * 1.2, false);
        EXPECT_NEAR (found / expected[channel], 1.0, 1.0e-4) << "channel " << channel;
    }
}

// From 8 kHz to 768 kHz the resting middle notch lands on the cutoff (held at 0.47 x rate).
TEST (Phaser, MiddleNotchSitsOnTheCutoffAtEveryRate)
{
    for (const double rate : { 8000.0, 22050.0, 44100.0, 96000.0, 192000.0, 384000.0, 768000.0 })
    {
        const double cutoff = std::min (2000.0, 0.47 * rate);
        const auto response = impulseResponse (makePhaser ({ rate, cutoff, 0.3, 0.0, 0.0 }), 1 << 17);
        const auto gain = [&] (double f) { return magnitudeAt (response, f, rate); };
        const double found = locateExtremum (gain, cutoff * 0.8, std::min (cutoff * 1.2, 0.49 * rate), false);
        EXPECT_NEAR (found / cutoff, 1.0, 1.0e-4) << "rate " << rate;
    }
}
