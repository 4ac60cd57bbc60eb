#include "framework/SmoothedControl.h"
#include "modulated/PhaseDifferenceNetwork.h"
#include "svf_and_designs/ChebyIIState.h"
#include "svf_and_designs/EllipticFunctions.h"
#include "svf_and_designs/EllipticState.h"
#include "svf_and_designs/LowPassSections.h"

#include "BlockBench.h"
#include "ModelCaseName.h"

#include <benchmark/benchmark.h>

// Per-sample cost of the two sixth-order low-passes and the phase-difference network, and the
// cost of the designs that run on the audio thread while a control glides.

namespace
{
using block_bench::blockSize;
using block_bench::rate;

// Calls function on an argument that steps from first by step and wraps back once past last,
// so that no design is asked for the same value twice running.
template <typename Function>
void callOverRange (benchmark::State& state, double first, double last, double step, Function&& function)
{
    double argument = first;
    for (auto _ : state)
    {
        argument = argument > last ? first : argument + step;
        benchmark::DoNotOptimize (function (argument));
    }
}

// Either sixth-order low-pass at a 2 kHz cutoff and its default design.
template <typename Record>
void runLowPassAt2kHz (benchmark::State& state)
{
    Record record;
    record.cutoff.target = 2000.0;
    record.applyProcessingRate (rate, smoothingCoefficientFor (rate));
    block_bench::runBlocks (state, record);
}
} // namespace

static void ellipticProcess (benchmark::State& state)
{
    runLowPassAt2kHz<EllipticState> (state);
}
BENCHMARK (ellipticProcess)->Name (modelCaseName (FilterModel::elliptic, "process"));

static void chebyIIProcess (benchmark::State& state)
{
    runLowPassAt2kHz<ChebyIIState> (state);
}
BENCHMARK (chebyIIProcess)->Name (modelCaseName (FilterModel::chebyII, "process"));

// Worst case of a glide: the ripple moves by more than the threshold every sample.
static void ellipticProcessRedesigningEverySample (benchmark::State& state)
{
    EllipticState record;
    record.applyProcessingRate (rate, smoothingCoefficientFor (rate));
    const auto input = block_bench::testSignal();
    double ripple = 0.5;
    for (auto _ : state)
    {
        for (const double x : input)
        {
            ripple = ripple > 2.9 ? 0.5 : ripple + 0.02;
            record.rippleDb = SmoothedControl{ ripple };
            benchmark::DoNotOptimize (record.process (x));
        }
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (ellipticProcessRedesigningEverySample)
    ->Name (modelCaseName (FilterModel::elliptic, "redesign every sample"));

static void phaseDifferenceNetworkProcess (benchmark::State& state)
{
    PhaseDifferenceNetwork network;
    BandLimiter limiter;
    designTenOctaveNetwork (rate, audioBandCentreHz, network, limiter);
    const auto input = block_bench::testSignal();
    for (auto _ : state)
    {
        for (const double x : input)
        {
            const auto out = network.process (limiter.process (x));
            benchmark::DoNotOptimize (out.a);
            benchmark::DoNotOptimize (out.b);
        }
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (phaseDifferenceNetworkProcess);

static void phaseDifferenceNetworkDesign (benchmark::State& state)
{
    PhaseDifferenceNetwork network;
    BandLimiter limiter;
    double centre = 20.0;
    for (auto _ : state)
    {
        centre = centre > 20000.0 ? 20.0 : centre * 1.01;
        designTenOctaveNetwork (rate, centre, network, limiter);
        benchmark::DoNotOptimize (network.coefficientsA.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK (phaseDifferenceNetworkDesign);

static void ellipticSectionDesign (benchmark::State& state)
{
    callOverRange (state, 0.01, 3.0, 0.011, designEllipticSections);
}
BENCHMARK (ellipticSectionDesign)->Name (modelCaseName (FilterModel::elliptic, "section design"));

static void inverseChebyshevSectionDesign (benchmark::State& state)
{
    callOverRange (state, 20.0, 100.0, 0.11, designInverseChebyshevSections);
}
BENCHMARK (inverseChebyshevSectionDesign)->Name (modelCaseName (FilterModel::chebyII, "section design"));

static void jacobiSnCall (benchmark::State& state)
{
    callOverRange (state, 0.0, 1.0, 0.001, [] (double u) { return jacobiSn (u, 0.999); });
}
BENCHMARK (jacobiSnCall);
