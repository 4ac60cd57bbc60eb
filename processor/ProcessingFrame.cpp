#include "ZylAudioProcessor.h"

#include "framework/Decibels.h"
#include "framework/FilterTypes.h"

#include <cmath>

namespace
{
// One NaN or infinity would poison the mixer's dry delay for good; treat it as silence.
void replaceNonFiniteSamples (float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        if (!std::isfinite (samples[i]))
            samples[i] = 0.0f;
}
} // namespace

RawParameterValues ZylAudioProcessor::loadParameterValues() const noexcept
{
    namespace fallback = parameterDefaults;
    RawParameterValues values;
    values.cutoff = plainOrDefault (cutoffParam->load(), fallback::cutoff);
    values.resonance = plainOrDefault (resonanceParam->load(), fallback::resonance);
    values.drive = plainOrDefault (driveParam->load(), fallback::drive);
    values.character = plainOrDefault (characterParam->load(), fallback::character);
    values.rate = plainOrDefault (rateParam->load(), fallback::rate);
    values.depth = plainOrDefault (depthParam->load(), fallback::depth);
    values.shift = plainOrDefault (shiftParam->load(), fallback::shift);
    values.mode = choiceIndex (modeParam->load(), static_cast<int> (fallback::mode));
    values.quality = choiceIndex (qualityParam->load(), static_cast<int> (fallback::quality));
    values.comp = switchIsOn (compParam->load(), fallback::comp);
    values.adaa = switchIsOn (adaaParam->load(), fallback::adaa);
    values.bdown = switchIsOn (bdownParam->load(), fallback::bdown);
    return values;
}

int ZylAudioProcessor::selectedModel() const noexcept
{
    return choiceIndex (modelParam->load(), static_cast<int> (parameterDefaults::model));
}

float ZylAudioProcessor::outputGainTarget() const noexcept
{
    const float db = plainOrDefault (outputParam->load(), parameterDefaults::output);
    return gainFromDecibels (db);
}

float ZylAudioProcessor::wetProportion() const noexcept
{
    const float proportion = plainOrDefault (mixParam->load(), parameterDefaults::mix) * 0.01f;
    return juce::jlimit (0.0f, 1.0f, proportion);
}

juce::dsp::Oversampling<float>& ZylAudioProcessor::oversamplerFor (int index) noexcept
{
    return index == 1 ? *oversampler2x : *oversampler4x;
}

void ZylAudioProcessor::processModelBlock (int channelCount, int model, juce::dsp::AudioBlock<float>& block) noexcept
{
    float* channels[ModelStateBank::numChannels] = {};
    const auto numChannels = juce::jmin (block.getNumChannels(), static_cast<size_t> (ModelStateBank::numChannels));
    for (size_t ch = 0; ch < numChannels; ++ch)
        channels[ch] = block.getChannelPointer (ch);

    ::processModelBlock (models, channelCount, model, channels, numChannels, block.getNumSamples());
}

// Hands the block over in slices no longer than prepared, so the oversamplers and the mixer
// stay within their sizes when a host sends more than it announced.
template <typename SliceFunction>
void ZylAudioProcessor::forEachSlice (juce::dsp::AudioBlock<float>& block, SliceFunction&& process) noexcept
{
    const auto length = block.getNumSamples();
    const auto sliceLength = static_cast<size_t> (maxBlockSize);
    for (size_t offset = 0; offset < length; offset += sliceLength)
        process (block.getSubBlock (offset, juce::jmin (length - offset, sliceLength)));
}

void ZylAudioProcessor::runSlices (juce::dsp::AudioBlock<float>& block, int activeChannels, int model) noexcept
{
    forEachSlice (block,
                  [&] (juce::dsp::AudioBlock<float> slice)
                  {
                      dryWetMixer.pushDrySamples (slice);

                      if (currentOversamplingIndex != 0)
                      {
                          auto& oversampler = oversamplerFor (currentOversamplingIndex);
                          auto up = oversampler.processSamplesUp (slice);
                          processModelBlock (activeChannels, model, up);
                          oversampler.processSamplesDown (slice);
                      }
                      else
                      {
                          processModelBlock (activeChannels, model, slice);
                      }

                      dryWetMixer.mixWetSamples (slice);
                  });
}

