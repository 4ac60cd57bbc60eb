/*
 * Tests a sixth-order inverse Chebyshev low-pass record by comparing its impulse responses, taken
 * through measure helpers, with a closed-form magnitude mapped through the bilinear transform
 * prewarped at the cutoff. The first test sweeps the band at several stop-band attenuations. The
 * second checks DC, half power and the stop-band edge across rates. The third drives attenuations
 * below the design floor and expects them to behave like a 20 dB design.
 */
#include "AllocationCounter.h"
#include "FrequencyResponse.h"
#include "PreparedRecords.h"
#include "RedesignWatch.h"
#include "SignalMeasure.h"
#include "framework/MathConstants.h"
#include "svf_and_designs/ChebyIIState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// Sixth-order Chebyshev polynomial, valid for every real x.
double chebyshev6 (double x)
{
    // T6(x) = 32x^6 - 48x^4 + 18x^2 - 1 in Horner form over x^2; at x = 1 it gives 32 - 48 + 18 -
    // 1 = 1.
    const double x2 = x * x;
    return ((32.0 * x2 - 48.0) * x2 + 18.0) * x2 - 1.0;
}

// Closed-form inverse Chebyshev magnitude |H|^2 = T6(ws / w)^2 / (beta^2 + T6(ws / w)^2), with
// beta^2 = 10^(A / 10) - 1 and the stop-band edge ws = cosh(acosh(beta) / 6) placing
// |H|^2 = 1/2 at w = 1; w is the prewarped frequency relative to the prewarped cutoff.
double expectedGain (double f, double cutoff, double rate, double attenuationDb)
{
    const double beta2 = std::pow (10.0, attenuationDb / 10.0) - 1.0;
    const double stopEdge = std::cosh (std::acosh (std::sqrt (beta2)) / 6.0);
    const double w = std::tan (pi * f / rate) / std::tan (pi * cutoff / rate);
    // Since T6(cosh u) = cosh 6u, t equals beta at w = 1, giving |H|^2 = 1/2. For w above the stop
    // edge the argument falls within [-1, 1], so |T6| <= 1 and the gain stays at or below
    // 10^(-A/20).
    const double t = chebyshev6 (stopEdge / w);
    return std::sqrt (t * t / (beta2 + t * t));
}
} // namespace

TEST (ChebyII, ResponseFollowsTheClosedFormAtEveryAttenuation)
{
    const double rate = 48000.0, cutoff = 1000.0;
    for (const double attenuation : { 20.0, 30.0, 60.0, 90.0, 100.0 })
    {
        // 2^14 = 16384 samples of impulse response.
        const auto h = measure::impulseResponseOf (makeChebyII (rate, cutoff, attenuation), 1 << 14);
        const double beta = std::sqrt (std::pow (10.0, attenuation / 10.0) - 1.0);
        const double stopEdge =
            rate / pi * std::atan (std::cosh (std::acosh (beta) / 6.0) * std::tan (pi * cutoff / rate));
        // The stop-band error is linear rather than in dB because the zeros of T6 put exact nulls
        // there, where a dB difference would be unbounded.
        double worstPassDb = 0.0, worstStop = 0.0, stopMaxDb = -400.0;
        // Geometric sweep in 1.5% steps from 5 Hz to just under Nyquist.
        for (double f = 5.0; f < 0.499 * rate; f *= 1.015)
        {
            const double measured = std::abs (measure::responseAt (h, f, rate));
            const double expected = expectedGain (f, cutoff, rate, attenuation);
            if (f <= cutoff)
                worstPassDb = std::max (worstPassDb, std::abs (measure::toDb (measured) - measure::toDb (expected)));
            else
                worstStop = std::max (worstStop, std::abs (measured - expected));
            // Only frequencies from the stop edge up count toward the stop-band maximum, which the
            // equiripple design should hold at -A.
            if (f >= stopEdge)
                stopMaxDb = std::max (stopMaxDb, measure::toDb (measured));
        }
        EXPECT_LT (worstPassDb, 1e-6) << "attenuation " << attenuation;
        EXPECT_LT (worstStop, 1e-7) << "attenuation " << attenuation;

        // Flat pass band from 0 dB at 0 Hz, half power at the cutoff, equiripple stop band at -A.
        EXPECT_NEAR (measure::gainDbAt (h, 0.0, rate), 0.0, 1e-9) << "attenuation " << attenuation;
        EXPECT_NEAR (measure::gainDbAt (h, cutoff, rate), -3.0103, 1e-4) << "attenuation " << attenuation;
        EXPECT_NEAR (stopMaxDb, -attenuation, 0.01) << "attenuation " << attenuation;

        // The pass band never rises above 0 dB and falls steadily to the cutoff.
        double previous = 1.0;
        // 200 evenly spaced points up to the cutoff. previous starts at unit gain (0 dB), and
        // 1e-12 absorbs rounding.
        for (int i = 1; i <= 200; ++i)
        {
            const double g = std::abs (measure::responseAt (h, cutoff * i / 200.0, rate));
            EXPECT_LE (g, previous + 1e-12) << "attenuation " << attenuation << " at " << cutoff * i / 200.0 << " Hz";
            previous = g;
        }
        // Attaches the figures to the test's report entry.
        RecordProperty ("attenuation" + std::to_string (static_cast<int> (attenuation)),
                        "pass band error " + std::to_string (worstPassDb) + " dB, stop band max " +
                            std::to_string (stopMaxDb) + " dB");
    }
}

