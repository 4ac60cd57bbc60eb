#pragma once

#include <JuceHeader.h>

// JUCE's own dispatch step (Linux): the plug-in code is built without modal loops, so tests
// deliver pending messages through it directly.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace testutil
{
// Delivers every message waiting on this thread's JUCE queue.
inline void pumpMessages()
{
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}
} // namespace testutil
