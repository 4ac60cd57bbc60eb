#include <JuceHeader.h>

#include <gtest/gtest.h>

// GoogleTest entry for tests that need JUCE's message manager (parameters, async updates, GUI).
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
