#pragma once

#include <JuceHeader.h>

#include "BypassDelay.h"
#include "ModelTargets.h"
#include "framework/ModelStateBank.h"

#include <atomic>
#include <memory>

// The plug-in's audio processor: parameters, state, oversampling, dry/wet mix and the
// per-block frame around the filter models.
class ZylAudioProcessor : public juce::AudioProcessor, private juce::AsyncUpdater, private juce::Timer
{
public:
    ZylAudioProcessor();
    ~ZylAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Oversampling index (0 none, 1 = 2x, 2 = 4x) that the parameters and host rate ask for.
    int desiredOversamplingIndex() const noexcept;

    // Makes an oversampling index current: rates and resets of every model record, the
    // mixer's dry delay and the latency report. Needs prepareToPlay to have run.
    void applyOversamplingIndex (int index) noexcept;

    // Runs the selected model in place over a block (host-rate slice or oversampled block).
    void processModelBlock (int channelCount, int model, juce::dsp::AudioBlock<float>& block) noexcept;

    int getCurrentOversamplingIndex() const noexcept { return currentOversamplingIndex; }

    // Hands the latency of the current oversampling factor to JUCE (message thread). Hosts get
    // it from the message loop anyway; tests call it to avoid waiting.
    void flushLatencyReport() { handleAsyncUpdate(); }

    juce::AudioProcessorValueTreeState apvts;
    ModelStateBank models;

private:
    void handleAsyncUpdate() override;
    void timerCallback() override;

    int prepareChannels (juce::AudioBuffer<float>& buffer) noexcept;
    void followOversamplingChoice() noexcept;
    RawParameterValues loadParameterValues() const noexcept;
    int selectedModel() const noexcept;
    juce::dsp::Oversampling<float>& oversamplerFor (int index) noexcept;
    float outputGainTarget() const noexcept;
    float wetProportion() const noexcept;
    void applyOutputGainRamp (juce::AudioBuffer<float>& buffer, float target) noexcept;
    template <typename SliceFunction>
    void forEachSlice (juce::dsp::AudioBlock<float>& block, SliceFunction&& process) noexcept;
    void runSlices (juce::dsp::AudioBlock<float>& block, int activeChannels, int model) noexcept;
    void keepDryDelayFed (juce::dsp::AudioBlock<float>& block) noexcept;

    // How often the message thread looks for a latency change made on the audio thread.
    static constexpr int latencyPollsPerSecond = 20;

    // Assumed until a host prepares with a usable rate.
    static constexpr double fallbackHostSampleRate = 44100.0;

    // Room in the mixer's dry delay for the oversamplers' latency.
    static constexpr int maxWetLatencySamples = 512;

    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler2x;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler4x;
    juce::dsp::DryWetMixer<float> dryWetMixer{ maxWetLatencySamples };
    BypassDelay bypassDelay;
    juce::AudioBuffer<float> bypassScratch;

    int currentOversamplingIndex = -1;
    int maxBlockSize = 0;
    int preparedChannels = 0;
    std::atomic<int> pendingLatency{ 0 };
    double hostSampleRate = fallbackHostSampleRate;
    float lastOutputGain = 1.0f;

    std::atomic<float>* cutoffParam = nullptr;
    std::atomic<float>* resonanceParam = nullptr;
    std::atomic<float>* driveParam = nullptr;
    std::atomic<float>* characterParam = nullptr;
    std::atomic<float>* modeParam = nullptr;
    std::atomic<float>* modelParam = nullptr;
    std::atomic<float>* qualityParam = nullptr;
    std::atomic<float>* oversamplingParam = nullptr;
    std::atomic<float>* compParam = nullptr;
    std::atomic<float>* adaaParam = nullptr;
    std::atomic<float>* rateParam = nullptr;
    std::atomic<float>* depthParam = nullptr;
    std::atomic<float>* bdownParam = nullptr;
    std::atomic<float>* shiftParam = nullptr;
    std::atomic<float>* outputParam = nullptr;
    std::atomic<float>* mixParam = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZylAudioProcessor)
};