// Written out rather than AudioBuffer::applyGainRamp, whose shortcuts differ between JUCE
// versions: the ramp accumulates by repeated addition and ends one step short of the target.
void ZylAudioProcessor::applyOutputGainRamp (juce::AudioBuffer<float>& buffer, float target) noexcept
{
    const int numSamples = buffer.getNumSamples();
    const float step = (target - lastOutputGain) / static_cast<float> (numSamples);

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);
        float gain = lastOutputGain;
        for (int i = 0; i < numSamples; ++i)
        {
            samples[i] *= gain;
            gain += step;
        }
    }
}

// The channels the models run on: at most two, and no more than the input has. The others are
// silenced, and non-finite input becomes silence before it can reach the mixer's dry delay.
int ZylAudioProcessor::prepareChannels (juce::AudioBuffer<float>& buffer) noexcept
{
    const int active = juce::jmin (getTotalNumInputChannels(), buffer.getNumChannels(), preparedChannels);
    for (int ch = active; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());
    for (int ch = 0; ch < active; ++ch)
        replaceNonFiniteSamples (buffer.getWritePointer (ch), buffer.getNumSamples());
    return active;
}

void ZylAudioProcessor::followOversamplingChoice() noexcept
{
    if (const int wanted = desiredOversamplingIndex(); wanted != currentOversamplingIndex)
        applyOversamplingIndex (wanted);
}

void ZylAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    // A host that processes before activating gets its audio back untouched.
    if (currentOversamplingIndex < 0)
        return;

    const int active = prepareChannels (buffer);
    if (active == 0)
        return;

    const int numSamples = buffer.getNumSamples();
    for (int ch = 0; ch < active; ++ch)
        bypassDelay.record (ch, buffer.getReadPointer (ch), numSamples);

    followOversamplingChoice();

    const int model = selectedModel();
    writeModelTargets (models, model, active, loadParameterValues());

    if (numSamples == 0)
        return;

    auto block = juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (0, static_cast<size_t> (active));
    dryWetMixer.setWetMixProportion (wetProportion());
    runSlices (block, active, model);

    const float target = outputGainTarget();
    applyOutputGainRamp (buffer, target);
    lastOutputGain = target;
}

void ZylAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    if (currentOversamplingIndex < 0)
        return;

    const int active = prepareChannels (buffer);

    // The latency follows the parameters while bypassed too, so the host's compensation
    // and the bypassed delay stay one and the same.
    followOversamplingChoice();

    if (active == 0 || buffer.getNumSamples() == 0)
        return;

    auto block = juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (0, static_cast<size_t> (active));
    keepDryDelayFed (block);

    const int delay = pendingLatency.load();
    for (int ch = 0; ch < active; ++ch)
        bypassDelay.process (ch, buffer.getWritePointer (ch), buffer.getNumSamples(), delay);
}

// While bypassed the mixer's dry delay still hears the input, so that processing resumes
// seamlessly; its mixed output goes to a scratch buffer and is dropped.
void ZylAudioProcessor::keepDryDelayFed (juce::dsp::AudioBlock<float>& block) noexcept
{
    juce::dsp::AudioBlock<float> scratch (bypassScratch);
    forEachSlice (
        block,
        [&] (juce::dsp::AudioBlock<float> slice)
        {
            auto discarded =
                scratch.getSubsetChannelBlock (0, slice.getNumChannels()).getSubBlock (0, slice.getNumSamples());
            discarded.copyFrom (slice);
            dryWetMixer.pushDrySamples (slice);
            dryWetMixer.mixWetSamples (discarded);
        });
}
