#pragma once

// What a record that redesigns only past a threshold does while its design control glides.

#include "AllocationCounter.h"
#include "framework/SmoothedControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

struct RedesignRun
{
    int designs = 0;
    bool onlyPastThreshold = true;     // every redesign moved the design by more than the threshold
    bool alwaysWithinThreshold = true; // after every sample the control was within it of the design
};

// Runs numSamples of a sine through record, watching designed (the value its current design was
// made for) against the smoothed control.
template <typename Record>
RedesignRun watchRedesigns (Record& record, const SmoothedControl& control, const double& designed, double threshold,
                            int numSamples)
{
    RedesignRun run;
    for (int i = 0; i < numSamples; ++i)
    {
        const double before = designed;
        record.process (std::sin (0.05 * i));
        if (designed != before)
        {
            ++run.designs;
            run.onlyPastThreshold = run.onlyPastThreshold && std::abs (designed - before) > threshold;
        }
        run.alwaysWithinThreshold = run.alwaysWithinThreshold && std::abs (control.current - designed) <= threshold;
    }
    return run;
}

// A glide of a record's design control, and the number of designs it must take where that is
// known exactly.
struct RedesignGlide
{
    double from;
    double to;
    std::optional<int> designs;
};

// One second at 48 kHz of record (made at glide.from) gliding to glide.to: it allocates nothing,
// redesigns only past the threshold, never lags its design by more than it, and takes between
// span / (threshold + one smoothing step) and span / threshold designs.
template <typename Record>
void expectRedesignsFollowTheGlide (Record state, SmoothedControl Record::*control, double Record::*designed,
                                    double threshold, const RedesignGlide& glide)
{
    constexpr double rate = 48000.0;
    const auto label = ::testing::Message() << glide.from << " -> " << glide.to;
    (state.*control).target = glide.to;
    const auto allocationsBefore = allocation::count();
    const auto run = watchRedesigns (state, state.*control, state.*designed, threshold, static_cast<int> (rate));
    EXPECT_EQ (allocation::count(), allocationsBefore) << label;
    EXPECT_TRUE (run.onlyPastThreshold) << label;
    EXPECT_TRUE (run.alwaysWithinThreshold) << label;
    if (glide.designs.has_value())
    {
        EXPECT_EQ (run.designs, *glide.designs) << label;
    }
    const double span = std::abs (glide.to - glide.from);
    EXPECT_LE (run.designs, static_cast<int> (span / threshold)) << label;
    EXPECT_GE (run.designs, static_cast<int> (span / (threshold + smoothingCoefficientFor (rate) * span)) - 1) << label;
}
