#include "StoredNumber.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace
{
// Longer than any number JUCE writes (at most about 25 characters); keeps the conversion small.
constexpr std::size_t maxNumberLength = 64;

bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

std::string_view trimmed (std::string_view text) noexcept
{
    while (!text.empty() && isSpace (text.front()))
        text.remove_prefix (1);
    while (!text.empty() && isSpace (text.back()))
        text.remove_suffix (1);
    return text;
}

// [+-] digits [. digits] [(e|E) [+-] digits], with at least one mantissa digit.
bool isDecimalNumber (std::string_view text) noexcept
{
    std::size_t i = 0;
    const auto size = text.size();
    auto skipDigits = [&]
    {
        const auto start = i;
        while (i < size && isDigit (text[i]))
            ++i;
        return i - start;
    };

    if (i < size && (text[i] == '+' || text[i] == '-'))
        ++i;
    auto mantissaDigits = skipDigits();
    if (i < size && text[i] == '.')
    {
        ++i;
        mantissaDigits += skipDigits();
    }
    if (mantissaDigits == 0)
        return false;

    if (i < size && (text[i] == 'e' || text[i] == 'E'))
    {
        ++i;
        if (i < size && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (skipDigits() == 0)
            return false;
    }
    return i == size;
}
} // namespace

std::optional<float> parseStoredNumber (std::string_view text) noexcept
{
    text = trimmed (text);
    if (text.size() > maxNumberLength || !isDecimalNumber (text))
        return std::nullopt;

    // from_chars takes no leading plus sign.
    if (text.front() == '+')
        text.remove_prefix (1);

    double value = 0.0;
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars (text.data(), end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;

    // Beyond the float range the conversion would be undefined, and the value is no setting.
    if (!(std::abs (value) <= static_cast<double> (std::numeric_limits<float>::max())))
        return std::nullopt;
    return static_cast<float> (value);
}
