/*
 * Prepares the processor under the callback lock and switches the oversampling factor.
 * prepareToPlay sizes the oversamplers, mixer and bypass buffers for the host's block size.
 * applyOversamplingIndex then sets the model rate, the mixer's wet latency and the pending
 * latency. The pending latency reaches the host on the message thread, either through the async
 * update or through the timer.
 */
#include "ZylAudioProcessor.h"

#include "OversamplingChoice.h"

#include <cmath>

void ZylAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // JUCE 7's VST3 wrapper does not hold the callback lock around activation.
    const juce::ScopedLock lock (getCallbackLock());

    hostSampleRate = (std::isfinite (sampleRate) && sampleRate > 0.0) ? sampleRate : fallbackHostSampleRate;
    maxBlockSize = juce::jmax (1, maximumExpectedSamplesPerBlock);

    // Sized for the 4x rate, so a later change of oversampling index needs no new delay memory.
    models.reserveDelayLines (processingRateFor (hostSampleRate, maxOversamplingIndex));

    // Always one or two channels, even if the host reports none.
    preparedChannels = juce::jlimit (1, 2, getTotalNumOutputChannels());
    const auto channels = static_cast<size_t> (preparedChannels);
    using Filter = juce::dsp::Oversampling<float>;
    oversampler2x = std::make_unique<Filter> (channels, 1, Filter::filterHalfBandPolyphaseIIR, false, true);
    oversampler4x = std::make_unique<Filter> (channels, 2, Filter::filterHalfBandPolyphaseIIR, false, true);
    oversampler2x->initProcessing (static_cast<size_t> (maxBlockSize));
    oversampler4x->initProcessing (static_cast<size_t> (maxBlockSize));

    dryWetMixer.setMixingRule (juce::dsp::DryWetMixingRule::linear);
    dryWetMixer.setWetMixProportion (wetProportion());
    dryWetMixer.prepare (
        { hostSampleRate, static_cast<juce::uint32> (maxBlockSize), static_cast<juce::uint32> (channels) });

    bypassDelay.clear();
    bypassScratch.setSize (preparedChannels, maxBlockSize);

    // Must come after the oversamplers exist, since it resets one of them and reads its latency.
    applyOversamplingIndex (desiredOversamplingIndex());
    triggerAsyncUpdate();
    lastOutputGain = outputGainTarget();
}

void ZylAudioProcessor::releaseResources()
{
    // Everything stays allocated for the next activation; only wait out a running block.
    const juce::ScopedLock lock (getCallbackLock());
}

int ZylAudioProcessor::desiredOversamplingIndex() const noexcept
{
    return oversamplingIndexFor (
        selectedModel(), choiceIndex (oversamplingParam->load(), static_cast<int> (parameterDefaults::oversampling)),
        hostSampleRate);
}

void ZylAudioProcessor::applyOversamplingIndex (int index) noexcept
{
    currentOversamplingIndex = index;

    const double rate = processingRateFor (hostSampleRate, index);
    models.applyProcessingRate (rate, smoothingCoefficientFor (rate));

    float latency = 0.0f;
    if (index == 1 || index == 2)
    {
        auto& oversampler = oversamplerFor (index);
        oversampler.reset();
        // The mixer gets the fractional latency; the host is given it rounded up.
        latency = oversampler.getLatencyInSamples();
    }

    dryWetMixer.setWetLatency (latency);
    pendingLatency.store (static_cast<int> (std::ceil (latency)));
}

void ZylAudioProcessor::handleAsyncUpdate()
{
    setLatencySamples (pendingLatency.load());
}

// Posting a message from the audio thread would allocate and lock inside JUCE's message
// queue, so a factor change made while processing is picked up here instead.
void ZylAudioProcessor::timerCallback()
{
    if (pendingLatency.load() != getLatencySamples())
        handleAsyncUpdate();
}
