#pragma once

// Zero-delay-feedback (topology-preserving transform) one-pole with coefficient G = g / (1 + g).
// The step is also offered on a state held elsewhere, for the all-pass chains and band limiters
// that keep their integrator states as plain doubles.

// One sample on state; returns the low-pass output (the high-pass is x - lp).
inline double tptLowPassStep (double x, double coefficient, double& state) noexcept
{
    const double v = (x - state) * coefficient;
    const double lp = v + state;
    state = lp + v;
    return lp;
}

// One sample on state; returns the first-order all-pass output 2 lp - x.
inline double tptAllPassStep (double x, double coefficient, double& state) noexcept
{
    return 2.0 * tptLowPassStep (x, coefficient, state) - x;
}

struct TptOnePole
{
    double state = 0.0;

    // Returns the low-pass output; the high-pass is x - lp and the all-pass 2 lp - x.
    double processLowPass (double x, double coefficient) noexcept { return tptLowPassStep (x, coefficient, state); }

    void reset() noexcept { state = 0.0; }
};
