#pragma once

// Coefficients of the diode ladder's four coupled one-poles that depend on the one-pole gain G
// alone. Solving the stages from the fourth upward makes each output affine in the one above:
// y4 = h y3 + f, y3 = r3 y2 + l, y2 = r2 y1 + t, y1 = U T + V, and so y4 = A T + W; f, l, t, V
// and W carry the states and are formed per sample.
struct DiodeNetwork
{
    double h = 0.0;             // G / 2, the weight of a half-sum input
    double stage3Divisor = 1.0; // 1 - h^2
    double r3 = 0.0;            // h / (1 - h^2)
    double m = 0.0;             // h r3
    double stage2Divisor = 1.0; // 1 - m
    double r2 = 0.0;            // h / (1 - m)
    double stage1Divisor = 1.0; // 1 - 2 h r2
    double U = 0.0;             // 2 h / (1 - 2 h r2)
    double A = 0.0;             // m r2 U, the gain from T to y4
};

inline DiodeNetwork designDiodeNetwork (double G) noexcept
{
    DiodeNetwork n;
    n.h = G / 2.0;
    n.stage3Divisor = 1.0 - n.h * n.h;
    n.r3 = n.h / n.stage3Divisor;
    n.m = n.h * n.r3;
    n.stage2Divisor = 1.0 - n.m;
    n.r2 = n.h / n.stage2Divisor;
    n.stage1Divisor = 1.0 - 2.0 * n.h * n.r2;
    n.U = 2.0 * n.h / n.stage1Divisor;
    n.A = n.m * n.r2 * n.U;
    return n;
}
