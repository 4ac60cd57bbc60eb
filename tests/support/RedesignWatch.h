#pragma once

// What a record that redesigns only past a threshold does while its design control glides.

#include "framework/SmoothedControl.h"

#include <cmath>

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
