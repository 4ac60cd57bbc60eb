#include "framework/MathConstants.h"
#include "framework/ModelStateBank.h"
#include "modulated/BarberpoleState.h"

#include "BarberMotion.h"
#include "FrequencyResponse.h"
#include "PreparedRecords.h"
#include "QuadratureNetworkResponse.h"
#include "SignalMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

namespace
{
} // namespace

// What the listener hears as endless motion: a steady tone comes out beside a copy moved by
// exactly the rate, upward unless "Sweep Down" is set, so the notches between them glide at
// that rate. The copy has half the input's amplitude (x cos(e / 2) for a chain mismatch e) and
// leaves tan(e / 2) of itself on the other side.
TEST (Barberpole, MovesACopyOfTheToneSteadilyInTheSetDirection)
{
    struct Case
    {
        double rate, cutoffHz, shiftHz, toneHz;
        bool down;
    };
    for (const auto& c : { Case{ 48000.0, 1000.0, 2.0, 1000.0, false }, Case{ 48000.0, 1000.0, 2.0, 1000.0, true },
                           Case{ 44100.0, 300.0, 20.0, 3000.0, false }, Case{ 44100.0, 300.0, 20.0, 3000.0, true },
                           Case{ 8000.0, 500.0, 7.5, 200.0, true }, Case{ 768000.0, 5000.0, 10.0, 2000.0, false } })
    {
        auto barberpole = makeBarberpole ({ c.rate, c.cutoffHz, 0.0, c.shiftHz, c.down });
        expectToneMovedSteadily (barberpole, c.rate, c.toneHz, c.shiftHz, c.down);
    }
}

// With feedback the loop passes the rotated output back through the band limiter with a sample
// of delay. At rate 0 the rotation stands still (chain A on the left channel) and the model is
// the time-invariant H = (1 + A / (1 - fb BL z^-1 A)) / 2.
TEST (Barberpole, StandingRotationWithFeedbackMatchesTheLoopTransferFunction)
{
    const double rate = 48000.0;
    for (const double feedback : { 0.0, 0.5, 0.95 })
    {
        auto barberpole = makeBarberpole ({ rate, 800.0, feedback, 0.0, false });
        const auto response = measure::impulseResponseOf (barberpole, 1 << 16);
        for (const double f : { 30.0, 100.0, 440.0, 800.0, 2500.0, 9000.0, 19000.0 })
        {
            const auto z = std::polar (1.0, -twoPi * f / rate);
            const auto measured = measure::responseAt (response, f, rate);
            const auto a = chainResponse (barberpole.network.coefficientsA, f, rate);
            const auto loop = feedback * bandLimiterResponse (barberpole.bandLimiter, f, rate) * z * a;
            const auto expected = 0.5 * (1.0 + a / (1.0 - loop));
            EXPECT_NEAR (std::abs (measured - expected), 0.0, 1.0e-9) << "fb " << feedback << " at " << f;
        }
    }
}

// Both channels move by the same rate; the right channel's rotation starts a quarter turn on, so
// its moved copy leads the left one's by 90 degrees.
TEST (Barberpole, RightChannelRotationLeadsByAQuarterTurn)
{
    const double rate = 48000.0, toneHz = 1000.0, shiftHz = 16.0;
    for (const bool down : { false, true })
    {
        ModelStateBank bank;
        for (auto& barberpole : bank.barberpoleStates)
            setTargets (barberpole, { rate, 1000.0, 0.0, shiftHz, down });
        bank.applyProcessingRate (rate, smoothingCoefficientFor (rate));

        const auto settle = static_cast<size_t> (0.2 * rate);
        const auto length = settle + static_cast<size_t> (2.0 * rate);
        const auto left = measure::toneResponse (bank.barberpoleStates[0], toneHz, rate, length);
        const auto right = measure::toneResponse (bank.barberpoleStates[1], toneHz, rate, length);
        const double movedHz = toneHz + (down ? -shiftHz : shiftHz);
        const auto ratio =
            measure::phasorAt (right, movedHz, rate, settle) / measure::phasorAt (left, movedHz, rate, settle);
        EXPECT_NEAR (std::abs (ratio), 1.0, 1.0e-3) << "down " << down;
        EXPECT_NEAR (std::arg (ratio), halfPi, 1.0e-3) << "down " << down;
    }
}

