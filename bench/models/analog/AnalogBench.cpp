// Cost per sample of the analog cores at 192 kHz (4x oversampled 48 kHz) on a bright two-note
// tone with resonance at 0.9 of each model's ceiling, drive +12 dB and bass compensation on,
// beside the cost of the transcendental calls that bound them.

#include "analog/AnalogLadderState.h"
#include "framework/MathConstants.h"
#include "framework/ModelCatalogue.h"
#include "framework/SmoothedControl.h"

#include "ModelCaseName.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double rate = 192000.0;
// Samples per timed iteration; the per-sample and per-call counters divide elapsed time by this
// count.
constexpr size_t samplesPerIteration = 1024;

const std::vector<double>& toneAt192k()
{
    // Built once on the first call: one second (192000 samples) of 110 Hz and 165 Hz tones, each
    // with 12 harmonics at 1/h amplitude and the 165 Hz set at half level.
    static const std::vector<double> tone = []
    {
        std::vector<double> s (192000);
        for (size_t i = 0; i < s.size(); ++i)
        {
            const double t = static_cast<double> (i) / rate;
            double v = 0.0;
            for (int h = 1; h <= 12; ++h)
                v += std::sin (twoPi * 110.0 * h * t) / h + 0.5 * std::sin (twoPi * 165.0 * h * t) / h;
            // The unscaled sum is bounded by 1.5 × (1 + 1/2 + … + 1/12) ≈ 4.65, so the factor
            // 0.5/2.5 keeps the tone within ±0.93.
            s[i] = 0.5 * v / 2.5;
        }
        return s;
    }();
    return tone;
}

void analogCore (benchmark::State& state, int32_t model, int32_t quality, bool adaa)
{
    AnalogLadderState r;
    r.model = model;
    r.quality = quality;
    r.adaa = adaa;
    r.mode = 0;
    r.bassCompensation = true;
    r.cutoff.target = 1000.0;
    r.resonance.target = 0.9 * maxResonanceForModel (model);
    // Model 0 runs at unity drive; the others get +12 dB, which is 10^(12/20) ≈ 3.98.
    r.driveGain.target = model == 0 ? 1.0 : std::pow (10.0, 12.0 / 20.0);
    r.character.target = 0.0;
    r.applyProcessingRate (rate, smoothingCoefficientFor (rate));

    const auto& tone = toneAt192k();
    size_t position = 0;
    // 19200 samples, 0.1 s at 192 kHz, run before timing so that smoothed controls and filter
    // state settle; the timed loop continues from this position.
    for (; position < 19200; ++position)
        r.process (tone[position]);

    for (auto _ : state)
    {
        double sum = 0.0;
        for (size_t n = 0; n < samplesPerIteration; ++n)
        {
            sum += r.process (tone[position]);
            // Wraps at 192000 and replays the same second of tone, so a long run never indexes
            // past the end.
            if (++position == tone.size())
                position = 0;
        }
        benchmark::DoNotOptimize (sum);
    }
    // Samples per iteration over elapsed time, inverted, gives seconds per sample.
    state.counters["per sample"] =
        benchmark::Counter (static_cast<double> (samplesPerIteration),
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Named "<model>/quality:<choice>/adaa:<on|off>"; only Classic has an anti-aliased path.
[[maybe_unused]] const bool coresRegistered = []
{
    const char* const qualityNames[] = { "Draft", "Normal", "Ultra" };
    for (int32_t model = 0; model < numFilterModels; ++model)
    {
        if (familyForModel (model) != ModelFamily::analog)
            continue;
        for (int32_t quality = 0; quality <= 2; ++quality)
            for (const bool adaa : { false, true })
            {
                // The anti-aliased variant is registered only for Classic, so Classic gets six
                // cases and every other analog model three.
                if (adaa && model != static_cast<int32_t> (FilterModel::classic))
                    continue;
                const auto name =
                    modelCaseName (static_cast<FilterModel> (model),
                                   std::string ("quality:") + qualityNames[quality] + "/adaa:" + (adaa ? "on" : "off"));
                benchmark::RegisterBenchmark (name.c_str(), analogCore, model, quality, adaa);
            }
    }
    // The initialiser runs during static initialisation, so the cases are registered before main
    // runs.
    return true;
}();

// One call of each transcendental on arguments spread over the range the ladders see, as a
// dependent chain (latency) and as independent calls (throughput).
template <double (*Function) (double)>
void mathCallLatency (benchmark::State& state)
{
    double x = 0.3;
    for (auto _ : state)
        benchmark::DoNotOptimize (x = Function (x) * 0.5 + 0.35);
}

template <double (*Function) (double)>
void mathCallThroughput (benchmark::State& state)
{
    std::vector<double> arguments (samplesPerIteration);
    for (size_t i = 0; i < arguments.size(); ++i)
        arguments[i] = -3.0 + 6.0 * static_cast<double> ((i * 389) % arguments.size()) / arguments.size();
    for (auto _ : state)
    {
        double sum = 0.0;
        for (const double a : arguments)
            sum += Function (a);
        benchmark::DoNotOptimize (sum);
    }
    state.counters["per call"] =
        benchmark::Counter (static_cast<double> (samplesPerIteration),
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

double tanhCall (double x)
{
    return std::tanh (x);
}
double tanCall (double x)
{
    // Scaled by 0.4 so arguments in [−3, 3] stay within ±1.2, short of tan's pole at π/2 ≈ 1.571.
    return std::tan (0.4 * x);
}
double expCall (double x)
{
    return std::exp (-2.0 * std::abs (x));
}
double log1pCall (double x)
{
    return std::log1p (std::abs (x));
}
double asinhCall (double x)
{
    return std::asinh (x);
}

BENCHMARK_TEMPLATE (mathCallLatency, tanhCall);
BENCHMARK_TEMPLATE (mathCallLatency, expCall);
BENCHMARK_TEMPLATE (mathCallLatency, log1pCall);
BENCHMARK_TEMPLATE (mathCallLatency, asinhCall);
BENCHMARK_TEMPLATE (mathCallThroughput, tanhCall);
BENCHMARK_TEMPLATE (mathCallThroughput, tanCall);
BENCHMARK_TEMPLATE (mathCallThroughput, expCall);
BENCHMARK_TEMPLATE (mathCallThroughput, log1pCall);
BENCHMARK_TEMPLATE (mathCallThroughput, asinhCall);
} // namespace
