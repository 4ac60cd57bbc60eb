#pragma once

#include "FilterTypes.h"

#include <cstdint>

// Newton budgets of the analog cores by solver quality; any value but draft and normal counts as ultra.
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

// Scalar loop solves of the Classic, diode, Sallen-Key and eight-pole cores: draft keeps the
// linearised value.
inline NewtonSettings scalarLoopSettings (int32_t quality) noexcept
{
    if (isDraft (quality))
        return { 0, 1.0e-8 };
    if (isNormal (quality))
        return { 4, 1.0e-8 };
    return { 16, 1.0e-12 };
}

// The anti-aliased Classic path starts from the last sample's input, not from a linearised
// solve, so even draft takes one Newton step.
inline NewtonSettings antiAliasedLoopSettings (int32_t quality) noexcept
{
    if (isDraft (quality))
        return { 1, 1.0e-8 };
    if (isNormal (quality))
        return { 4, 1.0e-8 };
    return { 16, 1.0e-12 };
}

// Four-stage refinement of the OTA and transistor ladders; tolerance on the largest correction.
inline NewtonSettings ladderRefinementSettings (int32_t quality) noexcept
{
    if (isDraft (quality))
        return { 0, 1.0e-7 };
    if (isNormal (quality))
        return { 2, 1.0e-7 };
    return { 8, 1.0e-11 };
}
