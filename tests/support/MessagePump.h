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
// Delivers the messages waiting on this thread's JUCE queue, at most limit of them, and returns
// how many ran.
inline int pumpMessages (int limit = 1000)
{
    int delivered = 0;
    while (delivered < limit && juce::dispatchNextMessageOnSystemQueue (true))
        ++delivered;
    return delivered;
}
} // namespace testutil
