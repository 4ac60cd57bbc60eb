#pragma once

// The cutoff the state-variable filters and the Butterworth and Chebyshev cascades tune to: at
// most 0.47 of the processing rate (so the prewarp stays finite) and at least 10 Hz.
inline double effectiveCutoff (double cutoffHz, double rate)
{
    return cutoffHz > 0.47 * rate ? 0.47 * rate : (cutoffHz < 10.0 ? 10.0 : cutoffHz);
}
