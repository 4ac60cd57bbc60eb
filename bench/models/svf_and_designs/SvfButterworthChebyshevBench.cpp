#include "framework/FilterTypes.h"
#include "framework/SmoothedControl.h"
#include "svf_and_designs/ButterworthState.h"
#include "svf_and_designs/ChebyshevState.h"
#include "svf_and_designs/SvfState.h"

#include "ModelCaseName.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>

// One sample per benchmark iteration, so the reported time is nanoseconds per sample.

namespace
{
// A full-scale programme-like input: a low tone, a mid tone and white noise, looped.
const std::array<double, 4096>& benchInput()
{
    static const auto table = []
    {
        std::array<double, 4096> t{};
        uint32_t seed = 12345u;
        for (size_t i = 0; i < t.size(); ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            const double noise = static_cast<double> (seed >> 8) / 16777216.0 - 0.5;
            const double phase = 2.0 * 3.141592653589793 * static_cast<double> (i) / 4096.0;
            t[i] = 0.5 * std::sin (3.0 * phase) + 0.3 * std::sin (37.0 * phase) + 0.4 * noise;
        }
        return t;
    }();
    return table;
}

template <typename Record>
void runPerSample (benchmark::State& state, Record& record)
{
    const auto& input = benchInput();
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (record.process (input[i]));
        i = (i + 1) & (input.size() - 1);
    }
    state.SetItemsProcessed (static_cast<int64_t> (state.iterations()));
}

SvfState makeSvf (double rate, double cutoffHz, double resonance, int32_t iterations)
{
    SvfState record;
    record.cutoff.target = cutoffHz;
    record.resonance.target = resonance;
    record.iterations = iterations;
    record.applyProcessingRate (rate, smoothingCoefficientFor (rate));
    return record;
}
} // namespace

// The SVF as "Auto" runs it at 48 kHz (4x), at each quality's iteration count; resonance 0.8 and
// full-scale input keep the sinh well away from linear, so Newton needs several steps.
static void svfPerSample (benchmark::State& state)
{
    auto record = makeSvf (192000.0, 2000.0, 0.8, static_cast<int32_t> (state.range (0)));
    runPerSample (state, record);
}
BENCHMARK (svfPerSample)->Name (modelName (FilterModel::svf))->ArgName ("iterations")->Arg (0)->Arg (4)->Arg (12);

// The SVF self-oscillating at full resonance under the same input.
static void svfSelfOscillatingPerSample (benchmark::State& state)
{
    auto record = makeSvf (192000.0, 2000.0, 1.0, static_cast<int32_t> (state.range (0)));
    runPerSample (state, record);
}
BENCHMARK (svfSelfOscillatingPerSample)
    ->Name (modelCaseName (FilterModel::svf, "self-oscillating"))
    ->ArgName ("iterations")
    ->Arg (0)
    ->Arg (4)
    ->Arg (12);

// Draft with no oversampling ("Off" at a 48 kHz host), by cutoff: the higher the cutoff's share of
// the rate, the more often the linear prediction misses and Newton steps are taken instead.
static void svfDraftAtHostRatePerSample (benchmark::State& state)
{
    auto record = makeSvf (48000.0, static_cast<double> (state.range (0)), 0.85, 0);
    runPerSample (state, record);
}
BENCHMARK (svfDraftAtHostRatePerSample)
    ->Name (modelCaseName (FilterModel::svf, "quality:Draft/oversampling:Off"))
    ->ArgName ("cutoff")
    ->Arg (1000)
    ->Arg (5000)
    ->Arg (12000);

// Butterworth at resonance 0 (c > 1, detuned sections) and 0.5 (c < 1, rotated poles).
static void butterworthPerSample (benchmark::State& state)
{
    ButterworthState record;
    record.cutoff.target = 2000.0;
    record.resonance.target = static_cast<double> (state.range (0)) / 100.0;
    record.svfMode = static_cast<int32_t> (SvfMode::lowPass);
    record.applyProcessingRate (48000.0, smoothingCoefficientFor (48000.0));
    runPerSample (state, record);
}
BENCHMARK (butterworthPerSample)->Name (modelName (FilterModel::butterworth))->ArgName ("resonance")->Arg (0)->Arg (50);

static void chebyshevPerSample (benchmark::State& state)
{
    ChebyshevState record;
    record.cutoff.target = 2000.0;
    record.rippleDb.target = 2.4;
    record.applyProcessingRate (48000.0, smoothingCoefficientFor (48000.0));
    runPerSample (state, record);
}
BENCHMARK (chebyshevPerSample)->Name (modelCaseName (FilterModel::chebyshev, "process"));
