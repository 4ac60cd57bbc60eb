#pragma once

#include <array>
#include <cstddef>

// Short per-channel history of the input, so that bypassed audio comes out delayed by the
// latency the host compensates for, and toggling bypass does not shift the audio in time.
class BypassDelay
{
public:
    static constexpr int maxDelay = 15;

    void clear() noexcept;

    // Records the input of a channel without changing it (while the processor runs).
    void record (int channel, const float* samples, int numSamples) noexcept;

    // Replaces the samples by the input delayed by delaySamples (0 .. maxDelay).
    void process (int channel, float* samples, int numSamples, int delaySamples) noexcept;

private:
    static constexpr size_t size = 16;
    static constexpr size_t mask = size - 1;
    static_assert (maxDelay < static_cast<int> (size));

    std::array<std::array<float, size>, 2> history{};
    std::array<size_t, 2> writeIndex{};
};
