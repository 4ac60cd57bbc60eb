#include "EffectiveCutoff.h"
#include "svf_and_designs/ChebyshevDesign.h"
#include "svf_and_designs/ChebyshevState.h"

#include "FrequencyResponse.h"
#include "PreparedRecords.h"
#include "SignalMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace
{
constexpr double pi = 3.141592653589793;

// Independent oracle: the eighth-order Chebyshev type I magnitude
// |H|^2 = 1 / (1 + eps^2 T8(W)^2), W the analog frequency that the bilinear map prewarped at the
// cutoff sends f to; the cascade is normalised so that the ripple peaks sit at 0 dB.
double chebyshevT8 (double w)
{
    return std::abs (w) <= 1.0 ? std::cos (8.0 * std::acos (w)) : std::cosh (8.0 * std::acosh (std::abs (w)));
}

double prewarpedOmega (double f, double cutoffHz, double rate)
{
    return std::tan (pi * f / rate) / std::tan (pi * effectiveCutoff (cutoffHz, rate) / rate);
}

double expectedGainDb (double f, double cutoffHz, double rate, double rippleDb)
{
    const double eps2 = std::pow (10.0, rippleDb / 10.0) - 1.0;
    const double t = chebyshevT8 (prewarpedOmega (f, cutoffHz, rate));
    return -10.0 * std::log10 (1.0 + eps2 * t * t);
}

// Digital frequency that the prewarped bilinear map sends the analog frequency W to.
double frequencyForOmega (double w, double cutoffHz, double rate)
{
    return rate / pi * std::atan (w * std::tan (pi * effectiveCutoff (cutoffHz, rate) / rate));
}

// Enough samples for the slowest pole pair to decay by e^-30: each analog prototype pole
// p = g0 (-sinh(a) sin(theta) + i cosh(a) cos(theta)) lands at z = (1 + p) / (1 - p).
size_t settledLength (double cutoffHz, double rate, double rippleDb)
{
    const double eps = std::sqrt (std::pow (10.0, rippleDb / 10.0) - 1.0);
    const double spread = std::asinh (1.0 / eps) / 8.0;
    const double g0 = std::tan (pi * effectiveCutoff (cutoffHz, rate) / rate);
    double slowest = 1e9;
    for (int j = 0; j < 4; ++j)
    {
        const double theta = (2 * j + 1) * pi / 16.0;
        const std::complex<double> p =
            g0 * std::complex<double> (-std::sinh (spread) * std::sin (theta), std::cosh (spread) * std::cos (theta));
        slowest = std::min (slowest, -std::log (std::abs ((1.0 + p) / (1.0 - p))));
    }
    return static_cast<size_t> (30.0 / slowest) + 1024;
}

struct ResponseCase
{
    double rate;
    double cutoffHz;
    double rippleDb;
};

std::ostream& operator<< (std::ostream& os, const ResponseCase& c)
{
    return os << "rate " << c.rate << " cutoff " << c.cutoffHz << " ripple " << c.rippleDb;
}

const ResponseCase responseCases[] = {
    { 48000.0, 1000.0, 1.0 },   { 48000.0, 1000.0, 0.05 }, { 48000.0, 1000.0, 12.0 },
    { 96000.0, 5000.0, 2.4 },   { 44100.0, 18000.0, 1.0 }, { 48000.0, 30000.0, 3.0 }, // limited to 22560 Hz
    { 8000.0, 20000.0, 1.0 },   { 768000.0, 1000.0, 2.4 }, { 8000.0, 5.0, 1.0 },      // 5 Hz filters at 10 Hz
    { 192000.0, 60000.0, 6.0 },
};

// Impulse response of a record set up as the case says, long enough to have decayed.
std::vector<double> settledImpulse (const ResponseCase& c)
{
    return measure::impulseResponseOf (makeChebyshev (c.rate, c.cutoffHz, c.rippleDb),
                                       settledLength (c.cutoffHz, c.rate, c.rippleDb));
}
} // namespace

TEST (ChebyshevDesign, PrototypeSectionsForOneDecibel)
{
    const auto prototype = designChebyshevPrototype (1.0);
    EXPECT_NEAR (prototype.inputScale, 0.891251, 1e-6);
    const double radius[4] = { 0.997066, 0.850613, 0.583832, 0.265068 };
    const double damping[4] = { 0.035111, 0.117204, 0.255560, 0.663973 };
    for (size_t j = 0; j < 4; ++j)
    {
        EXPECT_NEAR (prototype.poleRadius[j], radius[j], 1e-6) << "section " << j;
        EXPECT_NEAR (prototype.damping[j], damping[j], 1e-6) << "section " << j;
    }
}

TEST (ChebyshevDesign, InputScaleIsMinusRippleAndFloorsAtFiveHundredthsOfADecibel)
{
    struct Case
    {
        double rippleDb;
        double scale;
    };
    for (const auto& c : { Case{ 0.05, 0.994260 }, Case{ 12.0, 0.251189 }, Case{ 2.4, 0.758578 }, Case{ 0.0, 0.994260 },
                           Case{ -3.0, 0.994260 }, Case{ std::nan (""), 0.994260 } })
    {
        const auto prototype = designChebyshevPrototype (c.rippleDb);
        EXPECT_NEAR (prototype.inputScale, c.scale, 1e-6) << "ripple " << c.rippleDb;
        for (size_t j = 0; j < 4; ++j)
        {
            EXPECT_TRUE (std::isfinite (prototype.poleRadius[j])) << "ripple " << c.rippleDb << " section " << j;
            EXPECT_GT (prototype.damping[j], 0.0) << "ripple " << c.rippleDb << " section " << j;
        }
    }
}

