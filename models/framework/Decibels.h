#pragma once

#include <cmath>

// Linear gain of a level in dB; -100 dB and below is silence. Float or double, computed in
// the type given.
template <typename Value>
Value gainFromDecibels (Value db) noexcept
{
    return db > Value (-100) ? std::pow (Value (10), db * Value (0.05)) : Value (0);
}

// Ripple factor eps = sqrt(10^(db / 10) - 1) of a pass-band ripple or stop-band attenuation in
// dB: the |H|^2 = 1 / (1 + eps^2) of the filter designs.
inline double rippleFactorFromDecibels (double db) noexcept
{
    return std::sqrt (std::pow (10.0, db / 10.0) - 1.0);
}
