#pragma once

// Complete elliptic integral of the first kind and Jacobi elliptic functions for real
// arguments, by the descending Landen transformation (Abramowitz & Stegun 16.12, 17.5).
// All take the modulus k (not the parameter m = k^2) with 0 <= k < 1, keep no state and
// allocate nothing.

#include <cmath>

struct SnCnDn
{
    double sn;
    double cn;
    double dn;
};

// k' = sqrt(1 - k^2), formed from (1 - k)(1 + k) to keep its precision as k nears 1.
inline double complementaryModulus (double k) noexcept
{
    return std::sqrt ((1.0 - k) * (1.0 + k));
}

// K(k), the quarter period.
double ellipticK (double k) noexcept;

// sn(u K(k), k): u is in units of the quarter period, so sn(1) = 1.
double jacobiSn (double u, double k) noexcept;

// sn, cn and dn of u in plain units (u = K(k) is the quarter period).
SnCnDn jacobiSnCnDn (double u, double k) noexcept;

// The u in plain units, 0 <= u <= K(k), with sqrt(k') sn(u, k) / cn(u, k) = a, for a >= 0;
// found by 80 bisection steps on the normalised argument.
double inverseJacobiSn (double a, double k) noexcept;
