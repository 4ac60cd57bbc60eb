#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testutil
{
// Expects every channel of output to be the input delayed by exactly `latency` samples, bit for bit.
inline void expectDelayedCopy (const std::vector<std::vector<float>>& input,
                               const std::vector<std::vector<float>>& output, int latency, const std::string& what)
{
    const auto delay = static_cast<size_t> (latency);
    for (size_t ch = 0; ch < input.size(); ++ch)
        for (size_t i = 0; i < input[ch].size(); ++i)
        {
            const float expected = i < delay ? 0.0f : input[ch][i - delay];
            ASSERT_EQ (output[ch][i], expected) << what << ": channel " << ch << " sample " << i;
        }
}
} // namespace testutil
