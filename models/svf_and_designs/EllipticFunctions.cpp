#include "svf_and_designs/EllipticFunctions.h"

#include "framework/MathConstants.h"

#include <array>
#include <cmath>

namespace
{
constexpr int maxLandenSteps = 32;

// Descending Landen moduli k1 .. kN; the step that falls below 1e-18 is kept.
int landenSequence (double k, std::array<double, maxLandenSteps>& moduli) noexcept
{
    int count = 0;
    while (count < maxLandenSteps)
    {
        const double next = k / (1.0 + complementaryModulus (k));
        k = next * next;
        moduli[static_cast<size_t> (count++)] = k;
        if (k < 1.0e-18)
            break;
    }
    return count;
}
} // namespace

double ellipticK (double k) noexcept
{
    std::array<double, maxLandenSteps> moduli;
    const int count = landenSequence (k, moduli);
    double quarterPeriod = halfPi;
    for (int n = 0; n < count; ++n)
        quarterPeriod *= 1.0 + moduli[static_cast<size_t> (n)];
    return quarterPeriod;
}

double jacobiSn (double u, double k) noexcept
{
    std::array<double, maxLandenSteps> moduli;
    const int count = landenSequence (k, moduli);

    // At the deepest modulus sn is a sine; the ascending steps carry it back to k.
    double w = std::sin (u * halfPi);
    for (int n = count - 1; n >= 0; --n)
    {
        const double kn = moduli[static_cast<size_t> (n)];
        w = (1.0 + kn) * w / (1.0 + kn * w * w);
    }
    return w;
}

SnCnDn jacobiSnCnDn (double u, double k) noexcept
{
    const double v = u / ellipticK (k);
    const double sn = jacobiSn (v, k);
    // Magnitude from sn, sign from the quarter-period cosine.
    const double cn = std::copysign (std::sqrt (std::fmax (1.0 - sn * sn, 0.0)), std::cos (v * halfPi));
    const double dn = std::sqrt (std::fmax (1.0 - k * k * sn * sn, 0.0));
    return { sn, cn, dn };
}

double inverseJacobiSn (double a, double k) noexcept
{
    // For 0 <= u <= K, sqrt(k') sn/cn = a is the same as sn(u) = y.
    const double t = a / std::sqrt (complementaryModulus (k));
    const double y = t / std::sqrt (t * t + 1.0);

    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 80; ++i)
    {
        const double mid = (hi + lo) * 0.5;
        if (y > jacobiSn (mid, k))
            lo = mid;
        else
            hi = mid;
    }
    return ellipticK (k) * 0.5 * (hi + lo);
}
