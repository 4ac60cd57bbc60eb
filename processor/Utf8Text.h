#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The two UTF-8 operations the state reader needs, without JUCE's lenient decoder.
namespace utf8text
{
// True when the bytes are well-formed UTF-8: no stray or missing continuation bytes, no
// overlong forms, no surrogates, nothing above U+10FFFF.
bool isWellFormed (std::string_view bytes) noexcept;

// Appends the UTF-8 encoding of a code point that isWellFormed would accept.
void append (std::string& destination, std::uint32_t codePoint);
} // namespace utf8text
