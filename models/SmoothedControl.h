#pragma once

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
