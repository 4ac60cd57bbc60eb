#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The text inside a saved state block, framed as JUCE's copyXmlToBinary writes it: the magic
// number 0x21324356 and a 32-bit text length (both little-endian), then the UTF-8 text and a
// zero byte. The text ends at the length field, the end of the block or the first zero byte,
// whichever comes first, as JUCE reads it.
namespace stateframe
{
// Far above any state the plug-in writes (about 1 KiB): larger texts are refused unread.
inline constexpr std::size_t maxTextBytes = 64 * 1024;

// The framed text, or nothing when the block is not such a frame, its text is longer than
// maxTextBytes, or the text is not well-formed UTF-8. The view points into the block.
std::optional<std::string_view> framedText (const void* data, int sizeInBytes) noexcept;
} // namespace stateframe
