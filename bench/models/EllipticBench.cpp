/*
 * Registers benchmarks that feed a 512-sample block of a half-scale sine through the elliptic and
 * inverse-Chebyshev low-pass records and a band-limited phase-difference network, and that time
 * the design routines on their own. Each process case sets a target, calls applyProcessingRate
 * with the 48 kHz rate and the 5 ms smoothing coefficient, then hands the record to runBlocks.
 * Each design case steps its argument every iteration and wraps it, so consecutive calls get
 * different values.
 */
#include "ChebyIIState.h"
#include "EllipticFunctions.h"
#include "EllipticState.h"
#include "LowPassSections.h"
#include "PhaseDifferenceNetwork.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// Per-sample cost of the two sixth-order low-passes and the phase-difference network, and the
// cost of the designs that run on the audio thread while a control glides.

namespace
{
constexpr double benchRate = 48000.0;
constexpr int blockSize = 512;

// Has no state, so every call returns the same 512 values 0.5·sin(0.07·i) and every case sees
// identical input.
std::vector<double> testSignal()
{
    std::vector<double> block (blockSize);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = std::sin (0.07 * static_cast<double> (i)) * 0.5;
    return block;
}

// One-pole coefficient for a 5 ms time constant: 1 − exp(−1/(0.005·48000)) = 1 − exp(−1/240),
// about 0.00416.
double smoothing()
{
    return 1.0 - std::exp (-1.0 / (0.005 * benchRate));
}

// One benchmark iteration is a whole block, so items processed is iterations × 512 and the
// reported rate is in samples per second.
template <typename Record>
void runBlocks (benchmark::State& state, Record& record)
{
    const auto input = testSignal();
    for (auto _ : state)
    {
        for (const double x : input)
            benchmark::DoNotOptimize (record.process (x));
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
} // namespace

static void ellipticProcess (benchmark::State& state)
{
    EllipticState record;
    // Only the cutoff is set here, and every other control keeps its default.
    record.cutoff.target = 2000.0;
    record.applyProcessingRate (benchRate, smoothing());
    runBlocks (state, record);
}
BENCHMARK (ellipticProcess);

static void chebyIIProcess (benchmark::State& state)
{
    ChebyIIState record;
    record.cutoff.target = 2000.0;
    record.applyProcessingRate (benchRate, smoothing());
    runBlocks (state, record);
}
BENCHMARK (chebyIIProcess);

// Worst case of a glide: the ripple moves by more than the threshold every sample.
static void ellipticProcessRedesigningEverySample (benchmark::State& state)
{
    EllipticState record;
    record.applyProcessingRate (benchRate, smoothing());
    const auto input = testSignal();
    double ripple = 0.5;
    for (auto _ : state)
    {
        for (const double x : input)
        {
            // Ripple climbs 0.02 per sample from 0.5 and returns to 0.5 once it passes 2.9, which
            // gives a cycle of about 122 samples.
            ripple = ripple > 2.9 ? 0.5 : ripple + 0.02;
            record.rippleDb = SmoothedControl{ ripple };
            benchmark::DoNotOptimize (record.process (x));
        }
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (ellipticProcessRedesigningEverySample);

static void phaseDifferenceNetworkProcess (benchmark::State& state)
{
    PhaseDifferenceNetwork network;
    BandLimiter limiter;
    // Designed once before timing, so the loop measures filtering alone; one call fills both the
    // network's and the limiter's coefficients.
    designPhaseDifferenceNetwork (benchRate, 632.4555320336759, 10.0, network.coefficientsA, network.coefficientsB,
                                  limiter.upperCoefficient, limiter.lowerCoefficient);
    const auto input = testSignal();
    for (auto _ : state)
    {
        for (const double x : input)
        {
            // The limiter's output feeds the network, and both outputs a and b are kept so that
            // neither chain can be dropped.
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
        // The centre rises 1 % per iteration from 20 Hz and wraps back to 20 Hz after about 695
        // steps, once it passes 20 kHz.
        centre = centre > 20000.0 ? 20.0 : centre * 1.01;
        designPhaseDifferenceNetwork (benchRate, centre, 10.0, network.coefficientsA, network.coefficientsB,
                                      limiter.upperCoefficient, limiter.lowerCoefficient);
        benchmark::DoNotOptimize (network.coefficientsA.data());
        // ClobberMemory makes the coefficient writes count as observed, so the design call cannot
        // be removed as dead stores.
        benchmark::ClobberMemory();
    }
}
BENCHMARK (phaseDifferenceNetworkDesign);

static void ellipticSectionDesign (benchmark::State& state)
{
    double ripple = 0.01;
    for (auto _ : state)
    {
        // 0.01 to just past 3.0 in 0.011 steps, about 272 calls per cycle.
        ripple = ripple > 3.0 ? 0.01 : ripple + 0.011;
        benchmark::DoNotOptimize (designEllipticSections (ripple));
    }
}
BENCHMARK (ellipticSectionDesign);

static void inverseChebyshevSectionDesign (benchmark::State& state)
{
    double attenuation = 20.0;
    for (auto _ : state)
    {
        // 20 to just past 100 in 0.11 steps, about 728 calls per cycle.
        attenuation = attenuation > 100.0 ? 20.0 : attenuation + 0.11;
        benchmark::DoNotOptimize (designInverseChebyshevSections (attenuation));
    }
}
BENCHMARK (inverseChebyshevSectionDesign);

static void jacobiSnCall (benchmark::State& state)
{
    double u = 0.0;
    for (auto _ : state)
    {
        // u sweeps 0 to just past 1 in 0.001 steps while the second argument stays at 0.999.
        u = u > 1.0 ? 0.0 : u + 0.001;
        benchmark::DoNotOptimize (jacobiSn (u, 0.999));
    }
}
BENCHMARK (jacobiSnCall);
