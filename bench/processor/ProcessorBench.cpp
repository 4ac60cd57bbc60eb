#include <JuceHeader.h>

#include "ZylAudioProcessor.h"
#include "framework/ModelCatalogue.h"

#include <benchmark/benchmark.h>

#include <cmath>

// processBlock at 48 kHz, stereo, 512-sample blocks, each model at its heaviest settings:
// "Ultra", 4x where it applies, drive and resonance high. Reports nanoseconds per sample and
// channel and the real-time factor (audio seconds processed per CPU second).
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int channels = 2;

void setPlain (ZylAudioProcessor& processor, const char* id, float value)
{
    auto* p = processor.apvts.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

void processBlockForModel (benchmark::State& state, int model, float oversampling)
{
    ZylAudioProcessor processor;
    setPlain (processor, "model", static_cast<float> (model));
    setPlain (processor, "quality", 2.0f);
    setPlain (processor, "oversampling", oversampling);
    setPlain (processor, "drive", 24.0f);
    setPlain (processor, "resonance", 0.9f);
    setPlain (processor, "character", 0.5f);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> source (channels, blockSize);
    juce::Random random (42);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < blockSize; ++i)
            source.setSample (ch, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));

    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        buffer.makeCopyOf (source, true);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // Seconds per sample and channel (shown with an SI prefix, "n" for nanoseconds).
    state.counters["per_sample_ch"] = benchmark::Counter (
        blockSize * channels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Audio seconds processed per CPU second.
    state.counters["realtime"] =
        benchmark::Counter (blockSize / sampleRate, benchmark::Counter::kIsIterationInvariantRate);
}

// The dispatch alone on short blocks, where choosing the family once per block weighs most:
// the selected model's records over a 16-sample stereo block at the host rate.
void dispatchForModel (benchmark::State& state, int model)
{
    constexpr size_t shortBlock = 16;
    ZylAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (channels, static_cast<int> (shortBlock));
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < static_cast<int> (shortBlock); ++i)
            buffer.setSample (ch, i, 0.3f * std::sin (0.05f * static_cast<float> (i)));
    juce::dsp::AudioBlock<float> block (buffer);

    for (auto _ : state)
    {
        processor.processModelBlock (channels, model, block);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.counters["per_sample_ch"] = benchmark::Counter (
        shortBlock * channels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;

    for (int model = 0; model < numFilterModels; ++model)
    {
        const auto name = std::string ("processBlock/") + modelCatalogue[static_cast<size_t> (model)].name;
        benchmark::RegisterBenchmark (name.c_str(), processBlockForModel, model, 3.0f)->Unit (benchmark::kMicrosecond);
    }
    for (int model = 0; model < numFilterModels; ++model)
    {
        const auto name = std::string ("processModelBlock/") + modelCatalogue[static_cast<size_t> (model)].name;
        benchmark::RegisterBenchmark (name.c_str(), dispatchForModel, model)->Unit (benchmark::kNanosecond);
    }
    // The plug-in as it loads: "Transistor", "Normal", "Auto" (4x at 48 kHz).
    benchmark::RegisterBenchmark ("processBlock/default patch",
                                  [] (benchmark::State& state) { processBlockForModel (state, 3, 0.0f); })
        ->Unit (benchmark::kMicrosecond);

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
