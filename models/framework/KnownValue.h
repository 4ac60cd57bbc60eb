#pragma once

#include <limits>

// A transcendental value remembered at the point where it was last evaluated. The ladder cores
// evaluate tanh, asinh or ln cosh at a value that the next sample evaluates again (its solved
// input, its taps); reusing the stored result gives the very same bits without the call.
struct KnownValue
{
    double point = std::numeric_limits<double>::quiet_NaN(); // NaN matches nothing
    double value = 0.0;

    bool holds (double z) const noexcept { return z == point; }

    void remember (double z, double v) noexcept
    {
        point = z;
        value = v;
    }
};
