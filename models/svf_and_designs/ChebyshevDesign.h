#pragma once

// Eighth-order Chebyshev type I low-pass prototype as four two-pole sections: pole radius m
// and damping R = sigma / m of each conjugate pair -sinh(a) sin(theta) +- i cosh(a) cos(theta),
// theta = (2j + 1) pi / 16, a = asinh(1 / eps) / 8, eps = sqrt(10^(Rp / 10) - 1).

#include "framework/Decibels.h"

#include <array>
#include <cmath>

struct ChebyshevPrototype
{
    double inputScale = 1.0;            // 1 / sqrt(1 + eps^2): ripple peaks at 0 dB, DC at -Rp
    std::array<double, 4> poleRadius{}; // scales the cascade's single prewarped gain
    std::array<double, 4> damping{};    // R of each section, 2R multiplying the band-pass feedback
};

// A ripple of 0 dB or less has eps = 0 (or no real eps) and an infinite pole spread, so the
// design would be NaN for good; 0.05 dB is the smallest ripple the controls ever ask for.
constexpr double minimumChebyshevRippleDb = 0.05;

inline ChebyshevPrototype designChebyshevPrototype (double rippleDb) noexcept
{
    // Written so that a NaN ripple also lands on the floor.
    const double rp = rippleDb > minimumChebyshevRippleDb ? rippleDb : minimumChebyshevRippleDb;
    const double eps = rippleFactorFromDecibels (rp);
    // e^a = (1/eps + sqrt(1/eps^2 + 1))^(1/8) with a = asinh(1/eps) / 8: three square roots give
    // sinh(a) and cosh(a) at a fraction of the cost of the hyperbolic functions.
    const double inverseEps = 1.0 / eps;
    const double expSpread = std::sqrt (std::sqrt (std::sqrt (inverseEps + std::sqrt (inverseEps * inverseEps + 1.0))));
    const double sh = 0.5 * (expSpread - 1.0 / expSpread);
    const double ch = 0.5 * (expSpread + 1.0 / expSpread);

    // sin and cos of pi/16, 3pi/16, 5pi/16, 7pi/16.
    static constexpr double sinTheta[4] = { 0.19509032201612825, 0.5555702330196022, 0.8314696123025452,
                                            0.9807852804032304 };
    static constexpr double cosTheta[4] = { 0.9807852804032304, 0.8314696123025452, 0.5555702330196023,
                                            0.19509032201612833 };

    ChebyshevPrototype prototype;
    prototype.inputScale = 1.0 / std::sqrt (1.0 + eps * eps);
    for (size_t j = 0; j < 4; ++j)
    {
        const double sigma = sinTheta[j] * sh;
        const double omega = cosTheta[j] * ch;
        const double m = std::sqrt (omega * omega + sigma * sigma);
        prototype.poleRadius[j] = m;
        prototype.damping[j] = sigma / m;
    }
    return prototype;
}
