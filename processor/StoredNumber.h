#pragma once

#include <optional>
#include <string_view>

// A parameter value as saved: a plain decimal number ("1000.0", "-6", "2.5e-05"), possibly
// surrounded by whitespace. Anything else ("nan", "inf", "0x10", "12abc", "base64:...") and any
// number beyond the float range ("1e39", "5e4294967296") is not a stored number, and neither is
// one so small that a double underflows. Read without the C locale or JUCE's number parser.
std::optional<float> parseStoredNumber (std::string_view text) noexcept;
