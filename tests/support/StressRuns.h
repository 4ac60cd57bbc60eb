#pragma once

// Records driven by hostile input: what the peak output was and whether it stayed finite.

#include "framework/MathConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

struct StressRun
{
    double peak = 0.0;
    int firstNonFinite = -1; // first sample with a NaN or infinite output, -1 for none
};

// Uniform white noise in [-1, 1) from a 32-bit xorshift (13, 17, 5), the same on every platform.
struct XorshiftNoise
{
    uint32_t seed;

    double next() noexcept
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return static_cast<double> (seed) / 4294967296.0 * 2.0 - 1.0;
    }
};

// Runs numSamples of input (a function of the sample index) through record; beforeSample(i)
// may change its controls first.
template <typename Record, typename Input, typename BeforeSample>
StressRun runStress (Record& record, int numSamples, Input&& input, BeforeSample&& beforeSample)
{
    StressRun run;
    for (int i = 0; i < numSamples; ++i)
    {
        beforeSample (i);
        const double y = record.process (input (i));
        if (run.firstNonFinite < 0 && !std::isfinite (y))
            run.firstNonFinite = i;
        run.peak = std::max (run.peak, std::abs (y));
    }
    return run;
}

// One second of white noise of the given amplitude through a swept record; with jumpCutoff its
// cutoff target jumps between 20 Hz and 20 kHz every 24 samples.
template <typename Record>
StressRun runNoiseStress (Record& record, double rate, double amplitude, bool jumpCutoff, uint32_t seed)
{
    XorshiftNoise noise{ seed };
    return runStress (
        record, static_cast<int> (rate), [&] (int) { return amplitude * noise.next(); },
        [&] (int i)
        {
            if (jumpCutoff)
                record.cutoff.target = (i / 24) % 2 == 0 ? 20.0 : 20000.0;
        });
}

// numSamples of +-amplitude with random signs (a linear congruential generator): for a linear
// filter the input that comes nearest the bound amplitude x sum|h|.
template <typename Record>
StressRun runRandomSigns (Record& record, double amplitude, int numSamples)
{
    uint32_t seed = 12345;
    return runStress (
        record, numSamples,
        [&] (int)
        {
            seed = seed * 1664525u + 1013904223u;
            return (seed & 0x8000u) != 0 ? amplitude : -amplitude;
        },
        [] (int) {});
}

// One second of a 440 Hz sine through a low-pass whose cutoff target sweeps 20 Hz .. 20 kHz at
// 80 Hz; over the second half the smoothed cutoff itself jumps between the two every sample.
template <typename Record>
StressRun runAudioRateCutoffSweep (Record& record, double rate)
{
    const auto n = static_cast<int> (rate);
    return runStress (
        record, n, [&] (int i) { return std::sin (twoPi * 440.0 * i / rate); },
        [&] (int i)
        {
            record.cutoff.target = 632.0 * std::pow (31.6, std::sin (twoPi * 80.0 * i / rate));
            if (i > n / 2)
                record.cutoff.current = (i % 2 == 0) ? 20.0 : 20000.0;
        });
}
