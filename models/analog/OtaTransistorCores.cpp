// "OTA" and "Transistor": four trapezoidal integrators with a saturating nonlinearity in every
// stage and linear feedback u = x - k y4 (after Huovilainen, "Non-linear digital implementation
// of the Moog ladder filter", DAFx 2004, in zero-delay-feedback form). A stage reads
//   OTA:        yi = si + g tanh(y(i-1) - yi)
//   transistor: yi = si + g (tanh(y(i-1)) - tanh(yi))
// with g = tan(pi fc / rate) itself. Each sample predicts the outputs from a linearisation at the
// last sample, refines them by Newton's method (normal, ultra) and ends with one explicit update.

#include "analog/AnalogLadderState.h"

#include "analog/TanhAdaa.h"
#include "framework/NonFinite.h"
#include "framework/SolverSettings.h"

#include <cmath>

void refineLadderNewton (const AnalogLadderState& record, double x, double k, double g, LadderTopology topology,
                         double& u, std::array<double, 4>& y) noexcept
{
    const auto& s = record.stage;
    const auto settings = ladderRefinementSettings (record.quality);

    for (int iteration = 0; iteration < settings.maxIterations; ++iteration)
    {
        u = x - k * y[3];

        // Residuals r (zero at the solution) and the Jacobian: row i has -(1 + h[i]) on the
        // diagonal, c[i] left of it, and row 1 the feedback entry f in column 4.
        std::array<double, 4> r{}, h{}, c{};
        double f = 0.0;
        if (topology == LadderTopology::ota)
        {
            double previous = u;
            for (size_t i = 0; i < 4; ++i)
            {
                const double t = std::tanh (previous - y[i]);
                r[i] = s[i] + g * t - y[i];
                h[i] = g * (1.0 - t * t);
                c[i] = h[i];
                previous = y[i];
            }
            f = -k * h[0];
        }
        else
        {
            double tPrevious = std::tanh (u);
            double qPrevious = g * (1.0 - tPrevious * tPrevious);
            f = -k * qPrevious;
            for (size_t i = 0; i < 4; ++i)
            {
                const double t = std::tanh (y[i]);
                r[i] = s[i] + g * (tPrevious - t) - y[i];
                h[i] = g * (1.0 - t * t);
                c[i] = qPrevious;
                tPrevious = t;
                qPrevious = h[i];
            }
        }

        // J d = -r by substitution: carry each di as alpha + beta d4 down the rows, solve the last
        // row for d4, then back-substitute.
        const double inverse1 = 1.0 / (1.0 + h[0]);
        const double inverse2 = 1.0 / (1.0 + h[1]);
        const double inverse3 = 1.0 / (1.0 + h[2]);
        const double inverse4 = 1.0 / (1.0 + h[3]);
        const double alpha1 = r[0] * inverse1;
        const double beta1 = f * inverse1;
        const double alpha2 = (r[1] + c[1] * alpha1) * inverse2;
        const double beta2 = c[1] * beta1 * inverse2;
        const double alpha3 = (r[2] + c[2] * alpha2) * inverse3;
        const double beta3 = c[2] * beta2 * inverse3;
        const double alpha4 = (r[3] + c[3] * alpha3) * inverse4;
        const double beta4 = c[3] * beta3 * inverse4;
        const double d4 = alpha4 / (1.0 - beta4); // beta4 <= 0: the divisor is at least 1
        const double d3 = alpha3 + beta3 * d4;
        const double d2 = alpha2 + beta2 * d4;
        const double d1 = alpha1 + beta1 * d4;

        y[0] += d1;
        y[1] += d2;
        y[2] += d3;
        y[3] += d4;

        // Written so that a NaN correction never ends the loop early.
        if (std::abs (d1) < settings.tolerance && std::abs (d2) < settings.tolerance &&
            std::abs (d3) < settings.tolerance && std::abs (d4) < settings.tolerance)
            break;
    }

    u = x - k * y[3];
}

