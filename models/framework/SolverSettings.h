#pragma once

#include "framework/FilterTypes.h"
#include "framework/NonFinite.h"

#include <cmath>
#include <cstdint>

// Newton budgets of the nonlinear solves by solver quality, the analog cores' and the SVF's side
// by side, so what a quality costs is read in one place; any value but draft and normal counts
// as ultra.
struct NewtonSettings
{
    int maxIterations;
    double tolerance;
};

inline bool isDraft (int32_t quality) noexcept
{
    return quality == static_cast<int32_t> (SolverQuality::draft);
}
inline bool isNormal (int32_t quality) noexcept
{
    return quality == static_cast<int32_t> (SolverQuality::normal);
}

// The budget for a quality out of the three given.
inline NewtonSettings settingsForQuality (int32_t quality, NewtonSettings draft, NewtonSettings normal,
                                          NewtonSettings ultra) noexcept
{
    if (isDraft (quality))
        return draft;
    if (isNormal (quality))
        return normal;
    return ultra;
}

// Scalar loop solves of the Classic, diode, Sallen-Key and eight-pole cores: draft keeps the
// linearised value.
inline NewtonSettings scalarLoopSettings (int32_t quality) noexcept
{
    return settingsForQuality (quality, { 0, 1.0e-8 }, { 4, 1.0e-8 }, { 16, 1.0e-12 });
}

// The anti-aliased Classic path starts from the last sample's input, not from a linearised
// solve, so even draft takes one Newton step.
inline NewtonSettings antiAliasedLoopSettings (int32_t quality) noexcept
{
    return settingsForQuality (quality, { 1, 1.0e-8 }, { 4, 1.0e-8 }, { 16, 1.0e-12 });
}

// Four-stage refinement of the OTA and transistor ladders; tolerance on the largest correction.
inline NewtonSettings ladderRefinementSettings (int32_t quality) noexcept
{
    return settingsForQuality (quality, { 0, 1.0e-7 }, { 2, 1.0e-7 }, { 8, 1.0e-11 });
}

// The SVF's solve for sinh of its band-pass value. The processor hands the record the step count;
// draft takes the linearised start as it is, and the record falls back on the normal budget
// where that start misses.
inline constexpr double svfNewtonTolerance = 1.0e-10;

inline NewtonSettings svfSettings (int32_t quality) noexcept
{
    return settingsForQuality (quality, { 0, svfNewtonTolerance }, { 4, svfNewtonTolerance },
                               { 12, svfNewtonTolerance });
}

// A scalar equation's residual and its derivative at a point.
struct Residual
{
    double value;
    double slope;
};

// Newton's method from start: at most settings.maxIterations steps, ending after the first
// step shorter than settings.tolerance (a NaN step never ends it early). Where the steps end
// on NaN or infinity, fallback, a solve that cannot fail, stands instead; with no steps allowed
// start stands as it is.
template <typename ResidualAt>
double solveByNewton (double start, NewtonSettings settings, double fallback, ResidualAt&& residualAt) noexcept
{
    if (settings.maxIterations <= 0)
        return start;
    double u = start;
    for (int iteration = 0; iteration < settings.maxIterations; ++iteration)
    {
        const Residual r = residualAt (u);
        const double step = r.value / r.slope;
        u = u - step;
        if (std::abs (step) < settings.tolerance)
            break;
    }
    return isNonFinite (u) ? fallback : u;
}
