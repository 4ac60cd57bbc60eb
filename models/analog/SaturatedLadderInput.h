#pragma once

#include "analog/TanhAdaa.h"
#include "framework/KnownValue.h"
#include "framework/SolverSettings.h"

#include <cmath>
#include <cstdint>

// The solved input of a ladder with tanh at its input and nothing else nonlinear in the loop
// ("Classic", "Diode", "8-Pole"): the last stage's output is affine in the saturated input,
// y = A tanh(u) + S, so the loop u = x - k y is one scalar equation in u.
struct SaturatedLadderInput
{
    double u;     // the ladder input
    double tanhU; // tanh(u), what the first stage sees
};

// Starts from tanh replaced by its secant through the last sample's input, refines by Newton's
// method as far as the quality allows, and falls back on the linear solve if that fails.
// inputTanh remembers tanh where it was last evaluated.
inline SaturatedLadderInput solveSaturatedLadderInput (double x, double k, double A, double S, double lastInput,
                                                       int32_t quality, KnownValue& inputTanh) noexcept
{
    const double kA = k * A;
    const double start = (x - k * S) / (1.0 + kA * tanhSlope (lastInput, inputTanh));
    const double u = solveByNewton (start, scalarLoopSettings (quality), (x - k * S) / (1.0 + kA),
                                    [&] (double z) noexcept
                                    {
                                        const double t = std::tanh (z);
                                        inputTanh.remember (z, t);
                                        return Residual{ z + k * (A * t + S) - x, 1.0 + kA * (1.0 - t * t) };
                                    });

    // A last Newton step of exactly 0 leaves u where tanh was just evaluated.
    const double t = inputTanh.holds (u) ? inputTanh.value : std::tanh (u);
    inputTanh.remember (u, t);
    return { u, t };
}
