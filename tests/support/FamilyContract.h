#pragma once

// The promises every non-analog family keeps whatever it does to the sound, as rows of cases that
// each family fills in (tests/models/FamilyContractFamilies.h) and one typed test per promise runs
// (tests/models/FamilyContractsTest.cpp):
//
//   - a non-finite input sample comes out as 0, leaves the memory as a reset leaves it, keeps the
//     controls and designs, and the record then runs sample for sample as a freshly prepared one;
//   - huge input levels, and full feedback where the family has it, keep the output finite and
//     within a bound that follows from the family's gain;
//   - controls swept at audio rate (targets moved every sample, or the smoothing switched off so
//     the smoothed value jumps) keep the output finite and bounded;
//   - a factor change sets the rate and the smoothing, resets the memory, snaps every control to
//     its target and redesigns where the family designs, without allocating.
//
// A new family adds one traits struct with its rows; the promises stay written once.

#include "RecoveryChecks.h"
#include "StressRuns.h"
#include "framework/ModelCatalogue.h"
#include "framework/SmoothedControl.h"
#include "modulated/PhaseDifferenceNetwork.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace contract
{
// A non-finite input: the record runs warmUpSamples of sin(warmUpStep n) to fill its memory, takes
// the bad sample, then runs compareSamples of sin(compareStep n) beside a freshly made record.
template <typename Record>
struct RecoveryRow
{
    std::string label;
    std::function<Record()> make;
    int warmUpSamples;
    double warmUpStep;
    int compareSamples;
    double compareStep;
};

// A hostile run: drive feeds the record its input (and moves its controls) and reports the peak.
template <typename Record>
struct StressRow
{
    std::string label;
    std::function<Record()> make;
    std::function<StressRun (Record&)> drive;
    double ceiling;     // the peak stays at or below this
    double floor = 0.0; // and, where above 0, beyond this: the input got through
};

// A factor change: make returns a record that has run and whose targets have moved since its last
// snap; expectAfter checks what the family designs, given the record before and after the change.
template <typename Record>
struct FactorChangeRow
{
    std::string label;
    std::function<Record()> make;
    double newRate;
    std::function<void (const Record& before, const Record& after)> expectAfter;
};

// "name: a b c" from the parts, for row labels.
template <typename... Parts>
std::string label (FilterModel model, const Parts&... parts)
{
    std::ostringstream text;
    text << modelName (model) << ":";
    ((text << " " << parts), ...);
    return text.str();
}

// Flattens controls (target and current), arrays, design values and flags into one list, so that
// "kept" compares everything a guard must leave alone in one expectation.
class Collected
{
public:
    void add (double value) { values.push_back (value); }
    void add (bool flag) { values.push_back (flag ? 1.0 : 0.0); }
    void add (const SmoothedControl& control)
    {
        values.push_back (control.target);
        values.push_back (control.current);
    }
    template <size_t size>
    void add (const std::array<double, size>& array)
    {
        values.insert (values.end(), array.begin(), array.end());
    }
    void add (const PhaseDifferenceNetwork& network)
    {
        add (network.coefficientsA);
        add (network.coefficientsB);
    }
    void add (const BandLimiter& limiter)
    {
        add (limiter.upperCoefficient);
        add (limiter.lowerCoefficient);
    }

    std::vector<double> values;
};

template <typename... Parts>
std::vector<double> collect (const Parts&... parts)
{
    Collected collected;
    (collected.add (parts), ...);
    return collected.values;
}

// Whether every named part of a memory is as a reset leaves it; names the first that is not.
inline ::testing::AssertionResult asReset (std::initializer_list<std::pair<const char*, bool>> parts)
{
    for (const auto& [name, ok] : parts)
        if (!ok)
            return ::testing::AssertionFailure() << name << " is not as a reset leaves it";
    return ::testing::AssertionSuccess();
}

template <typename Values>
bool zero (const Values& values)
{
    for (const double v : values)
        if (v != 0.0)
            return false;
    return true;
}

inline bool zero (const PhaseDifferenceNetwork& network)
{
    return zero (network.statesA) && zero (network.statesB);
}

inline bool zero (const BandLimiter& limiter)
{
    return limiter.upperState == 0.0 && limiter.lowerState == 0.0;
}

// Sum of |h| over an impulse response: a linear record's peak output never exceeds the input's
// peak times this.
template <typename Record>
double impulseResponseL1 (Record record, size_t length)
{
    double sum = 0.0;
    for (size_t i = 0; i < length; ++i)
        sum += std::abs (record.process (i == 0 ? 1.0 : 0.0));
    return sum;
}
} // namespace contract
