/*
 * Keeps a 16-slot ring per channel for two channels, each with its own write index. record only
 * writes the input. process writes each sample, then reads back the one written delaySamples
 * earlier. Both advance the same index, so switching between them keeps the history continuous.
 */
#include "BypassDelay.h"

void BypassDelay::clear() noexcept
{
    for (auto& channel : history)
        channel.fill (0.0f);
    writeIndex.fill (0);
}

void BypassDelay::record (int channel, const float* samples, int numSamples) noexcept
{
    auto& line = history[static_cast<size_t> (channel)];
    auto& index = writeIndex[static_cast<size_t> (channel)];
    for (int i = 0; i < numSamples; ++i)
    {
        line[index] = samples[i];
        index = (index + 1) & mask;
    }
}

void BypassDelay::process (int channel, float* samples, int numSamples, int delaySamples) noexcept
{
    auto& line = history[static_cast<size_t> (channel)];
    auto& index = writeIndex[static_cast<size_t> (channel)];
    // Clamping to 0..15 keeps the read within the history written; with 0 the sample just written
    // is read back unchanged.
    const auto delay = static_cast<size_t> (delaySamples < 0 ? 0 : (delaySamples > maxDelay ? maxDelay : delaySamples));
    for (int i = 0; i < numSamples; ++i)
    {
        line[index] = samples[i];
        // Unsigned wrap, then mask: index 2 with delay 5 reads slot (2 - 5) & 15 = 13.
        samples[i] = line[(index - delay) & mask];
        index = (index + 1) & mask;
    }
}
