// "Classic": four TPT one-poles with tanh at the ladder input inside the feedback loop,
// u = x - k y4 with stage 1 fed by tanh(u); and its first-order antiderivative anti-aliased
// variant (Parker, Zavalishin, Le Bivic, "Reducing the aliasing of nonlinear waveshaping using
// continuous-time convolution", DAFx 2016), where the first stage integrates the mean of tanh
// between the previous and the present ladder input.

#include "AnalogLadderState.h"

#include "LadderSolverSettings.h"
#include "NonFinite.h"
#include "TanhAdaa.h"
#include "TptOnePole.h"

#include <cmath>

LadderOutputs AnalogLadderState::processClassic (double x, double k, double G, double o) noexcept
{
    const double G2 = G * G;
    const double G4 = G2 * G2;
    const double kG4 = k * G4;
    const double S = ((stage[0] * o * G + stage[1] * o) * G + stage[2] * o) * G + stage[3] * o;

    // Linearised start: tanh replaced by its secant through the last sample's input.
    double u = (x - k * S) / (1.0 + kG4 * tanhSlope (lastInput, inputTanh));

    const auto settings = scalarLoopSettings (quality);
    if (settings.maxIterations > 0)
    {
        for (int iteration = 0; iteration < settings.maxIterations; ++iteration)
        {
            const double t = std::tanh (u);
            inputTanh.remember (u, t);
            const double f = u + k * (G4 * t + S) - x;
            const double slope = 1.0 + kG4 * (1.0 - t * t);
            const double step = f / slope;
            u = u - step;
            if (std::abs (step) < settings.tolerance)
                break;
        }
        if (isNonFinite (u))
            u = (x - k * S) / (1.0 + kG4);
    }

    // A last Newton step of exactly 0 leaves u where tanh was just evaluated.
    const double y0 = inputTanh.holds (u) ? inputTanh.value : std::tanh (u);
    inputTanh.remember (u, y0);

    LadderOutputs y;
    y.y0 = y0;
    double in = y0;
    for (size_t i = 0; i < 4; ++i)
    {
        TptOnePole pole{ stage[i] };
        in = pole.processLowPass (in, G);
        stage[i] = pole.state;
        tap[i] = in;
    }
    y.y1 = tap[0];
    y.y2 = tap[1];
    y.y3 = tap[2];
    y.y4 = tap[3];

    if (isNonFinite (y.y4))
        return silence();
    lastInput = u;
    return y;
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

    double u = lastInput;
    const auto settings = antiAliasedLoopSettings (quality);
    for (int iteration = 0; iteration < settings.maxIterations; ++iteration)
    {
        const auto mean = tanhAdaa1Using (u, p, lnCoshOf);
        const double f = k * (W * mean.value + B) + u - x;
        const double slope = 1.0 + kW * mean.derivative;
        const double step = f / slope;
        u = u - step;
        if (std::abs (step) < settings.tolerance)
            break;
    }
    if (isNonFinite (u))
        u = (x - k * B) / (1.0 + kW);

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
