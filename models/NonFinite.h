#pragma once

#include <cmath>

// True for NaN and +-inf: the signal that a record must drop its memory and output silence.
inline bool isNonFinite (double value) noexcept
{
    return !std::isfinite (value);
}