LadderOutputs AnalogLadderState::processOta (double x, double k, double g) noexcept
{
    // Linearised stages yi = Ai y(i-1) + Bi: tanh replaced by its secant at last sample's
    // stage differences.
    const double a1 = tanhSlope (lastInput - tap[0]) * g;
    const double a2 = tanhSlope (tap[0] - tap[1]) * g;
    const double a3 = tanhSlope (tap[1] - tap[2]) * g;
    const double a4 = tanhSlope (tap[2] - tap[3]) * g;
    const double A1 = a1 / (1.0 + a1);
    const double A2 = a2 / (1.0 + a2);
    const double A3 = a3 / (1.0 + a3);
    const double A4 = a4 / (1.0 + a4);
    const double B1 = stage[0] / (1.0 + a1);
    const double B2 = stage[1] / (1.0 + a2);
    const double B3 = stage[2] / (1.0 + a3);
    const double B4 = stage[3] / (1.0 + a4);

    const double S = ((A2 * B1 + B2) * A3 + B3) * A4 + B4;
    double u = (x - k * S) / (1.0 + k * A1 * A2 * A3 * A4);
    std::array<double, 4> y{};
    y[0] = A1 * u + B1;
    y[1] = A2 * y[0] + B2;
    y[2] = A3 * y[1] + B3;
    y[3] = A4 * y[2] + B4;

    if (!isDraft (quality))
        refineLadderNewton (*this, x, k, g, LadderTopology::ota, u, y);

    // Explicit update: each stage sees the new output of the one before and its own solved output.
    double previous = u;
    for (size_t i = 0; i < 4; ++i)
    {
        const double e = g * std::tanh (previous - y[i]);
        const double output = stage[i] + e;
        stage[i] = output + e;
        tap[i] = output;
        previous = output;
    }

    const double y0 = x - k * tap[3];
    // y0 feeds the high-pass and notch mixes unfiltered, so it is guarded with the last stage.
    if (isNonFinite (tap[3]) || isNonFinite (y0))
        return silence();
    lastInput = y0;
    return { y0, tap[0], tap[1], tap[2], tap[3] };
}

LadderOutputs AnalogLadderState::processTransistor (double x, double k, double g) noexcept
{
    // Linearised stages: every tanh(z) replaced by its secant slope at last sample's z times z.
    const double m0 = tanhSlope (lastInput, inputTanh);
    const double m1 = tanhSlope (tap[0], tapTanh[0]);
    const double m2 = tanhSlope (tap[1], tapTanh[1]);
    const double m3 = tanhSlope (tap[2], tapTanh[2]);
    const double m4 = tanhSlope (tap[3]);
    const double D1 = 1.0 / (1.0 + m1 * g);
    const double D2 = 1.0 / (1.0 + m2 * g);
    const double D3 = 1.0 / (1.0 + m3 * g);
    const double D4 = 1.0 / (1.0 + m4 * g);
    const double F1 = g * m0 * D1;
    const double F2 = g * m1 * D2;
    const double F3 = g * m2 * D3;
    const double F4 = g * m3 * D4;

    const double S = ((D1 * stage[0] * F2 + D2 * stage[1]) * F3 + D3 * stage[2]) * F4 + D4 * stage[3];
    double u = (x - k * S) / (1.0 + k * F1 * F2 * F3 * F4);
    std::array<double, 4> y{};
    y[0] = F1 * u + D1 * stage[0];
    y[1] = F2 * y[0] + D2 * stage[1];
    y[2] = F3 * y[1] + D3 * stage[2];
    y[3] = F4 * y[2] + D4 * stage[3];

    if (!isDraft (quality))
        refineLadderNewton (*this, x, k, g, LadderTopology::transistor, u, y);

    double tanhPrevious = std::tanh (u);
    for (size_t i = 0; i < 4; ++i)
    {
        const double e = g * (tanhPrevious - std::tanh (y[i]));
        const double output = stage[i] + e;
        stage[i] = output + e;
        tap[i] = output;
        if (i < 3)
        {
            // Next sample's secant slopes need tanh of these outputs again.
            tanhPrevious = std::tanh (output);
            tapTanh[i].remember (output, tanhPrevious);
        }
    }

    const double y0 = x - k * tap[3];
    if (isNonFinite (tap[3]) || isNonFinite (y0))
        return silence();
    lastInput = y0;
    return { y0, tap[0], tap[1], tap[2], tap[3] };
}
