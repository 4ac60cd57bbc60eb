/*
 * Provides, for each non-analog filter family, the traits struct that the shared contract tests in
 * FamilyContract.h read. Each struct has factory lambdas that return a fresh record by value, and
 * stress and factor-change rows also carry a driver or checker lambda. Each family's tables hold
 * recovery, extreme-level, audio-rate-sweep and factor-change rows. The free helpers at the top
 * feed the input. runSine and runConstant leave memory behind before a check.
 * squareWithSweptControls rewrites control targets every sample. expectNetworkDesignedAt compares
 * a redesigned phase network exactly against a fresh design.
 */
#pragma once

// Each non-analog family's part in the shared contracts (FamilyContract.h): its memory as a reset
// leaves it, the controls and designs a guard keeps, and its rows of cases, in "model" order.
// Every traits struct gives
//   Record                         the family's record type
//   id                             the family's name in test names
//   memoryIsReset (record)         the memory exactly as a reset leaves it
//   controls (record)              every smoothed control
//   kept (record)                  controls, designs and flags, which a guard leaves alone
//   carryOver (from, to)           what no reset touches (the SVF's noise seed), else nothing
//   recoveryRows, extremeLevelRows, audioRateSweepRows, factorChangeRows.

#include "FamilyContract.h"
#include "FrequencyResponse.h"
#include "PreparedRecords.h"
#include "SignalMeasure.h"
#include "SvfModes.h"
#include "framework/MathConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace contract
{
// A square of the given amplitude and period (first half positive) into a record whose controls
// sweep with the samples, for the state-variable cascades.
template <typename Record, typename Sweep>
StressRun squareWithSweptControls (Record& record, int numSamples, double amplitude, int period, Sweep&& sweep)
{
    // The input lambda yields +amplitude for the first period / 2 samples of each period, using
    // integer division, and -amplitude for the rest. Period 37 therefore gives 18 samples high and
    // 19 low. The control lambda passes the same record that runStress processes to sweep, with
    // the sample index. Both lambdas capture by reference, which is valid because runStress has
    // returned before this function does.
    return runStress (
        record, numSamples, [&] (int i) { return amplitude * (i % period < period / 2 ? 1.0 : -1.0); },
        [&] (int i) { sweep (record, i); });
}

// The designed network a family should hold after a factor change, compared by coefficients.
inline void expectNetworkDesignedAt (const PhaseDifferenceNetwork& network, const BandLimiter& limiter, double rate,
                                     double centreHz)
{
    // Builds a fresh network and limiter with the same design routine, at the same rate and
    // centre. The checks below compare coefficients with EXPECT_EQ and no tolerance, so the
    // family's own redesign must reproduce this result exactly.
    PhaseDifferenceNetwork expected;
    BandLimiter expectedLimiter;
    designTenOctaveNetwork (rate, centreHz, expected, expectedLimiter);
    EXPECT_EQ (network.coefficientsA, expected.coefficientsA);
    EXPECT_EQ (network.coefficientsB, expected.coefficientsB);
    EXPECT_EQ (limiter.upperCoefficient, expectedLimiter.upperCoefficient);
    EXPECT_EQ (limiter.lowerCoefficient, expectedLimiter.lowerCoefficient);
}

// Runs a record on count samples of sin(step n), to leave memory behind.
template <typename Record>
void runSine (Record& record, int count, double step)
{
    // With step 0.05 the sine repeats every 2 pi / 0.05, about 126 samples, so 1000 samples cover
    // roughly eight cycles. A count of zero processes nothing.
    for (int i = 0; i < count; ++i)
        record.process (std::sin (step * i));
}

// Feeds count copies of one value. The factor-change rows use 1.0 as a DC step to load section
// memory and 0.0 to run a record with silence at its input.
template <typename Record>
void runConstant (Record& record, int count, double value)
{
    for (int i = 0; i < count; ++i)
        record.process (value);
}

//==============================================================================================
struct PhaserFamily
{
    using Record = PhaserState;
    static constexpr const char* id = "Phaser";

    // Only the all-pass states must be zero. The LFO phase counts as reset when it is back at
    // startPhase. The right-channel rows set that phase to halfPi, so comparing it against zero
    // would fail them.
    static ::testing::AssertionResult memoryIsReset (const Record& r)
    {
        return asReset ({ { "all-pass states", zero (r.allpassStates) }, { "LFO phase", r.phase == r.startPhase } });
    }
    static std::vector<const SmoothedControl*> controls (const Record& r)
    {
        return { &r.cutoff, &r.feedback, &r.lfoRate, &r.depth };
    }
    static std::vector<double> kept (const Record& r)
    {
        // The guard must leave the four smoothed controls and also startPhase alone. No designed
        // values are listed for the phaser.
        return collect (r.cutoff, r.feedback, r.lfoRate, r.depth, r.startPhase);
    }
    // No phaser field is carried across a reset, so nothing is copied.
    static void carryOver (const Record&, Record&) {}

    static std::vector<RecoveryRow<Record>> recoveryRows()
    {
        // A single row. The halfPi passed to makePhaser is the start phase that makes this the
        // right channel named in the label.
        return { { label (FilterModel::phaser, "48 kHz, 800 Hz, feedback 0.9, LFO 5 Hz, depth 1, right channel"),
                   [] {
                       return makePhaser ({ 48000.0, 800.0, 0.9, 5.0, 1.0 }, halfPi);
                   },
                   1000, 0.05, 1000, 0.03 } };
    }

    // One second of noise at full feedback, LFO 20 Hz and depth 1; with the cutoff target jumping
    // between 20 Hz and 20 kHz every 24 samples in the sweep rows. A loop gain of 0.95 round
    // unit-magnitude all-passes cannot exceed 1 / (1 - 0.95) in gain; a swept loop can ring
    // above that, but not by orders of magnitude.
    static StressRow<Record> stressRow (const char* name, double rate, double amplitude, double cutoffHz, bool sweep)
    {
        // Every row uses feedback 0.95, LFO 20 Hz and depth 1; only the rate, cutoff, amplitude
        // and sweep flag vary. The ceiling of 200 x amplitude is ten times the 1 / (1 - 0.95) = 20
        // limit of a steady loop. This leaves room for the swept ringing described above.
        return { label (FilterModel::phaser, name),
                 [=] {
                     return makePhaser ({ rate, cutoffHz, 0.95, 20.0, 1.0 });
                 },
                 [=] (Record& r) { return runNoiseStress (r, rate, amplitude, sweep, 12345); }, 200.0 * amplitude,
                 0.1 * amplitude };
    }
    static std::vector<StressRow<Record>> extremeLevelRows()
    {
        // Neither row sweeps. The ceiling scales with amplitude, to 2e32 for the 1e30 row at 44.1
        // kHz.
        return { stressRow ("full feedback", 48000.0, 1.0, 1000.0, false),
                 stressRow ("huge input", 44100.0, 1.0e30, 2000.0, false) };
    }
    static std::vector<StressRow<Record>> audioRateSweepRows()
    {
        // Each sweep row starts from its own cutoff. The 8 kHz row starts at 3 kHz, already 0.375
        // of its rate, and the 768 kHz row starts at 20 kHz.
        return { stressRow ("audio-rate cutoff", 48000.0, 1.0, 1000.0, true),
                 stressRow ("8 kHz", 8000.0, 1.0, 3000.0, true), stressRow ("768 kHz", 768000.0, 1.0, 20000.0, true) };
    }

    static std::vector<FactorChangeRow<Record>> factorChangeRows()
    {
        // The rate doubles from 48 to 96 kHz. The nullptr supplies no extra check lambda, unlike
        // the Barberpole, SVF, Elliptic, ChebyII, Shifter and Flanger rows.
        return { { label (FilterModel::phaser, "48 -> 96 kHz, right channel"),
                   []
                   {
                       // A right-channel phaser first runs 1000 sine samples to fill its all-pass
                       // memory. setTargets then moves the cutoff to 2 kHz, feedback to 0.5, the
                       // LFO to 1 Hz and depth to 0.3. Ten more samples run before the change, so
                       // the targets differ from the values the record has been running at.
                       auto r = makePhaser ({ 48000.0, 800.0, 0.9, 5.0, 1.0 }, halfPi);
                       runSine (r, 1000, 0.05);
                       setTargets (r, { 48000.0, 2000.0, 0.5, 1.0, 0.3 });
                       runSine (r, 10, 0.05);
                       return r;
                   },
                   96000.0, nullptr } };
    }
};

//==============================================================================================
struct ChebyshevFamily
{
    using Record = ChebyshevState;
    static constexpr const char* id = "Chebyshev";

    static ::testing::AssertionResult memoryIsReset (const Record& r)
    {
        // All Chebyshev memory lives in the sections, and sectionsAreZero decides what counts as
        // cleared.
        return asReset ({ { "sections", sectionsAreZero (r.sections) } });
    }
    static std::vector<const SmoothedControl*> controls (const Record& r) { return { &r.cutoff, &r.rippleDb }; }
    // Only the two smoothed controls are kept. Unlike the Elliptic and ChebyII families, no
    // designed values are listed.
    static std::vector<double> kept (const Record& r) { return collect (r.cutoff, r.rippleDb); }
    static void carryOver (const Record&, Record&) {}

    static std::vector<RecoveryRow<Record>> recoveryRows()
    {
        return { { label (FilterModel::chebyshev, "48 kHz, 1 kHz, 6 dB"),
                   [] { return makeChebyshev (48000.0, 1000.0, 6.0); }, 500, 0.1, 200, 0.05 } };
    }

    // One second of a square (period 37) while the cutoff target sweeps 20 Hz .. 20 kHz at 3 kHz;
    // smoothing 1 makes the smoothed cutoff jump with it. The output stays within 20 times the
    // input's level (the highest ripple's peaks stand 12 dB over the pass band).
    static StressRow<Record> stressRow (double rate, double amplitude, double smoothing, double rippleDb)
    {
        // Every row is named by all four parameters, so rows that share a rate still get distinct
        // labels.
        return { label (FilterModel::chebyshev, "rate", rate, "amplitude", amplitude, "smoothing", smoothing, "ripple",
                        rippleDb),
                 [=]
                 {
                     auto r = makeChebyshev (rate, 1000.0, rippleDb);
                     // The coefficient is overwritten after construction. The 48 kHz extreme row
                     // passes smoothingCoefficientFor(rate) here instead of 1, so one row tests
                     // huge input with ordinary smoothing.
                     r.smoothingCoefficient = smoothing;
                     return r;
                 },
                 [=] (Record& r)
                 {
                     // static_cast<int>(rate) samples is one second at any rate, for example 48000
                     // samples at 48 kHz.
                     return squareWithSweptControls (
                         r, static_cast<int> (rate), amplitude, 37,
                         [rate] (Record& swept, int i)
                         {
                             const double t = static_cast<double> (i) / rate;
                             // The exponent runs from 0 to 1. The target is therefore 20 x 1000^0
                             // = 20 Hz at the sine's trough, 20 x 1000^0.5, about 632 Hz, at its
                             // zero crossings, and 20 x 1000 = 20 kHz at its crest. At the 8 kHz
                             // rate that crest lies above the rate itself.
                             swept.cutoff.target = 20.0 * std::pow (1000.0, 0.5 + 0.5 * std::sin (twoPi * 3000.0 * t));
                         });
                 },
                 20.0 * amplitude };
    }
    static std::vector<StressRow<Record>> extremeLevelRows()
    {
        // There are three extremes. The first is 1e6 at 48 kHz with ordinary smoothing, the second
        // 1e3 at 768 kHz with smoothing 1, and the third 1e9 at 44.1 kHz with the lowest ripple of
        // 0.05 dB. Ceilings are 20 times each amplitude, for example 2e10 for the 1e9 row.
        return { stressRow (48000.0, 1e6, smoothingCoefficientFor (48000.0), 12.0),
                 stressRow (768000.0, 1e3, 1.0, 12.0), stressRow (44100.0, 1e9, 1.0, 0.05) };
    }
    static std::vector<StressRow<Record>> audioRateSweepRows()
    {
        // Unit-amplitude sweeps with smoothing 1: 48 kHz uses the 12 dB ripple and 8 kHz uses 6
        // dB.
        return { stressRow (48000.0, 1.0, 1.0, 12.0), stressRow (8000.0, 1.0, 1.0, 6.0) };
    }

    static std::vector<FactorChangeRow<Record>> factorChangeRows()
    {
        return { { label (FilterModel::chebyshev, "48 -> 96 kHz"),
                   []
                   {
                       // The targets move to 4 kHz and 3 dB before 100 samples of DC 1.0, so the
                       // sections hold a step response when the rate changes to 96 kHz. No
                       // family-specific check follows.
                       auto r = makeChebyshev (48000.0, 1000.0, 1.0);
                       r.cutoff.target = 4000.0;
                       r.rippleDb.target = 3.0;
                       runConstant (r, 100, 1.0);
                       return r;
                   },
                   96000.0, nullptr } };
    }
};

//==============================================================================================
struct BarberpoleFamily
{
    using Record = BarberpoleState;
    static constexpr const char* id = "Barberpole";

    static ::testing::AssertionResult memoryIsReset (const Record& r)
    {
        // Besides the network and band limiter, previousOutput must be exactly 0.0. The rotation
        // phase must be back at startPhase rather than at zero.
        return asReset ({ { "network states", zero (r.network) },
                          { "band-limiter states", zero (r.bandLimiter) },
                          { "previous output", r.previousOutput == 0.0 },
                          { "rotation phase", r.phase == r.startPhase } });
    }
    static std::vector<const SmoothedControl*> controls (const Record& r)
    {
        return { &r.cutoff, &r.feedback, &r.shiftRate };
    }
    static std::vector<double> kept (const Record& r)
    {
        // Besides the three controls, the guard must leave alone the designed centre, the network
        // and band limiter, the direction flag down, and startPhase.
        return collect (r.cutoff, r.feedback, r.shiftRate, r.designedCutoff, r.network, r.bandLimiter, r.down,
                        r.startPhase);
    }
    static void carryOver (const Record&, Record&) {}

    static std::vector<RecoveryRow<Record>> recoveryRows()
    {
        return { { label (FilterModel::barberpole, "48 kHz, 700 Hz, feedback 0.9, 5 Hz down, right channel"),
                   [] {
                       // The trailing true is the downward direction named in the label, and
                       // halfPi gives the right channel's start phase.
                       return makeBarberpole ({ 48000.0, 700.0, 0.9, 5.0, true }, halfPi);
                   },
                   1000, 0.05, 1000, 0.03 } };
    }

    // One second of noise at full feedback and a 20 Hz rotation, up and down; in the sweep rows
    // the cutoff target (the network's centre) jumps between 20 Hz and 20 kHz every 24 samples.
    static std::vector<StressRow<Record>> stressRows (const char* name, double rate, double amplitude, double cutoffHz,
                                                      bool sweep)
    {
        // Each call returns two rows, up then down. They share the name, the seed 2468 and the 100
        // x amplitude ceiling, and differ only in the direction flag and the label suffix.
        std::vector<StressRow<Record>> rows;
        for (const bool down : { false, true })
            rows.push_back ({ label (FilterModel::barberpole, name, down ? "down" : "up"),
                              [=] {
                                  return makeBarberpole ({ rate, cutoffHz, 0.95, 20.0, down });
                              },
                              [=] (Record& r) { return runNoiseStress (r, rate, amplitude, sweep, 2468); },
                              100.0 * amplitude, 0.1 * amplitude });
        return rows;
    }
    static std::vector<StressRow<Record>> extremeLevelRows()
    {
        std::vector<StressRow<Record>> rows;
        // Concatenates three up/down pairs into six rows. The low-centre pair starts the network
        // at 20 Hz, the bottom of the swept range.
        for (auto&& more : { stressRows ("full feedback", 48000.0, 1.0, 1000.0, false),
                             stressRows ("full feedback low centre", 48000.0, 1.0, 20.0, false),
                             stressRows ("huge input", 44100.0, 1.0e30, 2000.0, false) })
            rows.insert (rows.end(), more.begin(), more.end());
        return rows;
    }
    static std::vector<StressRow<Record>> audioRateSweepRows()
    {
        std::vector<StressRow<Record>> rows;
        // Six sweep rows, two per case. They start at 1 kHz at 48 kHz, at 20 kHz at 8 kHz, and at
        // 20 Hz at 768 kHz, so sweeps begin from the middle and from each end of the range.
        for (auto&& more :
             { stressRows ("audio-rate cutoff", 48000.0, 1.0, 1000.0, true),
               stressRows ("8 kHz", 8000.0, 1.0, 20000.0, true), stressRows ("768 kHz", 768000.0, 1.0, 20.0, true) })
            rows.insert (rows.end(), more.begin(), more.end());
        return rows;
    }

    // The network is designed afresh at the cutoff target, which becomes the designed centre.
    static std::vector<FactorChangeRow<Record>> factorChangeRows()
    {
        return { { label (FilterModel::barberpole, "48 -> 96 kHz, right channel"),
                   []
                   {
                       // The record runs 1000 sine samples going down at 700 Hz. setTargets then
                       // sets the cutoff to 3 kHz, feedback to 0.2 and rotation to 10 Hz, still
                       // downward, and ten samples follow.
                       auto r = makeBarberpole ({ 48000.0, 700.0, 0.9, 5.0, true }, halfPi);
                       runSine (r, 1000, 0.05);
                       setTargets (r, { 48000.0, 3000.0, 0.2, 10.0, true });
                       runSine (r, 10, 0.05);
                       return r;
                   },
                   96000.0,
                   [] (const Record& before, const Record& after)
                   {
                       // before.cutoff.target is the 3000 Hz set above. The first check holds only
                       // if the change designs at the target rather than at the smoothed value the
                       // record had reached. The network is then compared exactly against a fresh
                       // 96 kHz design at that centre.
                       EXPECT_EQ (after.designedCutoff, before.cutoff.target);
                       expectNetworkDesignedAt (after.network, after.bandLimiter, 96000.0, before.cutoff.target);
                   } } };
    }
};

//==============================================================================================
struct SvfFamily
{
    using Record = SvfState;
    static constexpr const char* id = "SVF";

    static ::testing::AssertionResult memoryIsReset (const Record& r)
    {
        // The SVF's memory is the two states s1 and s2 plus lastSinh and lastAsinh, and each must
        // be exactly 0.0.
        return asReset ({ { "s1", r.s1 == 0.0 },
                          { "s2", r.s2 == 0.0 },
                          { "last sinh", r.lastSinh == 0.0 },
                          { "last asinh", r.lastAsinh == 0.0 } });
    }
    static std::vector<const SmoothedControl*> controls (const Record& r) { return { &r.cutoff, &r.resonance }; }
    static std::vector<double> kept (const Record& r)
    {
        // The mode and iteration count are cast to double to join the controls in one list, so a
        // guard that changed either would change the list.
        return collect (r.cutoff, r.resonance, static_cast<double> (r.svfMode), static_cast<double> (r.iterations));
    }
    // The noise seed runs on through every reset: a fresh record continues from where it had got to.
    static void carryOver (const Record& from, Record& to) { to.noiseSeed = from.noiseSeed; }

    static std::vector<RecoveryRow<Record>> recoveryRows()
    {
        std::vector<RecoveryRow<Record>> rows;
        // One notch row for each iteration count of 0, 4 and 12, all at 96 kHz, 2 kHz and
        // resonance 0.9, so recovery is checked at each quality.
        for (const int iterations : { 0, 4, 12 })
            rows.push_back ({ label (FilterModel::svf, "96 kHz, 2 kHz, resonance 0.9, notch, iterations", iterations),
                              [=] { return makeSvf (96000.0, 2000.0, 0.9, SvfMode::notch, iterations); }, 500, 0.1, 200,
                              0.05 });
        return rows;
    }

    // Huge input: the antisaturation keeps the band-pass level logarithmic in the input, so every
    // output stays within the input's own size, for every quality, at both ends of the resonance,
    // self-oscillation included. A 110 Hz sine at +34 dBFS into a 1 kHz cutoff at 48 kHz once ran
    // the Draft solve away.
    static std::vector<StressRow<Record>> extremeLevelRows()
    {
        // Each Case pairs a rate and an input amplitude with an iteration count. Every case
        // expands to every mode, resonances 0 and 1, and cutoffs of 100 Hz, 1 kHz and 15 kHz: six
        // rows per mode per case.
        struct Case
        {
            double rate;
            double amplitude;
            int iterations;
        };
        std::vector<StressRow<Record>> rows;
        // The only 48 kHz case uses amplitude 100 with iteration count 0. The other cases use
        // amplitudes of 1e6 or 1e9.
        for (const auto& c :
             { Case{ 96000.0, 1e9, 4 }, Case{ 96000.0, 1e9, 12 }, Case{ 8000.0, 1e6, 4 }, Case{ 768000.0, 1e6, 12 },
               Case{ 48000.0, 100.0, 0 }, Case{ 96000.0, 1e9, 0 }, Case{ 8000.0, 1e6, 0 } })
            for (const auto mode : allSvfModes)
                for (const double resonance : { 0.0, 1.0 })
                    for (const double cutoff : { 100.0, 1000.0, 15000.0 })
                        rows.push_back (
                            { label (FilterModel::svf, "rate", c.rate, "amplitude", c.amplitude, "iterations",
                                     c.iterations, svfModeName (mode), "resonance", resonance, "cutoff", cutoff),
                              [=] { return makeSvf (c.rate, cutoff, resonance, mode, c.iterations); },
                              [=] (Record& r)
                              {
                                  // c.rate / 4 samples is a quarter second of a 110 Hz sine, 24000
                                  // samples at 96 kHz. The empty control lambda leaves the
                                  // controls where makeSvf set them. The ceiling of 1.2 x
                                  // amplitude + 3 works out to 123 for amplitude 100 and about
                                  // 1.2e9 for 1e9.
                                  return runStress (
                                      r, static_cast<int> (c.rate / 4),
                                      [&] (int i) { return c.amplitude * std::sin (twoPi * 110.0 * i / c.rate); },
                                      [] (int) {});
                              },
                              1.2 * c.amplitude + 3.0 });
        return rows;
    }

    // Cutoff (20 Hz .. 20 kHz, limited to 0.47 of the rate) and resonance swept at audio rate,
    // jumping every sample with smoothing 1, self-oscillating half the time, under a full-scale
    // square: no blow-up at any quality, Draft included at the unoversampled rates where the
    // cutoff reaches far up toward the limit.
    static std::vector<StressRow<Record>> audioRateSweepRows()
    {
        // There are thirteen cases. Seven pair rates from 8 to 768 kHz with 4 or 12 iterations,
        // and six run iteration count 0 at rates from 8 to 768 kHz.
        struct Case
        {
            double rate;
            int iterations;
        };
        std::vector<StressRow<Record>> rows;
        for (const auto& c :
             { Case{ 8000.0, 4 }, Case{ 8000.0, 12 }, Case{ 48000.0, 4 }, Case{ 48000.0, 12 }, Case{ 96000.0, 4 },
               Case{ 192000.0, 12 }, Case{ 768000.0, 4 }, Case{ 8000.0, 0 }, Case{ 44100.0, 0 }, Case{ 48000.0, 0 },
               Case{ 96000.0, 0 }, Case{ 192000.0, 0 }, Case{ 768000.0, 0 } })
            for (const auto mode : allSvfModes)
                rows.push_back (
                    { label (FilterModel::svf, "rate", c.rate, "iterations", c.iterations, svfModeName (mode)),
                      [=]
                      {
                          // The starting resonance is 1.0, so the run opens self-oscillating
                          // before the first target is written. The starting cutoff is 1 kHz in
                          // every mode.
                          auto r = makeSvf (c.rate, 1000.0, 1.0, mode, c.iterations);
                          r.smoothingCoefficient = 1.0;
                          return r;
                      },
                      [=] (Record& r)
                      {
                          // A quarter second of a unit square with period 61, so 30 samples at +1
                          // and 31 at -1. The ceiling is a flat 10 because the input never exceeds
                          // 1.
                          return squareWithSweptControls (
                              r, static_cast<int> (c.rate / 4), 1.0, 61,
                              [rate = c.rate] (Record& swept, int i)
                              {
                                  const double t = static_cast<double> (i) / rate;
                                  // The cutoff target cycles over 20 Hz .. 20 kHz at 1.5 kHz. The
                                  // resonance target, 0.5 + 0.5 sin, cycles between 0 and 1 at 300
                                  // Hz, so five cutoff cycles pass per resonance cycle.
                                  swept.cutoff.target =
                                      20.0 * std::pow (1000.0, 0.5 + 0.5 * std::sin (twoPi * 1500.0 * t));
                                  swept.resonance.target = 0.5 + 0.5 * std::sin (twoPi * 300.0 * t);
                              });
                      },
                      10.0 });
        return rows;
    }

    static std::vector<FactorChangeRow<Record>> factorChangeRows()
    {
        return { { label (FilterModel::svf, "96 -> 192 kHz, self-oscillating"),
                   []
                   {
                       // The record starts self-oscillating in low-pass at 96 kHz with 4
                       // iterations. Targets move to 3 kHz and resonance 0.3, then 2000 samples of
                       // zero input run. With no input, the seed must still have advanced for the
                       // first check below to pass.
                       auto r = makeSvf (96000.0, 1000.0, 1.0, SvfMode::lowPass, 4);
                       r.cutoff.target = 3000.0;
                       r.resonance.target = 0.3;
                       runConstant (r, 2000, 0.0);
                       return r;
                   },
                   192000.0,
                   [] (const Record& before, const Record& after)
                   {
                       // Record{} supplies the default seed, so the first check shows the 2000
                       // samples advanced it. The second shows that the change to 192 kHz kept
                       // that advanced value rather than going back to the default.
                       EXPECT_NE (before.noiseSeed, Record{}.noiseSeed) << "the seed should have run";
                       EXPECT_EQ (after.noiseSeed, before.noiseSeed);
                   } } };
    }
};

//==============================================================================================
struct EllipticFamily
{
    using Record = EllipticState;
    static constexpr const char* id = "Elliptic";

    static ::testing::AssertionResult memoryIsReset (const Record& r)
    {
        // Elliptic memory is sectionStates alone.
        return asReset ({ { "section states", zero (r.sectionStates) } });
    }
    static std::vector<const SmoothedControl*> controls (const Record& r) { return { &r.cutoff, &r.rippleDb }; }
    static std::vector<double> kept (const Record& r)
    {
        // Beyond the two controls, the guard must leave alone the designed ripple and the stored
        // frequencyScale, damping, zeroCoefficient and inputGain.
        return collect (r.cutoff, r.rippleDb, r.designedRippleDb, r.frequencyScale, r.damping, r.zeroCoefficient,
                        r.inputGain);
    }
    static void carryOver (const Record&, Record&) {}

    static std::vector<RecoveryRow<Record>> recoveryRows()
    {
        return { { label (FilterModel::elliptic, "48 kHz, 2 kHz, 1 dB"),
                   [] { return makeElliptic (48000.0, 2000.0, 1.0); }, 100, 0.3, 200, 0.05 } };
    }

    // |y| <= max|x| x sum|h| for any input of a linear filter; random signs come nearest.
    static std::vector<StressRow<Record>> extremeLevelRows()
    {
        // make serves twice: as the row's factory, and once here to sum the impulse response's
        // absolute values over 65536 samples. The ceiling is that sum times amplitude 1e6, with a
        // relative slack of 1e-9.
        const auto make = [] { return makeElliptic (48000.0, 3000.0, 3.0); };
        const double amplitude = 1.0e6;
        return { { label (FilterModel::elliptic, "48 kHz, 3 kHz, 3 dB, random signs of", amplitude), make,
                   [=] (Record& r) { return runRandomSigns (r, amplitude, 48000); },
                   amplitude * impulseResponseL1 (make(), 1 << 16) * (1.0 + 1e-9), amplitude * 0.5 } };
    }
    static std::vector<StressRow<Record>> audioRateSweepRows()
    {
        std::vector<StressRow<Record>> rows;
        // Three rates, 8 kHz, 44.1 kHz and 768 kHz, each starting at 1 kHz and 3 dB ripple.
        // runAudioRateCutoffSweep drives the run under a flat ceiling of 20.
        for (const double rate : { 8000.0, 44100.0, 768000.0 })
            rows.push_back ({ label (FilterModel::elliptic, "rate", rate, "1 kHz, 3 dB"),
                              [=] { return makeElliptic (rate, 1000.0, 3.0); },
                              [=] (Record& r) { return runAudioRateCutoffSweep (r, rate); }, 20.0 });
        return rows;
    }

    // The design follows the ripple target: the pass band edge sits at -2 dB at the new cutoff.
    static std::vector<FactorChangeRow<Record>> factorChangeRows()
    {
        return { { label (FilterModel::elliptic, "48 -> 96 kHz"),
                   []
                   {
                       // The targets move to 5 kHz and 2 dB only after the 500 sine samples, and
                       // nothing is processed afterwards. The checks below can therefore pass only
                       // if the change to 96 kHz reads the targets.
                       auto r = makeElliptic (48000.0, 1000.0, 0.5);
                       runSine (r, 500, 0.1);
                       r.cutoff.target = 5000.0;
                       r.rippleDb.target = 2.0;
                       return r;
                   },
                   96000.0,
                   [] (const Record&, const Record& after)
                   {
                       // EXPECT_EQ on a double requires the designed ripple to equal the 2.0
                       // target exactly. The response is then measured from 65536 impulse samples
                       // and must read -2 dB at 5 kHz within 1e-6 dB.
                       EXPECT_EQ (after.designedRippleDb, 2.0);
                       const auto h = measure::impulseResponseOf (after, 1 << 16);
                       EXPECT_NEAR (measure::gainDbAt (h, 5000.0, 96000.0), -2.0, 1e-6);
                   } } };
    }
};

//==============================================================================================
struct ShifterFamily
{
    using Record = ShifterState;
    static constexpr const char* id = "Shifter";

    static ::testing::AssertionResult memoryIsReset (const Record& r)
    {
        // Shifter memory adds preFilterState to the Barberpole-style list, and the rotation phase
        // must again return to startPhase.
        return asReset ({ { "network states", zero (r.network) },
                          { "band-limiter states", zero (r.bandLimiter) },
                          { "previous output", r.previousOutput == 0.0 },
                          { "pre-filter state", r.preFilterState == 0.0 },
                          { "rotation phase", r.phase == r.startPhase } });
    }
    static std::vector<const SmoothedControl*> controls (const Record& r) { return { &r.shift, &r.feedback }; }
    static std::vector<double> kept (const Record& r)
    {
        // The two controls, network, band limiter and startPhase are kept. No designed centre is
        // listed, because the centre does not follow a control.
        return collect (r.shift, r.feedback, r.network, r.bandLimiter, r.startPhase);
    }
    static void carryOver (const Record&, Record&) {}

    static std::vector<RecoveryRow<Record>> recoveryRows()
    {
        // A single row, with halfPi giving the right channel's start phase.
        return { { label (FilterModel::shifter, "48 kHz, -700 Hz, feedback 0.9, right channel"),
                   [] { return makeShifter (48000.0, -700.0, 0.9, halfPi); }, 1000, 0.05, 1000, 0.03 } };
    }

    // Two seconds of noise at full feedback. Shift automation is written once per block; the
    // smoothed shift then wanders across the pre-filter's modes: 32-sample blocks of random
    // targets and a 200 Hz sine sweep of the whole range stay bounded too.
    static StressRow<Record> stressRow (const char* name, double rate, double amplitude, double shiftHz,
                                        int automationBlock, double modulationHz)
    {
        // The generator seeded 777 feeds the input and, in automation rows, the shift targets, so
        // both draw from one sequence.
        return { label (FilterModel::shifter, name), [=] { return makeShifter (rate, shiftHz, 0.95); },
                 [=] (Record& r)
                 {
                     XorshiftNoise noise{ 777 };
                     // 2.0 x rate samples is two seconds, 96000 at 48 kHz.
                     return runStress (
                         r, static_cast<int> (2.0 * rate), [&] (int) { return amplitude * noise.next(); },
                         [&] (int i)
                         {
                             // With automationBlock 32, a new target is drawn at i = 0, 32, 64 and
                             // so on. A value of 0 skips the branch before the modulo is reached.
                             if (automationBlock > 0 && i % automationBlock == 0)
                                 r.shift.target = 2000.0 * noise.next();
                             // A positive modulationHz writes the sine target every sample. Coming
                             // second, it would overwrite a block target drawn at the same sample,
                             // but no row sets both. At 200 Hz the target reaches +2000 Hz at i =
                             // rate / 800, which is 60 at 48 kHz.
                             if (modulationHz > 0.0)
                                 r.shift.target = 2000.0 * std::sin (twoPi * modulationHz * i / rate);
                         });
                 },
                 100.0 * amplitude, 0.1 * amplitude };
    }
    static std::vector<StressRow<Record>> extremeLevelRows()
    {
        // Full feedback at 48 kHz with fixed shifts of +2000 and -2000 Hz, and 1e30 input at 44.1
        // kHz with 300 Hz. None of these rows automates the shift.
        return { stressRow ("full feedback up", 48000.0, 1.0, 2000.0, 0, 0.0),
                 stressRow ("full feedback down", 48000.0, 1.0, -2000.0, 0, 0.0),
                 stressRow ("huge input", 44100.0, 1.0e30, 300.0, 0, 0.0) };
    }
    static std::vector<StressRow<Record>> audioRateSweepRows()
    {
        // Two 48 kHz rows start from a 0 Hz shift, one with 32-sample random blocks and one with
        // the 200 Hz sine. The 8 kHz and 768 kHz rows each use one of those two mechanisms.
        return { stressRow ("32-sample automation blocks", 48000.0, 1.0, 0.0, 32, 0.0),
                 stressRow ("200 Hz shift sweep", 48000.0, 1.0, 0.0, 0, 200.0),
                 stressRow ("8 kHz", 8000.0, 1.0, -2000.0, 32, 0.0),
                 stressRow ("768 kHz", 768000.0, 1.0, 2000.0, 0, 200.0) };
    }

    // The shifter's network is designed at the fixed centre of the audio band, at the new rate.
    static std::vector<FactorChangeRow<Record>> factorChangeRows()
    {
        return { { label (FilterModel::shifter, "48 -> 96 kHz, right channel"),
                   []
                   {
                       // The shift target moves from -700 to 300 Hz and feedback to 0.5 before ten
                       // more samples. The check below expects the same fresh 96 kHz design
                       // whatever the shift.
                       auto r = makeShifter (48000.0, -700.0, 0.9, halfPi);
                       runSine (r, 1000, 0.05);
                       r.shift.target = 300.0;
                       r.feedback.target = 0.5;
                       runSine (r, 10, 0.05);
                       return r;
                   },
                   96000.0,
                   [] (const Record&, const Record& after)
                   { expectNetworkDesignedAt (after.network, after.bandLimiter, 96000.0, 632.4555320336759); } } };
    }
};

//==============================================================================================
struct ButterworthFamily
{
    using Record = ButterworthState;
    static constexpr const char* id = "Butterworth";

    static ::testing::AssertionResult memoryIsReset (const Record& r)
    {
        // Same section-based check as the Chebyshev family.
        return asReset ({ { "sections", sectionsAreZero (r.sections) } });
    }
    static std::vector<const SmoothedControl*> controls (const Record& r) { return { &r.cutoff, &r.resonance }; }
    static std::vector<double> kept (const Record& r)
    {
        // The mode is kept as a double alongside the cutoff and resonance.
        return collect (r.cutoff, r.resonance, static_cast<double> (r.svfMode));
    }
    static void carryOver (const Record&, Record&) {}

    static std::vector<RecoveryRow<Record>> recoveryRows()
    {
        std::vector<RecoveryRow<Record>> rows;
        // One recovery row per SVF mode, all at 48 kHz, 1 kHz and resonance 0.9.
        for (const auto mode : allSvfModes)
            rows.push_back ({ label (FilterModel::butterworth, "48 kHz, 1 kHz, resonance 0.9,", svfModeName (mode)),
                              [=] { return makeButterworth (48000.0, 1000.0, 0.9, mode); }, 500, 0.1, 200, 0.05 });
        return rows;
    }

    // Half a second of a square (period 53) at full resonance while the cutoff target sweeps
    // 20 Hz .. 20 kHz at 2 kHz and the resonance target 0 .. 1 at 700 Hz; smoothing 1 makes the
    // smoothed values jump with them. Within the cascade's peak gain: under 100 times the input.
    static std::vector<StressRow<Record>> stressRows (double rate, double amplitude, double smoothing)
    {
        std::vector<StressRow<Record>> rows;
        for (const auto mode : allSvfModes)
            rows.push_back ({ label (FilterModel::butterworth, "rate", rate, "amplitude", amplitude, "smoothing",
                                     smoothing, svfModeName (mode)),
                              [=]
                              {
                                  // The record starts at resonance 1 before the sweep writes its
                                  // first resonance target.
                                  auto r = makeButterworth (rate, 1000.0, 1.0, mode);
                                  r.smoothingCoefficient = smoothing;
                                  return r;
                              },
                              [=] (Record& r)
                              {
                                  // rate / 2 samples is half a second. Period 53 gives 26 samples
                                  // at +amplitude and 27 at -amplitude, under a ceiling of 100 x
                                  // amplitude.
                                  return squareWithSweptControls (
                                      r, static_cast<int> (rate / 2), amplitude, 53,
                                      [rate] (Record& swept, int i)
                                      {
                                          const double t = static_cast<double> (i) / rate;
                                          // The exponent 0 .. 1 maps the cutoff target to 20 Hz ..
                                          // 20 kHz at a 2 kHz cycle. The resonance target spans 0
                                          // .. 1 at a 700 Hz cycle.
                                          swept.cutoff.target =
                                              20.0 * std::pow (1000.0, 0.5 + 0.5 * std::sin (twoPi * 2000.0 * t));
                                          swept.resonance.target = 0.5 + 0.5 * std::sin (twoPi * 700.0 * t);
                                      });
                              },
                              100.0 * amplitude });
        return rows;
    }
    static std::vector<StressRow<Record>> extremeLevelRows()
    {
        // Two sets of rows, one per mode each: 1e6 at 48 kHz with ordinary smoothing, and 1e9 at
        // 768 kHz with smoothing 1.
        auto rows = stressRows (48000.0, 1e6, smoothingCoefficientFor (48000.0));
        const auto more = stressRows (768000.0, 1e9, 1.0);
        rows.insert (rows.end(), more.begin(), more.end());
        return rows;
    }
    static std::vector<StressRow<Record>> audioRateSweepRows()
    {
        // Unit-amplitude sweeps with smoothing 1 at 48 kHz and 8 kHz, one row per mode for each
        // rate.
        auto rows = stressRows (48000.0, 1.0, 1.0);
        const auto more = stressRows (8000.0, 1.0, 1.0);
        rows.insert (rows.end(), more.begin(), more.end());
        return rows;
    }

    static std::vector<FactorChangeRow<Record>> factorChangeRows()
    {
        return { { label (FilterModel::butterworth, "48 -> 44.1 kHz"),
                   []
                   {
                       // The only factor-change row that lowers the rate, from 48 to 44.1 kHz. It
                       // starts in low-pass at resonance 0.2, moves targets to 3 kHz and 0.9, then
                       // runs 100 samples of DC.
                       auto r = makeButterworth (48000.0, 1000.0, 0.2, SvfMode::lowPass);
                       r.cutoff.target = 3000.0;
                       r.resonance.target = 0.9;
                       runConstant (r, 100, 1.0);
                       return r;
                   },
                   44100.0, nullptr } };
    }
};

//==============================================================================================
struct ChebyIIFamily
{
    using Record = ChebyIIState;
    static constexpr const char* id = "ChebyII";

    static ::testing::AssertionResult memoryIsReset (const Record& r)
    {
        // ChebyII memory is sectionStates alone.
        return asReset ({ { "section states", zero (r.sectionStates) } });
    }
    static std::vector<const SmoothedControl*> controls (const Record& r) { return { &r.cutoff, &r.attenuationDb }; }
    static std::vector<double> kept (const Record& r)
    {
        // Mirrors the Elliptic kept list without inputGain, with designedAttenuationDb in place of
        // the designed ripple.
        return collect (r.cutoff, r.attenuationDb, r.designedAttenuationDb, r.frequencyScale, r.damping,
                        r.zeroCoefficient);
    }
    static void carryOver (const Record&, Record&) {}

    static std::vector<RecoveryRow<Record>> recoveryRows()
    {
        return { { label (FilterModel::chebyII, "48 kHz, 2 kHz, 40 dB"),
                   [] { return makeChebyII (48000.0, 2000.0, 40.0); }, 100, 0.3, 200, 0.05 } };
    }

    // |y| <= max|x| x sum|h| for any input of a linear filter; random signs come nearest.
    static std::vector<StressRow<Record>> extremeLevelRows()
    {
        // Same ceiling construction as the Elliptic family, but the absolute sum runs over 32768
        // impulse samples.
        const auto make = [] { return makeChebyII (48000.0, 3000.0, 20.0); };
        const double amplitude = 1.0e6;
        return { { label (FilterModel::chebyII, "48 kHz, 3 kHz, 20 dB, random signs of", amplitude), make,
                   [=] (Record& r) { return runRandomSigns (r, amplitude, 48000); },
                   amplitude * impulseResponseL1 (make(), 1 << 15) * (1.0 + 1e-9), amplitude * 0.5 } };
    }
    static std::vector<StressRow<Record>> audioRateSweepRows()
    {
        std::vector<StressRow<Record>> rows;
        // Same three rates as the Elliptic family, each starting at 1 kHz and 20 dB attenuation.
        for (const double rate : { 8000.0, 44100.0, 768000.0 })
            rows.push_back ({ label (FilterModel::chebyII, "rate", rate, "1 kHz, 20 dB"),
                              [=] { return makeChebyII (rate, 1000.0, 20.0); },
                              [=] (Record& r) { return runAudioRateCutoffSweep (r, rate); }, 20.0 });
        return rows;
    }

    // The design follows the attenuation target: half power at the new cutoff.
    static std::vector<FactorChangeRow<Record>> factorChangeRows()
    {
        return { { label (FilterModel::chebyII, "48 -> 96 kHz"),
                   []
                   {
                       // The attenuation target falls from 60 to 35 dB and the cutoff target rises
                       // to 5 kHz after the sine, with nothing processed since. Only a redesign
                       // that reads the targets passes.
                       auto r = makeChebyII (48000.0, 1000.0, 60.0);
                       runSine (r, 500, 0.1);
                       r.cutoff.target = 5000.0;
                       r.attenuationDb.target = 35.0;
                       return r;
                   },
                   96000.0,
                   [] (const Record&, const Record& after)
                   {
                       // The designed attenuation must equal 35.0 exactly. -3.0103 dB is 10
                       // log10(0.5), half power, checked within 1e-4 dB from 32768 impulse
                       // samples.
                       EXPECT_EQ (after.designedAttenuationDb, 35.0);
                       const auto h = measure::impulseResponseOf (after, 1 << 15);
                       EXPECT_NEAR (measure::gainDbAt (h, 5000.0, 96000.0), -3.0103, 1e-4);
                   } } };
    }
};

//==============================================================================================
// Flanger, Barber Flange and Comb share the record; the barber flag picks the path.
struct FlangerFamily
{
    using Record = FlangerState;
    static constexpr const char* id = "Flanger";

    // Maps the shared record's barber flag to the model used in labels, so one record type yields
    // both Flanger and Barber Flange rows.
    static FilterModel modelFor (bool barber) { return barber ? FilterModel::barberFlange : FilterModel::flanger; }

    static ::testing::AssertionResult memoryIsReset (const Record& r)
    {
        // Flanger memory spans both paths: the delay line and its write counter, the barber
        // network and limiter, the LFO phase and the barber phase. Both phases must be back at the
        // same startPhase.
        return asReset ({ { "delay line", zero (r.delayLine) },
                          { "write counter", r.writeCounter == 0 },
                          { "network states", zero (r.network) },
                          { "band-limiter states", zero (r.bandLimiter) },
                          { "LFO phase", r.lfoPhase == r.startPhase },
                          { "barber phase", r.barberPhase == r.startPhase } });
    }
    static std::vector<const SmoothedControl*> controls (const Record& r)
    {
        return { &r.cutoff, &r.feedback, &r.lfoRate, &r.depth };
    }
    static std::vector<double> kept (const Record& r)
    {
        // The delay-line length and indexMask enter as doubles, so a guard that resized the ring
        // would change the list. The barber, down and startPhase fields are kept too.
        return collect (r.cutoff, r.feedback, r.lfoRate, r.depth, r.network, r.bandLimiter, r.barber, r.down,
                        r.startPhase, static_cast<double> (r.delayLine.size()), static_cast<double> (r.indexMask));
    }
    static void carryOver (const Record&, Record&) {}

    static std::vector<RecoveryRow<Record>> recoveryRows()
    {
        std::vector<RecoveryRow<Record>> rows;
        // One recovery row per path, both at 44.1 kHz with a halfPi start phase.
        for (const bool barber : { false, true })
            rows.push_back ({ label (modelFor (barber), "44.1 kHz, 800 Hz, feedback 0.9, 5 Hz, depth 1, right channel"),
                              [=] {
                                  return makeFlanger ({ 44100.0, 800.0, 0.9, 5.0, 1.0, barber, false }, halfPi);
                              },
                              3000, 0.05, 3000, 0.03 });
        return rows;
    }

    // One second of noise at full feedback, LFO or rotation at 20 Hz and depth 1; in the sweep
    // rows the cutoff target (the delay) jumps between 20 Hz and 20 kHz every 24 samples.
    static StressRow<Record> stressRow (const char* name, double rate, double amplitude, double cutoffHz, bool barber,
                                        bool sweep)
    {
        // Ceiling of 200 x amplitude, as for the phaser, with noise seed 4321.
        return { label (modelFor (barber), name),
                 [=] {
                     return makeFlanger ({ rate, cutoffHz, 0.95, 20.0, 1.0, barber, false });
                 },
                 [=] (Record& r) { return runNoiseStress (r, rate, amplitude, sweep, 4321); }, 200.0 * amplitude,
                 0.1 * amplitude };
    }
    static std::vector<StressRow<Record>> extremeLevelRows()
    {
        // Each case appears twice, plain and barber, and is told apart only by the model in its
        // label. The huge-input rows start from 300 Hz at 44.1 kHz.
        return { stressRow ("full feedback", 48000.0, 1.0, 1000.0, false, false),
                 stressRow ("full feedback", 48000.0, 1.0, 1000.0, true, false),
                 stressRow ("huge input", 44100.0, 1.0e30, 300.0, false, false),
                 stressRow ("huge input", 44100.0, 1.0e30, 300.0, true, false) };
    }
    static std::vector<StressRow<Record>> audioRateSweepRows()
    {
        // The 48 kHz sweep covers both paths. The 8 kHz row runs only the barber path from 50 Hz,
        // and the 768 kHz row only the plain path from 20 Hz.
        return { stressRow ("audio-rate cutoff", 48000.0, 1.0, 1000.0, false, true),
                 stressRow ("audio-rate cutoff", 48000.0, 1.0, 1000.0, true, true),
                 stressRow ("8 kHz", 8000.0, 1.0, 50.0, true, true),
                 stressRow ("768 kHz", 768000.0, 1.0, 20.0, false, true) };
    }

    // Reserved beforehand for the largest rate, as the processor does, the ring is resized in
    // place; the barber network is designed at the fixed centre at the new rate.
    static std::vector<FactorChangeRow<Record>> factorChangeRows()
    {
        std::vector<FactorChangeRow<Record>> rows;
        for (const bool barber : { false, true })
            rows.push_back ({ label (modelFor (barber), "44.1 -> 96 kHz, right channel"),
                              [=]
                              {
                                  // The ring is reserved for 192 kHz before any processing, which
                                  // covers the 96 kHz change. After 3000 samples, the targets move
                                  // to 300 Hz, feedback 0.4, LFO 2 Hz and depth 0.5, and ten more
                                  // samples run.
                                  auto r = makeFlanger ({ 44100.0, 800.0, 0.9, 5.0, 1.0, barber, false }, halfPi);
                                  r.reserveDelayLine (192000.0);
                                  runSine (r, 3000, 0.05);
                                  setTargets (r, { 44100.0, 300.0, 0.4, 2.0, 0.5, barber, false });
                                  runSine (r, 10, 0.05);
                                  return r;
                              },
                              96000.0,
                              [] (const Record&, const Record& after)
                              {
                                  // The ring's size must equal delayLineLengthFor(96000), and
                                  // indexMask must be that size minus one. The network check at
                                  // the fixed centre applies to both paths, the plain flanger
                                  // included.
                                  EXPECT_EQ (after.delayLine.size(), FlangerState::delayLineLengthFor (96000.0));
                                  EXPECT_EQ (after.indexMask, after.delayLine.size() - 1);
                                  expectNetworkDesignedAt (after.network, after.bandLimiter, 96000.0,
                                                           632.4555320336759);
                              } });
        return rows;
    }
};
} // namespace contract
