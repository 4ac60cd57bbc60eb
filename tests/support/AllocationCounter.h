#pragma once

#include <cstddef>

// Number of calls of the global operator new so far in this test binary; compare two readings
// around code that must not allocate.
namespace allocation
{
std::size_t count() noexcept;
} // namespace allocation
