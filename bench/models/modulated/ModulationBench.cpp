/*
 * Registers per-sample benchmarks for the modulated models under names built by modelCaseName, so
 * each name starts with that model's choice text. Each case sets control targets, applies the
 * shared block_bench rate with smoothingCoefficientFor that rate, and passes the record to
 * block_bench::runBlocks. The cutoff-glide case also passes a hook that runs before every block.
 * makeFlanger supplies one FlangerState setup for the flanger, barber-flange and comb cases.
 */
#include "framework/SmoothedControl.h"
#include "modulated/BarberpoleState.h"
#include "modulated/FlangerState.h"
#include "modulated/PhaserState.h"
#include "modulated/ShifterState.h"

#include "BlockBench.h"
#include "ModelCaseName.h"

#include <benchmark/benchmark.h>

// Per-sample cost of the modulated models: phaser, barber-pole, shifter, and the flanger record
// in its three uses (flanger, barber flange, comb).

namespace
{
using block_bench::rate;
using block_bench::runBlocks;

FlangerState makeFlanger (bool barber, double lfoHz, double depth)
{
    FlangerState record;
    record.cutoff.target = 700.0;
    record.feedback.target = 0.7;
    record.lfoRate.target = lfoHz;
    record.depth.target = depth;
    record.barber = barber;
    record.reserveDelayLine (rate);
    // The smoothing coefficient is derived from the same rate passed here, so the two stay
    // consistent.
    record.applyProcessingRate (rate, smoothingCoefficientFor (rate));
    return record;
}
} // namespace

static void phaserProcess (benchmark::State& state)
{
    PhaserState record;
    record.feedback.target = 0.7;
    record.lfoRate.target = 0.5;
    record.applyProcessingRate (rate, smoothingCoefficientFor (rate));
    runBlocks (state, record);
}
// Name replaces the function's name with "<model>/process", so a filter on a model's choice text
// picks this case.
BENCHMARK (phaserProcess)->Name (modelCaseName (FilterModel::phaser, "process"));

static void barberpoleProcess (benchmark::State& state)
{
    BarberpoleState record;
    record.feedback.target = 0.7;
    record.applyProcessingRate (rate, smoothingCoefficientFor (rate));
    runBlocks (state, record);
}
BENCHMARK (barberpoleProcess)->Name (modelCaseName (FilterModel::barberpole, "process"));

// The worst case: the cutoff glides all the time, so the network is redesigned on the audio
// thread whenever the smoothed centre has moved 0.2 %.
static void barberpoleCutoffGlide (benchmark::State& state)
{
    BarberpoleState record;
    record.feedback.target = 0.7;
    record.applyProcessingRate (rate, smoothingCoefficientFor (rate));
    // Starts false, so the first block sets 4000 Hz.
    bool up = false;
    runBlocks (state, record,
               [&]
               {
                   up = !up;
                   // The target alternates between 4000 Hz and 250 Hz every 512-sample block,
                   // about 10.7 ms at 48 kHz, so the smoothed cutoff keeps moving throughout the
                   // run.
                   record.cutoff.target = up ? 4000.0 : 250.0;
               });
}
BENCHMARK (barberpoleCutoffGlide)->Name (modelCaseName (FilterModel::barberpole, "cutoff glide"));

static void shifterProcess (benchmark::State& state)
{
    ShifterState record;
    record.shift.target = 300.0;
    record.feedback.target = 0.5;
    record.applyProcessingRate (rate, smoothingCoefficientFor (rate));
    runBlocks (state, record);
}
BENCHMARK (shifterProcess)->Name (modelCaseName (FilterModel::shifter, "process"));

static void flangerProcess (benchmark::State& state)
{
    auto record = makeFlanger (false, 0.3, 0.5);
    runBlocks (state, record);
}
BENCHMARK (flangerProcess)->Name (modelCaseName (FilterModel::flanger, "process"));

static void barberFlangeProcess (benchmark::State& state)
{
    auto record = makeFlanger (true, 0.3, 0.5);
    runBlocks (state, record);
}
// The same record as the flanger case, separated only by the barber flag.
BENCHMARK (barberFlangeProcess)->Name (modelCaseName (FilterModel::barberFlange, "process"));

static void combProcess (benchmark::State& state)
{
    // The comb is the flanger record with its LFO rate and depth targets at zero.
    auto record = makeFlanger (false, 0.0, 0.0);
    runBlocks (state, record);
}
BENCHMARK (combProcess)->Name (modelCaseName (FilterModel::comb, "process"));
