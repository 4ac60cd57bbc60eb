#pragma once

#include <cstdint>

// 32-bit xorshift; returns a value uniform in [-1e-6, 1e-6). The tiny noise keeps
// self-oscillating filters from stalling on exact silence.
inline double nextNoise (uint32_t& seed) noexcept
{
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return (static_cast<double> (seed) * (1.0 / 4294967296.0) - 0.5) * 2.0e-6;
}
