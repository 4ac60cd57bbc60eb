#include "svf_and_designs/SvfState.h"

#include "framework/FilterTypes.h"
#include "framework/Noise.h"
#include "framework/NonFinite.h"
#include "framework/Prewarp.h"
#include "framework/SolverSettings.h"

#include <cmath>

double SvfState::process (double x) noexcept
{
    const double fc = cutoff.step (smoothingCoefficient);
    const double res = resonance.step (smoothingCoefficient);
    const double g = prewarpedGain (fc, processingRate, prewarpCeiling);
    const double h = 1.2 - 1.35 * res;

    // The noise keeps a self-oscillating filter from resting on exact silence.
    const double r = (x - s2) * g + s1 + nextNoise (noiseSeed);

    // Linearised start: sinh replaced by its secant through the last band-pass value.
    const double slope = std::abs (lastAsinh) < 1.0e-8 ? 1.0 : lastSinh / lastAsinh;
    double w = r / ((h - 1.0 + slope) * 2.0 * g + g * g + 1.0);
    if (w > 30.0)
        w = 30.0;
    else if (w < -30.0)
        w = -30.0;

    // Solving for C = sinh(a) instead of a keeps Newton's step tame where sinh is steep;
    // F(C) = B asinh(C) + 2 g C - r rises monotonically for every h above -1.
    const double b = 2.0 * g * h + (1.0 - g) * (1.0 - g);
    double c = std::sinh (w);

    // Draft takes C = sinh(w) as it is while that nearly solves F: the band-pass value then comes
    // out as w - F, so F is its error. On steep edges and at high cutoffs the slope a sample old
    // misses, and fed back the error grows without bound, so past 1 % of w Normal's Newton steps
    // take over. From this start they converge: C has the sign of r, and on that half-line F bends
    // one way only, so after the first step Newton closes in on the root from one side.
    int newtonSteps = iterations;
    if (newtonSteps <= 0 && std::abs (b * w + 2.0 * g * c - r) > 0.01 * std::abs (w))
        newtonSteps = svfSettings (static_cast<int32_t> (SolverQuality::normal)).maxIterations;
    for (int i = 0; i < newtonSteps; ++i)
    {
        const double f = b * std::asinh (c) + 2.0 * g * c - r;
        const double fPrime = b / std::sqrt (c * c + 1.0) + 2.0 * g;
        const double step = f / fPrime;
        c -= step;
        if (std::abs (step) < svfNewtonTolerance)
            break;
    }
    if (isNonFinite (c))
        c = 0.0;

    const double a = std::asinh (c);
    lastAsinh = a;
    lastSinh = c;

    const double hp = x - (2.0 * (h - 1.0) * a + 2.0 * c) - (g * a + s2);
    const double bp = g * hp + s1;
    s1 = bp + g * hp;
    const double lp = g * bp + s2;
    s2 = lp + g * bp;

    double y;
    switch (static_cast<SvfMode> (svfMode))
    {
        case SvfMode::lowPass:
            y = lp;
            break;
        case SvfMode::bandPass:
            y = bp;
            break;
        case SvfMode::highPass:
            y = hp;
            break;
        case SvfMode::notch:
        default:
            y = lp + hp;
            break;
    }

    return silencedIfNonFinite (*this, y);
}

void SvfState::reset() noexcept
{
    s1 = 0.0;
    s2 = 0.0;
    lastSinh = 0.0;
    lastAsinh = 0.0;
}

void SvfState::applyProcessingRate (double rate, double coefficient) noexcept
{
    restartAtRate (*this, rate, coefficient, cutoff, resonance);
}
