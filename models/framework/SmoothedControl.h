#pragma once

#include <cmath>

// A control that glides toward its target with a one-pole step per sample. The processor
// writes only the target; the record steps the current value before using it.
struct SmoothedControl
{
    double target = 0.0;
    double current = 0.0;

    constexpr SmoothedControl() = default;
    constexpr explicit SmoothedControl (double initial) noexcept
        : target (initial)
        , current (initial)
    {
    }

    double step (double coefficient) noexcept
    {
        current = (target - current) * coefficient + current;
        return current;
    }

    void snap() noexcept { current = target; }
};

// Per-sample coefficient of the 5 ms smoothing at a processing rate in Hz: a control steps
// 1 - 1/e of the way to its target in 5 ms.
inline double smoothingCoefficientFor (double rateHz) noexcept
{
    return 1.0 - std::exp (-1.0 / (0.005 * rateHz));
}
