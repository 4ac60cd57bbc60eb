#pragma once

// Two-integrator zero-delay-feedback state-variable section (Zavalishin's form).
// g is the prewarped gain, R the damping (2R multiplies the band-pass feedback).
struct SvfSection
{
    double s1 = 0.0; // band-pass integrator
    double s2 = 0.0; // low-pass integrator

    struct Outputs
    {
        double highPass;
        double bandPass;
        double lowPass;
    };

    Outputs process (double x, double g, double damping) noexcept
    {
        const double twoR = 2.0 * damping;
        const double hp = (x - (twoR + g) * s1 - s2) / (1.0 + twoR * g + g * g);
        const double bp = g * hp + s1;
        const double lp = g * bp + s2;
        s1 = bp + g * hp;
        s2 = lp + g * bp;
        return { hp, bp, lp };
    }

    void reset() noexcept
    {
        s1 = 0.0;
        s2 = 0.0;
    }
};