// Pass band: DC and the maxima of |T8| sit at -Rp, the zeros of T8 at 0 dB, the cutoff at -Rp;
// nowhere in the band does the gain leave [-Rp, 0]. The cases near Nyquist fail if any section
// were prewarped on its own instead of the cascade as a whole.
TEST (ChebyshevState, PassBandRipplesBetweenZeroAndMinusRippleUpToTheCutoff)
{
    for (const auto& c : responseCases)
    {
        const auto h = settledImpulse (c);
        const double fc = effectiveCutoff (c.cutoffHz, c.rate);

        EXPECT_NEAR (measure::gainDbAt (h, 0.0, c.rate), -c.rippleDb, 1e-3) << c;
        EXPECT_NEAR (measure::gainDbAt (h, fc, c.rate), -c.rippleDb, 1e-3) << c;
        for (int k = 0; k < 8; ++k)
        {
            const double peak = frequencyForOmega (std::cos ((2 * k + 1) * pi / 16.0), c.cutoffHz, c.rate);
            EXPECT_NEAR (measure::gainDbAt (h, peak, c.rate), 0.0, 1e-3) << c << " ripple peak " << k;
            const double trough = frequencyForOmega (std::cos (k * pi / 8.0), c.cutoffHz, c.rate);
            EXPECT_NEAR (measure::gainDbAt (h, trough, c.rate), -c.rippleDb, 1e-3) << c << " trough " << k;
        }

        double highest = -1e9, lowest = 1e9;
        for (int i = 0; i <= 200; ++i)
        {
            const double gain = measure::gainDbAt (h, fc * i / 200.0, c.rate);
            highest = std::max (highest, gain);
            lowest = std::min (lowest, gain);
        }
        EXPECT_LT (highest, 1e-3) << c;
        EXPECT_GT (lowest, -c.rippleDb - 1e-3) << c;
    }
}

// Stop band against the closed form: one octave above the cutoff where that is below Nyquist,
// else halfway from the cutoff to Nyquist.
TEST (ChebyshevState, StopBandFollowsTheChebyshevPolynomialThroughTheBilinearMap)
{
    for (const auto& c : responseCases)
    {
        const auto h = settledImpulse (c);
        const double fc = effectiveCutoff (c.cutoffHz, c.rate);
        const double nyquist = 0.5 * c.rate;
        for (const double f : { 2.0 * fc < nyquist ? 2.0 * fc : 0.5 * (fc + nyquist), 1.25 * fc })
        {
            if (f >= nyquist)
                continue;
            const double expected = expectedGainDb (f, c.cutoffHz, c.rate, c.rippleDb);
            EXPECT_NEAR (measure::gainDbAt (h, f, c.rate), expected, 0.01) << c << " at " << f << " Hz";
        }
    }
}

TEST (ChebyshevState, SineAtCutoffAndOneOctaveAboveAsHeard)
{
    const double rate = 48000.0;
    auto state = makeChebyshev (rate, 1000.0, 1.0);
    auto run = [&] (double x) { return state.process (x); };
    EXPECT_NEAR (measure::toDb (measure::sineGain (run, 1000.0, rate)), -1.0, 0.01);

    // One octave up the stop band lies near -79.6 dB at 48 kHz, 1 kHz and 1 dB, on the closed form.
    const double octaveUpDb = measure::toDb (measure::sineGain (run, 2000.0, rate));
    EXPECT_NEAR (octaveUpDb, -79.6, 0.5);
    EXPECT_NEAR (octaveUpDb, expectedGainDb (2000.0, 1000.0, rate, 1.0), 0.05);
}

TEST (ChebyshevState, ConstantInputSettlesToMinusRipple)
{
    for (const double rippleDb : { 0.05, 1.0, 2.4, 12.0 })
    {
        auto state = makeChebyshev (48000.0, 1000.0, rippleDb);
        double y = 0.0;
        for (int i = 0; i < 48000; ++i)
            y = state.process (1.0);
        EXPECT_NEAR (y, std::pow (10.0, -rippleDb / 20.0), 1e-9) << "ripple " << rippleDb;
    }
}

// A ripple of 0 dB or less would give a NaN design and lasting silence; the record designs
// for 0.05 dB instead, sample for sample the same as a record set to 0.05 dB.
TEST (ChebyshevState, RippleAtOrBelowZeroIsDesignedAtTheFloor)
{
    for (const double rippleDb : { 0.0, -3.0, 0.01 })
    {
        auto floored = makeChebyshev (48000.0, 1000.0, rippleDb);
        auto reference = makeChebyshev (48000.0, 1000.0, 0.05);
        double last = 0.0;
        for (int i = 0; i < 4800; ++i)
        {
            const double x = std::sin (2.0 * pi * 300.0 * i / 48000.0) + 0.5;
            last = floored.process (x);
            ASSERT_EQ (last, reference.process (x)) << "ripple " << rippleDb << " sample " << i;
        }
        EXPECT_GT (std::abs (last), 0.1) << "ripple " << rippleDb;
    }
}
