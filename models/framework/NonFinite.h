#pragma once

#include <cmath>

// True for NaN and +-inf: the signal that a record must drop its memory and output silence.
inline bool isNonFinite (double value) noexcept
{
    return !std::isfinite (value);
}

// The records' guard on their output: a non-finite value resets the record, zeroing its memory,
// and comes out as silence.
template <typename Record>
double silencedIfNonFinite (Record& record, double y) noexcept
{
    if (isNonFinite (y))
    {
        record.reset();
        return 0.0;
    }
    return y;
}
