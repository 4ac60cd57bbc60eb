/*
 * Times std::tan, std::tanh and std::exp each as a dependent chain, with every result fed into the
 * next argument so that the loop measures one call's latency. The small scaling and added
 * constants keep the arguments in a narrow range.
 */
#include "framework/Prewarp.h"

#include <benchmark/benchmark.h>

#include <cmath>

// The floor the models are measured against: the transcendental calls they cannot avoid.
static void transcendentalTan (benchmark::State& state)
{
    double x = 0.01;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (x = std::tan (x) * 1e-3 + 0.01);
    }
}
BENCHMARK (transcendentalTan);

static void transcendentalTanh (benchmark::State& state)
{
    double x = 0.3;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (x = std::tanh (x) + 0.01);
    }
}
BENCHMARK (transcendentalTanh);

static void transcendentalExp (benchmark::State& state)
{
    double x = 0.3;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (x = std::exp (-x) + 0.01);
    }
}
BENCHMARK (transcendentalExp);
