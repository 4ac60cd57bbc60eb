// Three feedback cores solved per sample on one scalar loop variable:
// "Diode": four TPT one-poles coupled to their neighbours as in a diode ladder (stage inputs
//   T + y2, (y1 + y3) / 2, (y2 + y4) / 2, y3 / 2 with T = tanh(x - k y4)); linear threshold k = 17
//   at 1/sqrt 2 of the tuning.
// "Sallen-Key": two one-poles with positive feedback of their difference (a band-pass) through
//   0.8 asinh(v) + 0.2 v, as in the Korg MS-20's second filter; linear threshold k = 2.
// "8-Pole": eight one-poles in cascade with tanh at the ladder input; linear threshold
//   k = 1 / cos^8(pi / 8) at (sqrt 2 - 1) of the tuning.

#include "analog/AnalogLadderState.h"

#include "analog/SaturatedLadderInput.h"
#include "framework/NonFinite.h"
#include "framework/SolverSettings.h"
#include "framework/TptOnePole.h"

#include <cmath>

namespace
{
double sallenKeySaturation (double v, double asinhV) noexcept
{
    return 0.8 * asinhV + 0.2 * v;
}
} // namespace

LadderOutputs AnalogLadderState::processDiode (double x, double k, double G, double o) noexcept
{
    // The stage equations solved from stage 4 upward, each output affine in the one above it,
    // down to y4 = A T + W; the parts that depend on G alone change only with the cutoff.
    if (!(G == diodeGainKey))
    {
        diodeGainKey = G;
        diode = designDiodeNetwork (G);
    }
    const double h = diode.h, r3 = diode.r3, m = diode.m, r2 = diode.r2, U = diode.U, A = diode.A;
    const double f = o * stage[3];
    const double l = (o * stage[2] + h * f) / diode.stage3Divisor;
    const double t = (o * stage[1] + h * l) / diode.stage2Divisor;
    const double V = (o * stage[0] + 2.0 * h * t) / diode.stage1Divisor;
    const double W = h * l + f + m * t + m * r2 * V;

    const auto input = solveSaturatedLadderInput (x, k, A, W, lastInput, quality, inputTanh);
    const double T = input.tanhU;
    const double y1 = U * T + V;
    const double y2 = r2 * y1 + t;
    const double y3 = r3 * y2 + l;
    const double y4 = h * y3 + f;

    // The TPT state update si = 2 yi - si, in the form si + 2 G (in_i - si).
    stage[0] = stage[0] + 2.0 * G * ((y2 + T) - stage[0]);
    stage[1] = stage[1] + 2.0 * G * ((y1 + y3) / 2.0 - stage[1]);
    stage[2] = stage[2] + 2.0 * G * ((y2 + y4) / 2.0 - stage[2]);
    stage[3] = stage[3] + 2.0 * G * (y3 / 2.0 - stage[3]);

    if (isNonFinite (y4))
        return silence();
    lastInput = input.u;
    tap = { y1, y2, y3, y4 };
    return { T, y1, y2, y3, y4 };
}

LadderOutputs AnalogLadderState::processSallenKey (double x, double k, double G, double o) noexcept
{
    // v = y1 - y2 is affine in the first stage's input w = x + k sat(v): v = c w + f.
    const double c = (1.0 - G) * G;
    const double f = o * (1.0 - G) * stage[0] - o * stage[1];

    double h = 1.0;
    if (!(std::abs (lastInput) < 1.0e-8))
    {
        const double asinhLast = feedbackAsinh.holds (lastInput) ? feedbackAsinh.value : std::asinh (lastInput);
        h = sallenKeySaturation (lastInput, asinhLast) / lastInput;
    }
    const double start = c * (x + h * k * f) / (1.0 - c * k * h) + f;
    const double v = solveByNewton (start, scalarLoopSettings (quality), (c * x + f) / (1.0 - c * k),
                                    [&] (double z) noexcept
                                    {
                                        const double asinhZ = std::asinh (z);
                                        feedbackAsinh.remember (z, asinhZ);
                                        return Residual{ z - c * (k * sallenKeySaturation (z, asinhZ) + x) - f,
                                                         1.0 - c * k * (0.8 / std::sqrt (z * z + 1.0) + 0.2) };
                                    });

    const double asinhV = feedbackAsinh.holds (v) ? feedbackAsinh.value : std::asinh (v);
    feedbackAsinh.remember (v, asinhV);
    const double w = x + k * sallenKeySaturation (v, asinhV);

    TptOnePole first{ stage[0] };
    TptOnePole second{ stage[1] };
    const double y1 = first.processLowPass (w, G);
    const double y2 = second.processLowPass (y1, G);
    stage[0] = first.state;
    stage[1] = second.state;

    if (isNonFinite (y2))
        return silence();
    lastInput = v;
    tap = { y1, y2, 0.0, 0.0 };
    return { w, y1, y2, 0.0, 0.0 };
}

double AnalogLadderState::processEightPole (double x, double k, double G, double o) noexcept
{
    const double G2 = G * G;
    const double G4 = G2 * G2;
    const double G8 = G4 * G4;
    double S8 = stage[0] * o;
    for (size_t i = 1; i < 8; ++i)
        S8 = S8 * G + stage[i] * o;

    const auto input = solveSaturatedLadderInput (x, k, G8, S8, lastInput, quality, inputTanh);
    double in = input.tanhU;
    for (size_t i = 0; i < 8; ++i)
    {
        TptOnePole pole{ stage[i] };
        in = pole.processLowPass (in, G);
        stage[i] = pole.state;
    }

    if (isNonFinite (in))
    {
        reset();
        return 0.0;
    }
    lastInput = input.u;
    return in;
}
