/*
 * Checks the processor's fixed answers to host queries and which bus layouts it accepts, using
 * processors that are constructed but never prepared.
 */
#include "ProcessorTestUtils.h"

#include <gtest/gtest.h>

TEST (ProcessorShell, AnswersTheHostsConstantQueries)
{
    ZylAudioProcessor processor;
    EXPECT_EQ (processor.getName(), juce::String ("Velmora Analog Filter"));
    // A two-second tail, no MIDI in either direction, an editor, and a single program at index 0
    // whose name is empty for any index asked, including 7.
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 2.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());
    EXPECT_TRUE (processor.getProgramName (7).isEmpty());

    // Switching to program 3 and renaming program 0 change nothing: the current program stays 0
    // and its name stays empty.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Mine");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());

    // No bypass parameter is exposed, only single precision is processed, and there are two
    // channels each way on buses named Input and Output.
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), juce::String ("Input"));
    EXPECT_EQ (processor.getBus (false, 0)->getName(), juce::String ("Output"));
}

TEST (ProcessorShell, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        const char* name;
        juce::Array<Set> inputs;
        juce::Array<Set> outputs;
        bool accepted;
    };
    // Only mono/mono and stereo/stereo are accepted. One discrete channel and a lone left channel
    // are rejected though each is one channel, so acceptance goes by the channel set and not the
    // count.
    const Case cases[] = {
        { "mono/mono", { Set::mono() }, { Set::mono() }, true },
        { "stereo/stereo", { Set::stereo() }, { Set::stereo() }, true },
        { "mono/stereo", { Set::mono() }, { Set::stereo() }, false },
        { "stereo/mono", { Set::stereo() }, { Set::mono() }, false },
        { "no input bus", {}, { Set::stereo() }, false },
        { "nothing at all", {}, {}, false },
        { "one discrete channel", { Set::discreteChannels (1) }, { Set::discreteChannels (1) }, false },
        { "left alone",
          { Set::channelSetWithChannels ({ juce::AudioChannelSet::left }) },
          { Set::channelSetWithChannels ({ juce::AudioChannelSet::left }) },
          false },
        { "5.1", { Set::create5point1() }, { Set::create5point1() }, false },
        { "quadraphonic", { Set::quadraphonic() }, { Set::quadraphonic() }, false },
    };

    ZylAudioProcessor processor;
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = c.inputs;
        layout.outputBuses = c.outputs;
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted) << c.name;
    }
}
