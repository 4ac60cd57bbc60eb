// The record's optimisations (the prewarped gain and the character coefficients recomputed only
// when their inputs change, transcendental values reused where the next evaluation is at the same
// point) must not change a single bit. The reference below is the straightforward per-sample
// code, with every transcendental call made afresh; both run on the same input and are compared
// bit for bit, output and memory, every sample.

#include "AnalogTestRecords.h"

#include "analog/TanhAdaa.h"
#include "framework/Noise.h"
#include "framework/Prewarp.h"
#include "framework/TptOnePole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using namespace analog_test;

namespace
{
struct Taps
{
    double y0, y1, y2, y3, y4;
};

// Secant slope tanh(x) / x, used to linearise tanh around the last solved input. Below 1e-8 it
// returns the limit 1 instead of dividing. At an infinite x it gives 1 / inf = 0, and at NaN it
// gives NaN.
double plainTanhSlope (double x)
{
    return std::abs (x) < 1.0e-8 ? 1.0 : std::tanh (x) / x;
}

// Quality 0 takes the draft count, 1 the normal count, and any other value the ultra count. For
// example, maxIterations (2, 0, 4, 16) is 16.
int maxIterations (int32_t quality, int draft, int normal, int ultra)
{
    return quality == 0 ? draft : quality == 1 ? normal : ultra;
}

// Draft and Normal share one tolerance; every other quality takes the ultra one.
double tolerance (int32_t quality, double normal, double ultra)
{
    return quality == 0 || quality == 1 ? normal : ultra;
}

// Runs the cascade of TPT one-poles over stages [first, last) from input in; returns the last output.
double cascade (AnalogLadderState& r, double in, double G, size_t first, size_t last, bool writeTaps)
{
    // Each stage's output becomes the next stage's input. The pole's updated state is written back
    // to r.stage[i] after every stage, so the record holds the new memory.
    for (size_t i = first; i < last; ++i)
    {
        TptOnePole pole{ r.stage[i] };
        in = pole.processLowPass (in, G);
        r.stage[i] = pole.state;
        if (writeTaps)
            r.tap[i] = in;
    }
    return in;
}

// The guard shared by the cores: it returns the record to rest and hands zeros to the mix, so the
// sample's output is 0.
Taps silenced (AnalogLadderState& r)
{
    r.reset();
    return { 0, 0, 0, 0, 0 };
}

// Linear ladder in closed form. The output is y4 = G^4 u + S, where S is what the memory alone
// gives, and the loop is u = x - k y4. Together these give u = (x - k S) / (1 + k G^4). At G = o =
// 1/2 from rest with k = 2, u = x / 1.125.
Taps clean (AnalogLadderState& r, double x, double k, double G, double o)
{
    // S is in Horner form, weighting stage 0 by o G^3, stage 1 by o G^2, stage 2 by o G and stage
    // 3 by o. That is y4 for a zero input, because each one-pole outputs G times its input plus o
    // times its state.
    const double S = ((r.stage[0] * o * G + r.stage[1] * o) * G + r.stage[2] * o) * G + r.stage[3] * o;
    // The grouping (G * G) * (G * G) fixes the rounding, which the bit-for-bit comparison sees.
    const double u = (x - k * S) / (1.0 + k * ((G * G) * (G * G)));
    cascade (r, u, G, 0, 4, true);
    if (!std::isfinite (r.tap[3]))
        return silenced (r);
    r.lastInput = u;
    return { u, r.tap[0], r.tap[1], r.tap[2], r.tap[3] };
}

// Solves u + k (G4 tanh(u) + S) = x, where u is the ladder input before tanh. The starting value
// replaces tanh(u) by the secant slope at the last solved input times u. Draft stops there; Normal
// takes up to 4 Newton steps and Ultra up to 16.
Taps classic (AnalogLadderState& r, double x, double k, double G, double o)
{
    const double G4 = (G * G) * (G * G);
    const double S = ((r.stage[0] * o * G + r.stage[1] * o) * G + r.stage[2] * o) * G + r.stage[3] * o;
    double u = (x - k * S) / (1.0 + k * G4 * plainTanhSlope (r.lastInput));
    if (r.quality != 0)
    {
        for (int i = 0; i < maxIterations (r.quality, 0, 4, 16); ++i)
        {
            // The Newton step is the residual over its derivative, 1 + k G4 sech^2(u).
            const double step =
                (u + k * (G4 * std::tanh (u) + S) - x) / (1.0 + k * G4 * (1.0 - std::tanh (u) * std::tanh (u)));
            u = u - step;
            // The test comes after u has moved, so the step that meets the tolerance is still
            // applied.
            if (std::abs (step) < tolerance (r.quality, 1e-8, 1e-12))
                break;
        }
        // If the steps end on inf or NaN, u is solved again with tanh's slope set to 1. From rest
        // an infinite x gives an infinite start, and inf - inf steps turn it into NaN.
        if (!std::isfinite (u))
            u = (x - k * S) / (1.0 + k * G4);
    }
    // tanh(u) is evaluated again here and in the return, rather than reused.
    cascade (r, std::tanh (u), G, 0, 4, true);
    if (!std::isfinite (r.tap[3]))
        return silenced (r);
    r.lastInput = u;
    return { std::tanh (u), r.tap[0], r.tap[1], r.tap[2], r.tap[3] };
}

// Anti-aliased Classic. Stage 0 is fed T, the mean of tanh over [p, u], and updates as s0 = a s0 +
// v T with v = 2G and a = 1 - v; its new state is its output. Then y4 = W T + B. Newton starts
// from the last solved input, and Draft takes one step. At g = 1, v = 1, a = 0 and W = 1/8.
Taps classicAdaa (AnalogLadderState& r, double x, double k, double g, double G, double o)
{
    const double v = 2.0 * g / (1.0 + g);
    const double a = 1.0 - v;
    const double B = ((a * r.stage[0] * G + o * r.stage[1]) * G + o * r.stage[2]) * G + o * r.stage[3];
    const double W = v * (G * G * G);
    const double p = r.adaaPrevious;
    double u = r.lastInput;
    for (int i = 0; i < maxIterations (r.quality, 1, 4, 16); ++i)
    {
        const auto mean = tanhAdaa1 (u, p);
        const double step = (k * (W * mean.value + B) + u - x) / (1.0 + k * W * mean.derivative);
        u = u - step;
        if (std::abs (step) < tolerance (r.quality, 1e-8, 1e-12))
            break;
    }
    // The slope-1 fallback for this path is u = (x - k B) / (1 + k W).
    if (!std::isfinite (u))
        u = (x - k * B) / (1.0 + k * W);
    const double T = tanhAdaa1 (u, p).value;
    // adaaPrevious is written before the guard, while lastInput is written only after it.
    r.adaaPrevious = u;
    r.stage[0] = a * r.stage[0] + v * T;
    r.tap[0] = r.stage[0];
    cascade (r, r.stage[0], G, 1, 4, true);
    if (!std::isfinite (r.tap[3]))
        return silenced (r);
    r.lastInput = u;
    return { T, r.tap[0], r.tap[1], r.tap[2], r.tap[3] };
}

// Newton on the four stage equations F_i = s_i + g(...) - y_i, with u = x - k y3 tying stage 0
// back to y3. Each row couples d_i only to d_{i-1}, plus a single term in d3 for stage 0. Forward
// elimination therefore writes d_i = alpha_i + beta_i d3, and the last row gives d3 directly.
void refine (const AnalogLadderState& r, double x, double k, double g, bool transistorStages, double& u, double y[4])
{
    for (int iteration = 0; iteration < maxIterations (r.quality, 0, 2, 8); ++iteration)
    {
        // u is recomputed from the current y3 at the top of each iteration.
        u = x - k * y[3];
        double res[4], h[4], c[4], f;
        if (!transistorStages)
        {
            for (int i = 0; i < 4; ++i)
            {
                const double t = std::tanh ((i == 0 ? u : y[i - 1]) - y[i]);
                res[i] = r.stage[static_cast<size_t> (i)] + g * t - y[i];
                h[i] = g * (1.0 - t * t);
                c[i] = h[i];
            }
            // f is the derivative of stage 0's equation with respect to y3 through u: -k times
            // tanh's derivative term at the first stage.
            f = -k * h[0];
        }
        else
        {
            double T[5], q[5];
            T[0] = std::tanh (u);
            for (int i = 1; i <= 4; ++i)
                T[i] = std::tanh (y[i - 1]);
            for (int i = 0; i <= 4; ++i)
                q[i] = g * (1.0 - T[i] * T[i]);
            for (int i = 0; i < 4; ++i)
            {
                res[i] = r.stage[static_cast<size_t> (i)] + g * (T[i] - T[i + 1]) - y[i];
                h[i] = q[i + 1];
                c[i] = q[i];
            }
            f = -k * q[0];
        }
        double alpha[4], beta[4];
        alpha[0] = res[0] * (1.0 / (1.0 + h[0]));
        beta[0] = f * (1.0 / (1.0 + h[0]));
        for (int i = 1; i < 4; ++i)
        {
            alpha[i] = (res[i] + c[i] * alpha[i - 1]) * (1.0 / (1.0 + h[i]));
            beta[i] = c[i] * beta[i - 1] * (1.0 / (1.0 + h[i]));
        }
        double d[4];
        // From d3 = alpha3 + beta3 d3.
        d[3] = alpha[3] / (1.0 - beta[3]);
        for (int i = 2; i >= 0; --i)
            d[i] = alpha[i] + beta[i] * d[3];
        bool small = true;
        for (int i = 0; i < 4; ++i)
        {
            y[i] += d[i];
            // Converged only when all four updates are below the tolerance. The updates are
            // applied before the loop breaks.
            small = small && std::abs (d[i]) < tolerance (r.quality, 1e-7, 1e-11);
        }
        if (small)
            break;
    }
    // The final u matches the refined y3.
    u = x - k * y[3];
}

// The starting guess linearises each tanh by its secant slope at the previous sample's taps and
// last input, and solves that linear ladder in closed form. Plain stages give y_i = A_i in + B_i;
// transistor stages, with tanh on both sides, give y_i = F_i in + D_i s_i. Normal and Ultra then
// refine this guess.
Taps saturatingStages (AnalogLadderState& r, double x, double k, double g, bool transistorStages)
{
    double u, y[4];
    if (!transistorStages)
    {
        const double m[4] = { plainTanhSlope (r.lastInput - r.tap[0]), plainTanhSlope (r.tap[0] - r.tap[1]),
                              plainTanhSlope (r.tap[1] - r.tap[2]), plainTanhSlope (r.tap[2] - r.tap[3]) };
        double A[4], B[4];
        for (size_t i = 0; i < 4; ++i)
        {
            const double ai = m[i] * g;
            A[i] = ai / (1.0 + ai);
            B[i] = r.stage[i] / (1.0 + ai);
        }
        const double S = ((A[1] * B[0] + B[1]) * A[2] + B[2]) * A[3] + B[3];
        u = (x - k * S) / (1.0 + k * A[0] * A[1] * A[2] * A[3]);
        y[0] = A[0] * u + B[0];
        for (int i = 1; i < 4; ++i)
            y[i] = A[i] * y[i - 1] + B[i];
    }
    else
    {
        const double m[5] = { plainTanhSlope (r.lastInput), plainTanhSlope (r.tap[0]), plainTanhSlope (r.tap[1]),
                              plainTanhSlope (r.tap[2]), plainTanhSlope (r.tap[3]) };
        double D[4], F[4];
        for (size_t i = 0; i < 4; ++i)
        {
            D[i] = 1.0 / (1.0 + m[i + 1] * g);
            F[i] = g * m[i] * D[i];
        }
        const double S =
            ((D[0] * r.stage[0] * F[1] + D[1] * r.stage[1]) * F[2] + D[2] * r.stage[2]) * F[3] + D[3] * r.stage[3];
        u = (x - k * S) / (1.0 + k * F[0] * F[1] * F[2] * F[3]);
        y[0] = F[0] * u + D[0] * r.stage[0];
        for (size_t i = 1; i < 4; ++i)
            y[i] = F[i] * y[i - 1] + D[i] * r.stage[i];
    }
    if (r.quality != 0)
        refine (r, x, k, g, transistorStages, u, y);

    // One exact trapezoidal pass follows. Each stage outputs s + e and keeps s + 2e, with e taken
    // from the previous output just computed and the solved y[i].
    double previous = u;
    for (size_t i = 0; i < 4; ++i)
    {
        const double e =
            transistorStages ? g * (std::tanh (previous) - std::tanh (y[i])) : g * std::tanh (previous - y[i]);
        const double output = r.stage[i] + e;
        r.stage[i] = output + e;
        r.tap[i] = output;
        previous = output;
    }
    // The stored last input is recomputed from the actual tap[3], not from u. The guard checks
    // both values.
    const double y0 = x - k * r.tap[3];
    if (!std::isfinite (r.tap[3]) || !std::isfinite (y0))
        return silenced (r);
    r.lastInput = y0;
    return { y0, r.tap[0], r.tap[1], r.tap[2], r.tap[3] };
}

// Diode network solved by back-substitution, with y4 = h y3 + f, y3 = r3 y2 + l, y2 = r2 y1 + t
// and y1 = U T + V. This gives y4 = A tanh(u) + W. At the fixture, h = 1/4, r3 = 4/15, m = 1/15,
// r2 = 15/56 and U = 56/97, so A = 1/97.
Taps diode (AnalogLadderState& r, double x, double k, double G, double o)
{
    auto& s = r.stage;
    const double h = G / 2.0;
    const double f = o * s[3];
    const double l = (o * s[2] + h * f) / (1.0 - h * h);
    const double r3 = h / (1.0 - h * h);
    const double m = h * r3;
    const double r2 = h / (1.0 - m);
    const double t = (o * s[1] + h * l) / (1.0 - m);
    const double U = 2.0 * h / (1.0 - 2.0 * h * r2);
    const double V = (o * s[0] + 2.0 * h * t) / (1.0 - 2.0 * h * r2);
    const double A = m * r2 * U;
    const double W = h * l + f + m * t + m * r2 * V;
    double u = (x - k * W) / (1.0 + k * A * plainTanhSlope (r.lastInput));
    if (r.quality != 0)
    {
        for (int i = 0; i < maxIterations (r.quality, 0, 4, 16); ++i)
        {
            const double step =
                (u + k * (A * std::tanh (u) + W) - x) / (1.0 + k * A * (1.0 - std::tanh (u) * std::tanh (u)));
            u = u - step;
            if (std::abs (step) < tolerance (r.quality, 1e-8, 1e-12))
                break;
        }
        if (!std::isfinite (u))
            u = (x - k * W) / (1.0 + k * A);
    }
    const double T = std::tanh (u);
    const double y1 = U * T + V, y2 = r2 * y1 + t, y3 = r3 * y2 + l, y4 = h * y3 + f;
    // At 2G = 1 each state becomes its bracketed value. For example, s0 = 1 + 15/97 = 112/97 from
    // rest with T = 1. The states change before the guard, which resets them on a non-finite y4.
    s[0] = s[0] + 2.0 * G * ((y2 + T) - s[0]);
    s[1] = s[1] + 2.0 * G * ((y1 + y3) / 2.0 - s[1]);
    s[2] = s[2] + 2.0 * G * ((y2 + y4) / 2.0 - s[2]);
    s[3] = s[3] + 2.0 * G * (y3 / 2.0 - s[3]);
    if (!std::isfinite (y4))
        return silenced (r);
    r.lastInput = u;
    r.tap = { y1, y2, y3, y4 };
    return { T, y1, y2, y3, y4 };
}

// Solves for v = y1 - y2 in v = c (x + k sat(v)) + f, where f is v for a zero first-stage input.
// The start uses h, sat's secant slope at the last v, and is algebraically (c x + f) / (1 - c k
// h). At an infinite last v, h is inf / inf, so the start is NaN.
Taps sallenKey (AnalogLadderState& r, double x, double k, double G, double o)
{
    const auto sat = [] (double v) { return 0.8 * std::asinh (v) + 0.2 * v; };
    const double c = (1.0 - G) * G;
    const double f = o * (1.0 - G) * r.stage[0] - o * r.stage[1];
    const double h = std::abs (r.lastInput) < 1.0e-8 ? 1.0 : sat (r.lastInput) / r.lastInput;
    double v = c * (x + h * k * f) / (1.0 - c * k * h) + f;
    if (r.quality != 0)
    {
        for (int i = 0; i < maxIterations (r.quality, 0, 4, 16); ++i)
        {
            // sat'(v) = 0.8 / sqrt(v^2 + 1) + 0.2.
            const double step = (v - c * (k * sat (v) + x) - f) / (1.0 - c * k * (0.8 / std::sqrt (v * v + 1.0) + 0.2));
            v = v - step;
            if (std::abs (step) < tolerance (r.quality, 1e-8, 1e-12))
                break;
        }
        // Only Normal and Ultra reach this fallback. A NaN from Draft passes on to the guard.
        if (!std::isfinite (v))
            v = (c * x + f) / (1.0 - c * k);
    }
    const double w = x + k * sat (v);
    // The taps are written only after the guard, as {y1, y2, 0, 0}.
    const double y1 = cascade (r, w, G, 0, 1, false);
    const double y2 = cascade (r, y1, G, 1, 2, false);
    if (!std::isfinite (y2))
        return silenced (r);
    r.lastInput = v;
    r.tap = { y1, y2, 0.0, 0.0 };
    return { w, y1, y2, 0, 0 };
}

// Classic with eight poles. S8's Horner form weights stage i by o G^(7 - i). It returns the output
// alone and neither reads nor writes the taps.
double eightPole (AnalogLadderState& r, double x, double k, double G, double o)
{
    const double G8 = ((G * G) * (G * G)) * ((G * G) * (G * G));
    double S8 = r.stage[0] * o;
    for (size_t i = 1; i < 8; ++i)
        S8 = S8 * G + r.stage[i] * o;
    double u = (x - k * S8) / (1.0 + k * G8 * plainTanhSlope (r.lastInput));
    if (r.quality != 0)
    {
        for (int i = 0; i < maxIterations (r.quality, 0, 4, 16); ++i)
        {
            const double step =
                (u + k * (G8 * std::tanh (u) + S8) - x) / (1.0 + k * G8 * (1.0 - std::tanh (u) * std::tanh (u)));
            u = u - step;
            if (std::abs (step) < tolerance (r.quality, 1e-8, 1e-12))
                break;
        }
        if (!std::isfinite (u))
            u = (x - k * S8) / (1.0 + k * G8);
    }
    const double out = cascade (r, std::tanh (u), G, 0, 8, false);
    if (!std::isfinite (out))
    {
        r.reset();
        return 0.0;
    }
    r.lastInput = u;
    return out;
}

// Mixes the taps with fixed coefficients. Mode 4 uses the binomial weights 1, -4, 6, -4, 1 on
// y0..y4, mode 6 drops mode 4's y4 term, and modes 2 and 5 use the order-two weights 1, -2, 1.
// Mode 0 and any other value give y4.
double mix (int32_t mode, const Taps& y)
{
    switch (mode)
    {
        case 1:
            return y.y2;
        case 2:
            return y.y2 - 2.0 * y.y3 + y.y4;
        case 3:
            return y.y1 - y.y2;
        case 4:
            return y.y0 - 4.0 * y.y1 + 6.0 * y.y2 - 4.0 * y.y3 + y.y4;
        case 5:
            return y.y0 - 2.0 * y.y1 + y.y2;
        case 6:
            return y.y0 - 4.0 * y.y1 + 6.0 * y.y2 - 4.0 * y.y3;
        default:
            return y.y4;
    }
}

// The per-sample frame written out in full, using only the record's documented fields.
double referenceProcess (AnalogLadderState& r, double x)
{
    // Each smoother steps once per sample in this order, whether or not the core uses its value.
    double fc = r.cutoff.step (r.smoothingCoefficient);
    const double smoothedK = r.resonance.step (r.smoothingCoefficient);
    const double drive = r.driveGain.step (r.smoothingCoefficient);
    const double c = r.character.step (r.smoothingCoefficient);
    if (r.model == 4)
        fc *= 1.4142135623730951;
    else if (r.model == 6)
        fc *= 2.414213562373095;
    // G + o = 1. At g = 1, G = o = 1/2, which is the unit-gain fixture.
    const double g = prewarpedGain (fc, r.processingRate, 0.47);
    const double G = g / (1.0 + g);
    const double o = 1.0 / (1.0 + g);
    const double ceiling = maxResonanceForModel (r.model);
    // Resonance is clamped after smoothing, and bass compensation uses the clamped k.
    const double k = smoothedK > ceiling ? ceiling : smoothedK;

    // A one-pole low-pass at the prewarped coefficient tan(8π / rate) splits off hp. A follower
    // tracks hp, and x is blended toward hp minus the follower by c. With c at or below 1e-6
    // neither state moves.
    if (c > 1.0e-6)
    {
        const double a = std::tan (8.0 * pi / r.processingRate);
        TptOnePole low{ r.characterLow };
        const double hp = x - low.processLowPass (x, a / (1.0 + a));
        r.characterLow = low.state;
        const double d = hp - r.characterFollower;
        // The follower steps by 40π / rate times 2d when rising and 0.5d when falling. At 48000
        // the factor is about 0.0026, so a rise moves it about 0.0052 d.
        r.characterFollower += 40.0 * pi / r.processingRate * (d >= 0.0 ? 2.0 * d : 0.5 * d);
        x = x + c * ((hp - r.characterFollower) - x);
    }
    x = x * drive;
    // Model 5, the Sallen-Key, skips bass compensation.
    if (r.bassCompensation && r.model != 5)
        x = x * (1.0 + k);
    // nextNoise advances noiseSeed, which the comparison checks.
    x = x + nextNoise (r.noiseSeed);

    // Model 3 and every value not listed, such as 9 and 12, take the transistor stages. Classic
    // runs the anti-aliased path only when ADAA is on and the mode is not 4, 5 or 6. Diode returns
    // y4 whatever the mode.
    switch (r.model)
    {
        case 0:
            return mix (r.mode, clean (r, x, k, G, o));
        case 1:
            return mix (r.mode, r.adaa && r.mode != 4 && r.mode != 5 && r.mode != 6 ? classicAdaa (r, x, k, g, G, o)
                                                                                    : classic (r, x, k, G, o));
        case 2:
            return mix (r.mode, saturatingStages (r, x, k, g, false));
        case 4:
            return diode (r, x, k, G, o).y4;
        case 5:
        {
            const auto y = sallenKey (r, x, k, G, o);
            // Sallen-Key's own mapping: modes 0–1 give y2, 2–3 give y1 - y2, and 4–5 give w - 2y1
            // + y2. Every other mode takes the last line.
            if (r.mode <= 1 && r.mode >= 0)
                return y.y2;
            if (r.mode == 2 || r.mode == 3)
                return y.y1 - y.y2;
            if (r.mode == 4 || r.mode == 5)
                return y.y0 - 2.0 * y.y1 + y.y2;
            return y.y0 - 2.0 * y.y1 + 2.0 * y.y2;
        }
        case 6:
            return eightPole (r, x, k, G, o);
        default:
            return mix (r.mode, saturatingStages (r, x, k, g, true));
    }
}

bool sameBits (double a, double b)
{
    // Comparing the bytes tells -0 from +0 and matches NaN with NaN, which == would not.
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

// Output and the whole memory, bit for bit.
::testing::AssertionResult identical (const AnalogLadderState& a, const AnalogLadderState& b, double outA, double outB)
{
    if (!sameBits (outA, outB))
        return ::testing::AssertionFailure() << "output " << outA << " vs " << outB;
    for (size_t i = 0; i < 8; ++i)
        if (!sameBits (a.stage[i], b.stage[i]))
            return ::testing::AssertionFailure() << "stage " << i;
    for (size_t i = 0; i < 4; ++i)
        if (!sameBits (a.tap[i], b.tap[i]))
            return ::testing::AssertionFailure() << "tap " << i;
    if (!sameBits (a.lastInput, b.lastInput) || !sameBits (a.adaaPrevious, b.adaaPrevious) ||
        !sameBits (a.characterLow, b.characterLow) || !sameBits (a.characterFollower, b.characterFollower) ||
        a.noiseSeed != b.noiseSeed || !sameBits (a.cutoff.current, b.cutoff.current))
        return ::testing::AssertionFailure() << "memory";
    return ::testing::AssertionSuccess();
}
} // namespace

TEST (AnalogReferenceKernel, EveryCoreQualityAndModeIsBitIdenticalToTheStraightforwardCode)
{
    const auto signal = musicalSignal (96000.0, 1.2, 3000);
    // 8 models × 3 qualities × 8 modes × 2 ADAA settings give 384 runs, each checked every sample.
    for (const int32_t model : { 0, 1, 2, 3, 4, 5, 6, 9 })
        for (const int32_t quality : { 0, 1, 2 })
            for (int32_t mode = 0; mode <= 7; ++mode)
                for (const bool adaaOn : { false, true })
                {
                    LadderSetup setup;
                    setup.model = model;
                    setup.rate = 96000.0;
                    setup.cutoffHz = 300.0;
                    // At 0.9 of each model's ceiling the reference's resonance clamp does not cut
                    // k.
                    setup.k = 0.9 * maxResonanceForModel (model);
                    setup.mode = mode;
                    setup.quality = quality;
                    setup.adaa = adaaOn;
                    setup.bassCompensation = model != 3;
                    setup.drive = 2.5;
                    // Model 2 runs with character 0, so the character branch is skipped there.
                    setup.character = model == 2 ? 0.0 : 0.4;
                    auto fast = makeLadder (setup);
                    auto reference = makeLadder (setup);
                    // A cutoff glide in the first part, then steady: both the recomputing and the
                    // reusing branch of the prewarp run.
                    fast.cutoff.target = reference.cutoff.target = 2500.0;
                    for (size_t i = 0; i < signal.size(); ++i)
                    {
                        const double a = fast.process (signal[i]);
                        const double b = referenceProcess (reference, signal[i]);
                        ASSERT_TRUE (identical (fast, reference, a, b))
                            << modelName (model) << " quality " << quality << " mode " << mode << " adaa " << adaaOn
                            << " sample " << i;
                    }
                }
}

TEST (AnalogReferenceKernel, BitIdenticalThroughModelChangesRateChangesSilenceAndFaults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto signal = musicalSignal (48000.0, 2.0, 40000);
    for (const int32_t quality : { 0, 1, 2 })
    {
        LadderSetup setup;
        setup.rate = 48000.0;
        setup.quality = quality;
        setup.adaa = true;
        setup.bassCompensation = true;
        auto fast = makeLadder (setup);
        auto reference = makeLadder (setup);
        for (size_t i = 0; i < signal.size(); ++i)
        {
            // What the processor does between blocks, applied to both alike.
            if (i % 700 == 0)
            {
                // Both records receive the same changes before the sample, so they stay
                // comparable.
                const auto block = static_cast<int32_t> (i / 700);
                for (auto* r : { &fast, &reference })
                {
                    // block % 9 selects models 0–6, then 1 again at 7 and 12 at 8. Each mode holds
                    // for three blocks.
                    r->model = block % 9 == 8 ? 12 : block % 9 > 6 ? 1 : block % 9;
                    r->mode = (block / 3) % 7;
                    r->resonance.target = (block % 4) * 0.33 * maxResonanceForModel (r->model);
                    // The cutoff target runs from 40 up to 40 · 1.9^10, about 24,500, as block %
                    // 11 goes from 0 to 10.
                    r->cutoff.target = 40.0 * std::pow (1.9, block % 11);
                    r->driveGain.target = 1.0 + (block % 3);
                    r->character.target = block % 5 == 0 ? 0.0 : 0.2 * (block % 5);
                    r->adaa = block % 2 == 0;
                }
            }
            // The rate changes at samples 4500 and 22500 (to 96000) and at 13500 and 31500 (back
            // to 48000).
            if (i % 9000 == 4500)
                for (auto* r : { &fast, &reference })
                    r->applyProcessingRate (i % 18000 == 4500 ? 96000.0 : 48000.0, 0.003);

            double x = signal[i];
            // Samples 3000–3399 of every 5000 are silent.
            if (i % 5000 >= 3000 && i % 5000 < 3400)
                x = 0.0; // silence: exact repeats of the solved input
            // The NaN lands at 48000. Both infinities land while the rate is 96000, between 22500
            // and 31500.
            if (i == 12345)
                x = nan;
            if (i == 23456 || i == 30001)
                x = inf;
            const double a = fast.process (x);
            const double b = referenceProcess (reference, x);
            // The assertion stops the quality's run at the first sample that differs.
            ASSERT_TRUE (identical (fast, reference, a, b))
                << "quality " << quality << " model " << fast.model << " mode " << fast.mode << " sample " << i;
        }
    }
}
