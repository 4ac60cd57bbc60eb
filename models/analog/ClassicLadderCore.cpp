// "Classic": four TPT one-poles with tanh at the ladder input inside the feedback loop,
// u = x - k y4 with stage 1 fed by tanh(u); and its first-order antiderivative anti-aliased
// variant (Parker, Zavalishin, Le Bivic, "Reducing the aliasing of nonlinear waveshaping using
// continuous-time convolution", DAFx 2016), where the first stage integrates the mean of tanh
// between the previous and the present ladder input.

#include "analog/AnalogLadderState.h"

#include "analog/SaturatedLadderInput.h"
#include "analog/TanhAdaa.h"
#include "framework/NonFinite.h"
#include "framework/SolverSettings.h"
#include "framework/TptOnePole.h"

#include <cmath>

LadderOutputs AnalogLadderState::processClassic (double x, double k, double G, double o) noexcept
{
    const double G2 = G * G;
    const double G4 = G2 * G2;
    const double S = ((stage[0] * o * G + stage[1] * o) * G + stage[2] * o) * G + stage[3] * o;
    const auto input = solveSaturatedLadderInput (x, k, G4, S, lastInput, quality, inputTanh);
    return runLowPassStages (input.tanhU, input.u, G);
}

LadderOutputs AnalogLadderState::processClassicAdaa (double x, double k, double g, double G, double o) noexcept
{
    // A TPT one-pole is y(n) = a y(n-1) + v (in(n) + in(n-1)) / 2; the anti-aliased first stage
    // puts the mean of tanh over the last input step where the mean of the two inputs stands.
    const double v = 2.0 * g / (1.0 + g);
    const double a = 1.0 - v;
    const double G3 = G * G * G;
    const double B = ((a * stage[0] * G + o * stage[1]) * G + o * stage[2]) * G + o * stage[3];
    const double W = v * G3;
    const double kW = k * W;

    const double p = adaaPrevious;
    // ln cosh p is needed by every evaluation and was usually computed by the last sample.
    auto lnCoshOf = [this, p] (double z) noexcept
    {
        if (z == p)
        {
            if (!adaaLnCosh.holds (p))
                adaaLnCosh.remember (p, lnCosh (p));
            return adaaLnCosh.value;
        }
        return lnCosh (z);
    };

    const double u = solveByNewton (lastInput, antiAliasedLoopSettings (quality), (x - k * B) / (1.0 + kW),
                                    [&] (double z) noexcept
                                    {
                                        const auto mean = tanhAdaa1Using (z, p, lnCoshOf);
                                        return Residual{ k * (W * mean.value + B) + z - x, 1.0 + kW * mean.derivative };
                                    });

    double lnCoshU = 0.0;
    bool evaluatedAtU = false;
    const double T = tanhAdaa1ValueUsing (u, p,
                                          [&] (double z) noexcept
                                          {
                                              if (z == p)
                                                  return lnCoshOf (z);
                                              lnCoshU = lnCosh (z);
                                              evaluatedAtU = true;
                                              return lnCoshU;
                                          });
    if (evaluatedAtU)
        adaaLnCosh.remember (u, lnCoshU);
    adaaPrevious = u;

    stage[0] = a * stage[0] + v * T;
    tap[0] = stage[0];
    double in = stage[0];
    for (size_t i = 1; i < 4; ++i)
    {
        TptOnePole pole{ stage[i] };
        in = pole.processLowPass (in, G);
        stage[i] = pole.state;
        tap[i] = in;
    }

    LadderOutputs y{ T, tap[0], tap[1], tap[2], tap[3] };
    if (isNonFinite (y.y4))
        return silence();
    lastInput = u;
    return y;
}
