#include "StateFrame.h"

#include "Utf8Text.h"

#include <cstdint>
#include <cstring>

namespace
{
constexpr std::uint32_t magicNumber = 0x21324356;
constexpr std::size_t headerBytes = 8;

std::uint32_t littleEndianAt (const unsigned char* bytes) noexcept
{
    return static_cast<std::uint32_t> (bytes[0]) | (static_cast<std::uint32_t> (bytes[1]) << 8) |
           (static_cast<std::uint32_t> (bytes[2]) << 16) | (static_cast<std::uint32_t> (bytes[3]) << 24);
}
} // namespace

std::optional<std::string_view> stateframe::framedText (const void* data, int sizeInBytes) noexcept
{
    if (data == nullptr || sizeInBytes <= static_cast<int> (headerBytes))
        return std::nullopt;

    const auto* bytes = static_cast<const unsigned char*> (data);
    const auto length = littleEndianAt (bytes + 4);

    // JUCE reads the length as a signed int and ignores a frame whose length is not positive.
    if (littleEndianAt (bytes) != magicNumber || length == 0 || length > 0x7fffffffu)
        return std::nullopt;

    const auto available = static_cast<std::size_t> (sizeInBytes) - headerBytes;
    const auto window = length < available ? static_cast<std::size_t> (length) : available;

    // Look for the end of the text no further than one byte past the cap.
    const auto* text = reinterpret_cast<const char*> (bytes + headerBytes);
    const auto searched = window < maxTextBytes + 1 ? window : maxTextBytes + 1;
    const auto* zero = static_cast<const char*> (std::memchr (text, 0, searched));
    const auto textBytes = zero != nullptr ? static_cast<std::size_t> (zero - text) : searched;

    if (textBytes > maxTextBytes || textBytes == 0)
        return std::nullopt;

    const std::string_view result (text, textBytes);
    if (!utf8text::isWellFormed (result))
        return std::nullopt;
    return result;
}