TEST (ChebyII, HalfPowerPointTracksTheCutoffAtEveryRate)
{
    for (const double rate : { 8000.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0, 768000.0 })
    {
        // 0.3 x rate places the cutoff where prewarping bends the response most.
        for (const double cutoff : { 100.0, 1000.0, 0.3 * rate })
        {
            const auto h =
                measure::impulseResponseOf (makeChebyII (rate, cutoff, 60.0), static_cast<size_t> (rate * 0.5));
            EXPECT_NEAR (measure::gainDbAt (h, 0.0, rate), 0.0, 1e-6) << "rate " << rate << " cutoff " << cutoff;
            EXPECT_NEAR (measure::gainDbAt (h, cutoff, rate), -3.0103, 1e-4) << "rate " << rate << " cutoff " << cutoff;
            // 1.9156316 is cosh(acosh(beta) / 6) for 60 dB, where beta is about 1000.
            const double stopEdge = rate / pi * std::atan (1.9156316 * std::tan (pi * cutoff / rate));
            EXPECT_NEAR (measure::gainDbAt (h, stopEdge, rate), -60.0, 1e-3) << "rate " << rate << " cutoff " << cutoff;
        }
    }
}

TEST (ChebyII, AttenuationBelowTheFloorIsHeldThere)
{
    // Below about 3 dB the design has no half-power point at all; 0 dB and below used to give NaN.
    const auto floorDesign = makeChebyII (48000.0, 1000.0, ChebyIIState::minimumAttenuationDb);
    // NaN is included; the coefficients must match the floor design exactly.
    for (const double attenuation : { 2.0, 0.0, -10.0, std::nan ("") })
    {
        auto state = makeChebyII (48000.0, 1000.0, attenuation);
        EXPECT_EQ (state.frequencyScale, floorDesign.frequencyScale) << "attenuation " << attenuation;
        EXPECT_EQ (state.damping, floorDesign.damping) << "attenuation " << attenuation;
        EXPECT_EQ (state.zeroCoefficient, floorDesign.zeroCoefficient) << "attenuation " << attenuation;
        const double gain =
            measure::sineGain ([&state] (double x) { return state.process (x); }, 300.0, 48000.0, 0.1, 0.1);
        EXPECT_NEAR (measure::toDb (gain), measure::toDb (expectedGain (300.0, 1000.0, 48000.0, 20.0)), 0.01)
            << "attenuation " << attenuation;
    }

    auto state = makeChebyII (48000.0, 1000.0, 60.0);
    state.attenuationDb.target = -5.0;
    // 0.05 rad/sample is about 382 Hz at 48 kHz, inside the pass band; a unit sine has an RMS of
    // about 0.707.
    std::vector<double> out (48000);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = state.process (std::sin (0.05 * static_cast<double> (i)));
    EXPECT_GT (measure::rms (out, 24000), 0.5);
    // After a second the smoothed target has reached the floor. No further redesign may then
    // change designedAttenuationDb.
    const double settled = state.designedAttenuationDb;
    for (int i = 0; i < 4800; ++i)
        state.process (0.0);
    EXPECT_EQ (state.designedAttenuationDb, settled);
}
