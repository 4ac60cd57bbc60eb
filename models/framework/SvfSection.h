#pragma once

// Two-integrator zero-delay-feedback state-variable section (Zavalishin's form).
// g is the prewarped gain, R the damping (2R multiplies the band-pass feedback).

struct SvfSectionOutputs
{
    double highPass;
    double bandPass;
    double lowPass;
};

// One sample of the section on integrator states held elsewhere: bandState is s1, lowState s2.
inline SvfSectionOutputs svfSectionStep (double x, double g, double damping, double& bandState,
                                         double& lowState) noexcept
{
    const double twoR = 2.0 * damping;
    const double hp = (x - (twoR + g) * bandState - lowState) / (1.0 + twoR * g + g * g);
    const double bp = g * hp + bandState;
    const double lp = g * bp + lowState;
    bandState = bp + g * hp;
    lowState = lp + g * bp;
    return { hp, bp, lp };
}

struct SvfSection
{
    double s1 = 0.0; // band-pass integrator
    double s2 = 0.0; // low-pass integrator

    using Outputs = SvfSectionOutputs;

    Outputs process (double x, double g, double damping) noexcept { return svfSectionStep (x, g, damping, s1, s2); }

    void reset() noexcept
    {
        s1 = 0.0;
        s2 = 0.0;
    }
};
