#pragma once

#include <cstddef>

// Counts heap allocations (malloc and friends, which operator new and JUCE's HeapBlock use) and
// mutex locks made by the calling thread while a probe is active.
namespace realtime
{
class Probe
{
public:
    Probe() noexcept;
    ~Probe();

    std::size_t allocations() const noexcept;
    std::size_t locks() const noexcept;

    Probe (const Probe&) = delete;
    Probe& operator= (const Probe&) = delete;

private:
    std::size_t allocationsAtStart;
    std::size_t locksAtStart;
};
} // namespace realtime
