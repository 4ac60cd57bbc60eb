/*
 * Builds the processor with stereo input and output buses and a parameter tree whose type "PARAMS"
 * is the root name the state reader accepts. Each parameter's atomic value is looked up once here
 * so later code can read it without a search by ID, and the latency poll timer starts at once. The
 * other overrides give fixed answers: no MIDI, a two-second tail, one unnamed program, and layouts
 * with equal mono or stereo input and output.
 */
#include "ZylAudioProcessor.h"

#include "ParameterIds.h"
#include "ZylEditor.h"

ZylAudioProcessor::ZylAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , apvts (*this, nullptr, juce::Identifier ("PARAMS"), createParameterLayout())
{
    namespace id = parameterIds;
    // Each ID must exist in createParameterLayout; these pointers stay in use for the processor's
    // whole life.
    cutoffParam = apvts.getRawParameterValue (id::cutoff);
    resonanceParam = apvts.getRawParameterValue (id::resonance);
    driveParam = apvts.getRawParameterValue (id::drive);
    characterParam = apvts.getRawParameterValue (id::character);
    modeParam = apvts.getRawParameterValue (id::mode);
    modelParam = apvts.getRawParameterValue (id::model);
    qualityParam = apvts.getRawParameterValue (id::quality);
    oversamplingParam = apvts.getRawParameterValue (id::oversampling);
    compParam = apvts.getRawParameterValue (id::comp);
    adaaParam = apvts.getRawParameterValue (id::adaa);
    rateParam = apvts.getRawParameterValue (id::rate);
    depthParam = apvts.getRawParameterValue (id::depth);
    bdownParam = apvts.getRawParameterValue (id::bdown);
    shiftParam = apvts.getRawParameterValue (id::shift);
    outputParam = apvts.getRawParameterValue (id::output);
    mixParam = apvts.getRawParameterValue (id::mix);

    // Polling starts at construction, before any prepareToPlay.
    startTimerHz (latencyPollsPerSecond);
}

ZylAudioProcessor::~ZylAudioProcessor()
{
    // Stopped first so that no timer callback runs while members are being destroyed.
    stopTimer();
}

const juce::String ZylAudioProcessor::getName() const
{
    return "Velmora Analog Filter";
}

double ZylAudioProcessor::getTailLengthSeconds() const
{
    return 2.0;
}

bool ZylAudioProcessor::acceptsMidi() const
{
    return false;
}

bool ZylAudioProcessor::producesMidi() const
{
    return false;
}

juce::AudioProcessorEditor* ZylAudioProcessor::createEditor()
{
    return new ZylEditor (*this);
}

bool ZylAudioProcessor::hasEditor() const
{
    return true;
}

int ZylAudioProcessor::getNumPrograms()
{
    // One program at index 0; setting or renaming programs does nothing.
    return 1;
}

int ZylAudioProcessor::getCurrentProgram()
{
    return 0;
}

void ZylAudioProcessor::setCurrentProgram (int) {}

const juce::String ZylAudioProcessor::getProgramName (int)
{
    return {};
}

void ZylAudioProcessor::changeProgramName (int, const juce::String&) {}

bool ZylAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // A missing bus counts as an empty set, so a layout with no buses passes the equality check
    // but then fails the mono or stereo test; mono in with stereo out is refused.
    const auto input = layouts.inputBuses.isEmpty() ? juce::AudioChannelSet() : layouts.inputBuses.getReference (0);
    const auto output = layouts.outputBuses.isEmpty() ? juce::AudioChannelSet() : layouts.outputBuses.getReference (0);

    if (input != output)
        return false;

    return input == juce::AudioChannelSet::mono() || input == juce::AudioChannelSet::stereo();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZylAudioProcessor();
}
