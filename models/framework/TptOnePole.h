#pragma once

// Zero-delay-feedback (topology-preserving transform) one-pole with coefficient G = g / (1 + g).
struct TptOnePole
{
    double state = 0.0;

    // Returns the low-pass output; the high-pass is x - lp and the all-pass 2 lp - x.
    double processLowPass (double x, double coefficient) noexcept
    {
        const double v = (x - state) * coefficient;
        const double lp = v + state;
        state = lp + v;
        return lp;
    }

    void reset() noexcept { state = 0.0; }
};
