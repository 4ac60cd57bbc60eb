#pragma once

#include "framework/KnownValue.h"

#include <cmath>

// Secant slope and first-order antiderivative anti-aliasing of tanh, shared by the ladder cores.

// tanh(x) / x, the slope of the line from the origin to tanh at x; 1 near the origin.
inline double tanhSlope (double x) noexcept
{
    if (std::abs (x) < 1.0e-8)
        return 1.0;
    return std::tanh (x) / x;
}

// The same slope, reusing tanh(x) when it is already known.
inline double tanhSlope (double x, const KnownValue& knownTanh) noexcept
{
    if (std::abs (x) < 1.0e-8)
        return 1.0;
    return (knownTanh.holds (x) ? knownTanh.value : std::tanh (x)) / x;
}

// ln cosh z, the antiderivative of tanh, in a form that cannot overflow for large |z|.
inline double lnCosh (double z) noexcept
{
    const double magnitude = std::abs (z);
    return std::log1p (std::exp (-2.0 * magnitude)) + magnitude - 0.6931471805599453;
}

struct TanhAdaa
{
    double value;      // mean of tanh over [b, a]
    double derivative; // its derivative by a
};

// Mean of tanh between b and a and its derivative by a. Close points take tanh of the midpoint,
// where the difference quotient would cancel. lnCoshOf(z) supplies ln cosh z, so that a caller
// can reuse a value it already knows.
template <typename LnCoshOf>
inline TanhAdaa tanhAdaa1Using (double a, double b, LnCoshOf&& lnCoshOf) noexcept
{
    const double d = a - b;
    if (std::abs (d) < 1.0e-4)
    {
        const double t = std::tanh ((a + b) * 0.5);
        return { t, (1.0 - t * t) * 0.5 };
    }
    const double value = (lnCoshOf (a) - lnCoshOf (b)) / d;
    return { value, (std::tanh (a) - value) / d };
}

// The value alone: the same bits as tanhAdaa1Using(...).value without the tanh for the derivative.
template <typename LnCoshOf>
inline double tanhAdaa1ValueUsing (double a, double b, LnCoshOf&& lnCoshOf) noexcept
{
    const double d = a - b;
    if (std::abs (d) < 1.0e-4)
        return std::tanh ((a + b) * 0.5);
    return (lnCoshOf (a) - lnCoshOf (b)) / d;
}

inline TanhAdaa tanhAdaa1 (double a, double b) noexcept
{
    return tanhAdaa1Using (a, b, lnCosh);
}
