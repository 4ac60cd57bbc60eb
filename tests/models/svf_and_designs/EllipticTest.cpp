#include "AllocationCounter.h"
#include "FrequencyResponse.h"
#include "PreparedRecords.h"
#include "RedesignWatch.h"
#include "SignalMeasure.h"
#include "framework/MathConstants.h"
#include "svf_and_designs/EllipticState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// Complete integral by the arithmetic-geometric mean, independent of the Landen recursion:
// K(k) = pi / (2 AGM(1, k')), and K'(k) = K(k') = pi / (2 AGM(1, k)).
double agm (double a, double b)
{
    for (int i = 0; i < 40; ++i)
    {
        const double mean = 0.5 * (a + b);
        b = std::sqrt (a * b);
        a = mean;
    }
    return a;
}
double completeK (double k)
{
    return pi / (2.0 * agm (1.0, std::sqrt ((1.0 - k) * (1.0 + k))));
}
double complementaryK (double k)
{
    return pi / (2.0 * agm (1.0, k));
}

// Bilinear map from a digital frequency to the analog prototype's, with the cutoff at 1.
double prototypeFrequency (double f, double cutoff, double rate)
{
    return std::tan (pi * f / rate) / std::tan (pi * cutoff / rate);
}
} // namespace

TEST (Elliptic, ResponseMeetsTheDesignEquationsAtEveryRipple)
{
    const double rate = 48000.0, cutoff = 1000.0;
    for (const double ripple : { 0.01, 0.1, 0.5, 1.0, 3.0 })
    {
        const auto h = measure::impulseResponseOf (makeElliptic (rate, cutoff, ripple), 1 << 14);
        const auto gainDb = [&h, rate] (double f) { return measure::gainDbAt (h, f, rate); };

        // Even order: the band starts and ends at the bottom of the ripple and touches 0 dB between.
        EXPECT_NEAR (gainDb (0.0), -ripple, 1e-6) << "ripple " << ripple;
        EXPECT_NEAR (gainDb (cutoff), -ripple, 1e-6) << "ripple " << ripple;
        double passMin = 0.0, passMax = -100.0;
        for (int i = 0; i <= 400; ++i)
        {
            const double g = gainDb (cutoff * i / 400.0);
            passMin = std::min (passMin, g);
            passMax = std::max (passMax, g);
        }
        EXPECT_NEAR (passMin, -ripple, 1e-6) << "ripple " << ripple;
        EXPECT_NEAR (passMax, 0.0, 1e-3) << "ripple " << ripple;
        EXPECT_LE (passMax, 1e-9) << "ripple " << ripple;

        // Stop-band edge: where the gain first falls to -60 dB above the cutoff.
        double below = cutoff, above = cutoff;
        while (gainDb (above) > -60.0)
        {
            below = above;
            above *= 1.01;
        }
        for (int i = 0; i < 60; ++i)
        {
            const double mid = 0.5 * (below + above);
            (gainDb (mid) > -60.0 ? below : above) = mid;
        }
        const double stopEdge = 0.5 * (below + above);

        // The selectivity k = 1 / (stop edge over pass edge) must satisfy the degree equation
        // of a sixth-order filter with discrimination k1 = epsilon_pass / epsilon_stop.
        const double k = 1.0 / prototypeFrequency (stopEdge, cutoff, rate);
        const double k1 = std::sqrt (std::pow (10.0, ripple / 10.0) - 1.0) / std::sqrt (1.0e6 - 1.0);
        const double order = completeK (k) * complementaryK (k1) / (complementaryK (k) * completeK (k1));
        EXPECT_NEAR (order, 6.0, 1e-4) << "ripple " << ripple << " stop edge " << stopEdge << " Hz";

        // Equiripple stop band: nowhere above -60 dB, and back at -60 dB between the zeros.
        double stopMax = -400.0;
        for (double f = stopEdge; f < 0.4999 * rate; f *= 1.004)
            stopMax = std::max (stopMax, gainDb (f));
        EXPECT_LE (stopMax, -60.0 + 1e-4) << "ripple " << ripple;
        EXPECT_GT (stopMax, -60.05) << "ripple " << ripple;
        RecordProperty ("ripple" + std::to_string (ripple),
                        "stop edge " + std::to_string (stopEdge) + " Hz, order " + std::to_string (order) +
                            ", pass band " + std::to_string (passMin) + " .. " + std::to_string (passMax) +
                            " dB, stop band max " + std::to_string (stopMax) + " dB");
    }
}

TEST (Elliptic, PassBandEdgeTracksTheCutoffAtEveryRate)
{
    const double ripple = 0.5;
    for (const double rate : { 8000.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0, 768000.0 })
    {
        for (const double cutoff : { 100.0, 1000.0, 0.3 * rate })
        {
            const auto h =
                measure::impulseResponseOf (makeElliptic (rate, cutoff, ripple), static_cast<size_t> (rate * 0.8));
            EXPECT_NEAR (measure::gainDbAt (h, 0.0, rate), -ripple, 1e-4) << "rate " << rate << " cutoff " << cutoff;
            EXPECT_NEAR (measure::gainDbAt (h, cutoff, rate), -ripple, 1e-4) << "rate " << rate << " cutoff " << cutoff;
            // Twice the cutoff lies beyond the stop-band edge (1.4 x in the prototype).
            const double twice = rate / pi * std::atan (2.0 * std::tan (pi * cutoff / rate));
            EXPECT_LE (measure::gainDbAt (h, twice, rate), -60.0 + 1e-3) << "rate " << rate << " cutoff " << cutoff;
        }
    }
}

TEST (Elliptic, FirstDesignSetsTheInputGain)
{
    // The first design also sets the input gain, from the ripple.
    EllipticState fresh;
    fresh.process (0.0);
    EXPECT_NEAR (fresh.inputGain, std::pow (10.0, -0.5 / 20.0), 1e-15);
}

TEST (Elliptic, RippleAtOrBelowZeroIsHeldAtTheFloor)
{
    const auto floorDesign = makeElliptic (48000.0, 1000.0, EllipticState::minimumRippleDb);
    for (const double ripple : { 0.0, -1.0, -100.0, std::nan ("") })
    {
        auto state = makeElliptic (48000.0, 1000.0, ripple);
        EXPECT_EQ (state.frequencyScale, floorDesign.frequencyScale) << "ripple " << ripple;
        EXPECT_EQ (state.damping, floorDesign.damping) << "ripple " << ripple;
        EXPECT_EQ (state.zeroCoefficient, floorDesign.zeroCoefficient) << "ripple " << ripple;
        EXPECT_EQ (state.inputGain, floorDesign.inputGain) << "ripple " << ripple;
        const double gain =
            measure::sineGain ([&state] (double x) { return state.process (x); }, 300.0, 48000.0, 0.1, 0.1);
        EXPECT_NEAR (measure::toDb (gain), 0.0, 0.011) << "ripple " << ripple;
    }

    // Gliding down through zero keeps the signal alive, and settling below the floor stops redesigning.
    auto state = makeElliptic (48000.0, 1000.0, 0.5);
    state.rippleDb.target = -2.0;
    std::vector<double> out (48000);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = state.process (std::sin (0.05 * static_cast<double> (i)));
    EXPECT_GT (measure::rms (out, 24000), 0.5);
    const double settled = state.designedRippleDb;
    for (int i = 0; i < 4800; ++i)
        state.process (0.0);
    EXPECT_EQ (state.designedRippleDb, settled);
}
