/*
 * Checks and writes UTF-8 by hand in one forward pass: isWellFormed judges each sequence from its
 * lead byte, and append writes the byte forms that check accepts for the code points the state
 * reader resolves.
 */
#include "Utf8Text.h"

namespace
{
bool isContinuation (unsigned char byte) noexcept
{
    return (byte & 0xc0) == 0x80;
}
} // namespace

bool utf8text::isWellFormed (std::string_view bytes) noexcept
{
    std::size_t i = 0;
    const auto size = bytes.size();
    while (i < size)
    {
        const auto lead = static_cast<unsigned char> (bytes[i]);
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // Sequence length and the range of the second byte that excludes overlong forms,
        // surrogates and code points above U+10FFFF.
        std::size_t length = 0;
        // The second byte's range is narrowed per lead: E0 needs A0 to BF, ED 80 to 9F, F0 90 to
        // BF, F4 80 to 8F. ED A0 80 (U+D800) fails on A0. Leads C0, C1, F5 to FF and bare
        // continuation bytes fall to the else.
        unsigned char low = 0x80, high = 0xbf;
        if (lead >= 0xc2 && lead <= 0xdf)
            length = 2;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            length = 3;
            if (lead == 0xe0)
                low = 0xa0;
            else if (lead == 0xed)
                high = 0x9f;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            length = 4;
            if (lead == 0xf0)
                low = 0x90;
            else if (lead == 0xf4)
                high = 0x8f;
        }
        else
            return false;

        // A sequence cut off by the end fails before any byte past it is read.
        if (size - i < length)
            return false;

        const auto second = static_cast<unsigned char> (bytes[i + 1]);
        if (second < low || second > high)
            return false;
        for (std::size_t k = 2; k < length; ++k)
            if (!isContinuation (static_cast<unsigned char> (bytes[i + k])))
                return false;
        i += length;
    }
    return true;
}

void utf8text::append (std::string& destination, std::uint32_t codePoint)
{
    auto put = [&destination] (std::uint32_t byte) { destination.push_back (static_cast<char> (byte)); };

    // The thresholds choose the byte count: U+00E9 gives C3 A9, from 0xE9 >> 6 = 3 and 0xE9 & 0x3F
    // = 0x29.
    if (codePoint < 0x80)
        put (codePoint);
    else if (codePoint < 0x800)
    {
        put (0xc0 | (codePoint >> 6));
        put (0x80 | (codePoint & 0x3f));
    }
    else if (codePoint < 0x10000)
    {
        put (0xe0 | (codePoint >> 12));
        put (0x80 | ((codePoint >> 6) & 0x3f));
        put (0x80 | (codePoint & 0x3f));
    }
    else
    {
        put (0xf0 | (codePoint >> 18));
        put (0x80 | ((codePoint >> 12) & 0x3f));
        put (0x80 | ((codePoint >> 6) & 0x3f));
        put (0x80 | (codePoint & 0x3f));
    }
}
