/*
 * Times each modulated record's process call on a repeated 512-sample half-scale sine at 48 kHz,
 * after its control targets are set and applyProcessingRate is given a 5 ms smoothing coefficient.
 * runBlocks calls an optional beforeBlock hook ahead of every block; the cutoff-glide case uses it
 * to move the barber-pole target. The timing also adds a nanoseconds-per-sample counter next to
 * items processed. makeFlanger builds the one FlangerState setup shared by the flanger,
 * barber-flange and comb cases, which differ only in barber mode, LFO rate and depth.
 */
#include "BarberpoleState.h"
#include "FlangerState.h"
#include "PhaserState.h"
#include "ShifterState.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// Per-sample cost of the modulated models: phaser, barber-pole, shifter, and the flanger record
// in its three uses (flanger, barber flange, comb).

namespace
{
constexpr double benchRate = 48000.0;
constexpr int blockSize = 512;

std::vector<double> testSignal()
{
    std::vector<double> block (blockSize);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = std::sin (0.07 * static_cast<double> (i)) * 0.5;
    return block;
}

double smoothing()
{
    // 1 − exp(−1/240) at 48 kHz, about 0.00416 per sample.
    return 1.0 - std::exp (-1.0 / (0.005 * benchRate));
}

template <typename Record, typename BeforeBlock>
void runBlocks (benchmark::State& state, Record& record, BeforeBlock&& beforeBlock)
{
    const auto input = testSignal();
    for (auto _ : state)
    {
        beforeBlock();
        for (const double x : input)
            benchmark::DoNotOptimize (record.process (x));
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
    // kIsRate divides the sample count by elapsed time and kInvert flips the result into seconds
    // per sample, which is shown with a nano prefix.
    state.counters["ns/sample"] = benchmark::Counter (static_cast<double> (state.iterations() * blockSize),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename Record>
void runBlocks (benchmark::State& state, Record& record)
{
    // An empty hook makes this overload time processing alone.
    runBlocks (state, record, [] {});
}

FlangerState makeFlanger (bool barber, double lfoHz, double depth)
{
    FlangerState record;
    record.cutoff.target = 700.0;
    record.feedback.target = 0.7;
    record.lfoRate.target = lfoHz;
    record.depth.target = depth;
    record.barber = barber;
    record.reserveDelayLine (benchRate);
    record.applyProcessingRate (benchRate, smoothing());
    // Returned by value, so each case processes its own record.
    return record;
}
} // namespace

static void phaserProcess (benchmark::State& state)
{
    PhaserState record;
    record.feedback.target = 0.7;
    record.lfoRate.target = 0.5;
    record.applyProcessingRate (benchRate, smoothing());
    runBlocks (state, record);
}
BENCHMARK (phaserProcess);

static void barberpoleProcess (benchmark::State& state)
{
    BarberpoleState record;
    record.feedback.target = 0.7;
    record.applyProcessingRate (benchRate, smoothing());
    runBlocks (state, record);
}
BENCHMARK (barberpoleProcess);

// The worst case: the cutoff glides all the time, so the network is redesigned on the audio
// thread whenever the smoothed centre has moved 0.2 %.
static void barberpoleCutoffGlide (benchmark::State& state)
{
    BarberpoleState record;
    record.feedback.target = 0.7;
    record.applyProcessingRate (benchRate, smoothing());
    // Starts false, so the first block's hook sets 4000 Hz.
    bool up = false;
    runBlocks (state, record,
               [&]
               {
                   // The target alternates 4000 Hz and 250 Hz every block; a 512-sample block is
                   // about 10.7 ms, roughly two 5 ms time constants, so the smoothed cutoff is
                   // still moving when the next change arrives.
                   up = !up;
                   record.cutoff.target = up ? 4000.0 : 250.0;
               });
}
BENCHMARK (barberpoleCutoffGlide);

static void shifterProcess (benchmark::State& state)
{
    ShifterState record;
    record.shift.target = 300.0;
    record.feedback.target = 0.5;
    record.applyProcessingRate (benchRate, smoothing());
    runBlocks (state, record);
}
BENCHMARK (shifterProcess);

static void flangerProcess (benchmark::State& state)
{
    auto record = makeFlanger (false, 0.3, 0.5);
    runBlocks (state, record);
}
BENCHMARK (flangerProcess);

static void barberFlangeProcess (benchmark::State& state)
{
    auto record = makeFlanger (true, 0.3, 0.5);
    runBlocks (state, record);
}
BENCHMARK (barberFlangeProcess);

static void combProcess (benchmark::State& state)
{
    // The comb use is the same record with LFO rate and depth targets at zero and barber off.
    auto record = makeFlanger (false, 0.0, 0.0);
    runBlocks (state, record);
}
BENCHMARK (combProcess);