// The rotation uses the phase after this sample's advance, as the shifter's does. With feedback 0
// the output is (x + cos(phi) A - sin(phi) B) / 2 with A, B the network's outputs for the input
// and phi = startPhase +- (n + 1) 2 pi rate / r on sample n. A 20 Hz rotation at 8 kHz turns by
// 0.9 degrees a sample, and 2000 samples take the phase past pi several times.
TEST (Barberpole, RotatesWithThePhaseAfterItsAdvance)
{
    const double rate = 8000.0, shiftHz = 20.0;
    for (const bool down : { false, true })
    {
        for (const double startPhase : { 0.0, halfPi })
        {
            auto barberpole = makeBarberpole ({ rate, 1000.0, 0.0, shiftHz, down }, startPhase);
            PhaseDifferenceNetwork reference = barberpole.network;
            const double step = (down ? -1.0 : 1.0) * twoPi * shiftHz / rate;
            for (int n = 0; n < 2000; ++n)
            {
                const double x = std::sin (0.01 * n) + 0.3 * std::sin (0.7 * n);
                const auto quadrature = reference.process (x);
                const double phase = startPhase + step * (n + 1);
                const double expected = 0.5 * (x + std::cos (phase) * quadrature.a - std::sin (phase) * quadrature.b);
                ASSERT_NEAR (barberpole.process (x), expected, 1e-9)
                    << "down " << down << " start phase " << startPhase << " sample " << n;
            }
        }
    }
}

// The network follows the smoothed cutoff only once it has moved more than 0.2 % from the
// centre of the last design: 1000 -> 1001.9 Hz redesigns nothing, 1002.1 Hz once, and a glide
// over an octave at most log(2) / log(1.002) = 347 times.
TEST (Barberpole, NetworkFollowsTheCutoffInStepsOfTwoPerMille)
{
    const double rate = 48000.0;
    auto barberpole = makeBarberpole ({ rate, 1000.0, 0.0, 0.3, false });
    ASSERT_EQ (barberpole.designedCutoff, 1000.0);

    const auto countRedesigns = [&barberpole] (double targetHz)
    {
        barberpole.cutoff.target = targetHz;
        int redesigns = 0;
        for (int i = 0; i < 48000; ++i)
        {
            const double before = barberpole.designedCutoff;
            barberpole.process (std::sin (0.01 * i));
            redesigns += barberpole.designedCutoff != before ? 1 : 0;
        }
        return redesigns;
    };

    EXPECT_EQ (countRedesigns (1001.9), 0);
    EXPECT_EQ (barberpole.designedCutoff, 1000.0);

    EXPECT_EQ (countRedesigns (1002.1), 1);
    EXPECT_GT (barberpole.designedCutoff, 1002.0);
    EXPECT_LT (barberpole.designedCutoff, 1002.1);

    PhaseDifferenceNetwork expected;
    BandLimiter expectedLimiter;
    designTenOctaveNetwork (rate, barberpole.designedCutoff, expected, expectedLimiter);
    EXPECT_EQ (barberpole.network.coefficientsA, expected.coefficientsA);
    EXPECT_EQ (barberpole.network.coefficientsB, expected.coefficientsB);
    EXPECT_EQ (barberpole.bandLimiter.upperCoefficient, expectedLimiter.upperCoefficient);
    EXPECT_EQ (barberpole.bandLimiter.lowerCoefficient, expectedLimiter.lowerCoefficient);

    // Early in the glide the cutoff moves more than 0.2 % per sample, so fewer designs are needed.
    const int octave = countRedesigns (2004.2);
    EXPECT_LE (octave, 347);
    EXPECT_GT (octave, 200);
    EXPECT_LE (std::abs (barberpole.designedCutoff - 2004.2), 0.002 * barberpole.designedCutoff);
}
