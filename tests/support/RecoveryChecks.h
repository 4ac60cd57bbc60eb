#pragma once

// Checks on a record after its non-finite guard or a factor change: its memory exactly zero,
// and from there the same output as a freshly prepared record.

#include "framework/SvfSection.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>

// Whether every value is exactly 0; names the first that is not.
template <typename Values>
::testing::AssertionResult allZero (const Values& values)
{
    size_t index = 0;
    for (const double v : values)
    {
        if (v != 0.0)
            return ::testing::AssertionFailure() << "value " << index << " is " << v;
        ++index;
    }
    return ::testing::AssertionSuccess();
}

// Whether both integrators of every section are exactly 0; names the first section that is not.
template <size_t numSections>
::testing::AssertionResult sectionsAreZero (const std::array<SvfSection, numSections>& sections)
{
    for (size_t i = 0; i < numSections; ++i)
        if (sections[i].s1 != 0.0 || sections[i].s2 != 0.0)
            return ::testing::AssertionFailure()
                   << "section " << i << " holds " << sections[i].s1 << ", " << sections[i].s2;
    return ::testing::AssertionSuccess();
}

// The first of count samples of sin(step n) on which the two records' outputs differ, or -1
// when they agree on every one.
template <typename Record>
int firstDifferingSample (Record& a, Record& b, int count, double step)
{
    for (int i = 0; i < count; ++i)
    {
        const double x = std::sin (step * i);
        if (a.process (x) != b.process (x))
            return i;
    }
    return -1;
}
