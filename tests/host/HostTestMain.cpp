#include <JuceHeader.h>

#include "X11Setup.h"

#include <gtest/gtest.h>

#include <optional>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Listing the tests loads no plug-in and needs no display.
    std::optional<X11ForHosting> x11;
    if (!::testing::GTEST_FLAG (list_tests))
        x11.emplace();

    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
