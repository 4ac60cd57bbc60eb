#pragma once

// Block runs shared by the model benchmarks: a record fed a fixed block of a half-scale sine,
// with nanoseconds per sample as a counter beside the items processed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace block_bench
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

inline std::vector<double> testSignal()
{
    std::vector<double> block (blockSize);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = std::sin (0.07 * static_cast<double> (i)) * 0.5;
    return block;
}

// beforeBlock runs ahead of every block, for control changes at the rate a host writes them.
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
    state.counters["ns/sample"] = benchmark::Counter (static_cast<double> (state.iterations() * blockSize),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <typename Record>
void runBlocks (benchmark::State& state, Record& record)
{
    runBlocks (state, record, [] {});
}
} // namespace block_bench
