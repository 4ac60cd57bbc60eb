#pragma once

// Where a response has its deepest notch or highest peak between two frequencies.

#include <cmath>

// Golden-section search for the minimum (or maximum) of a unimodal function on [lo, hi], to a
// relative width of 1e-7.
template <typename Function>
double locateExtremum (Function&& function, double lo, double hi, bool maximum)
{
    const double ratio = 0.5 * (std::sqrt (5.0) - 1.0);
    const auto cost = [&] (double f) { return maximum ? -function (f) : function (f); };
    double a = lo, b = hi;
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    double fc = cost (c), fd = cost (d);
    while (b - a > 1.0e-7 * b)
    {
        if (fc < fd)
        {
            b = d;
            d = c;
            fd = fc;
            c = b - ratio * (b - a);
            fc = cost (c);
        }
        else
        {
            a = c;
            c = d;
            fc = fd;
            d = a + ratio * (b - a);
            fd = cost (d);
        }
    }
    return 0.5 * (a + b);
}
