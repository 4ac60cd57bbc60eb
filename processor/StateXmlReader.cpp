/*
 * Turns the saved parameter text into id/value entries with one forward-only Cursor over the
 * caller's text. readEntries walks the declaration, the root and each child, handing every PARAM
 * to readEntry, which reads attribute values through readQuoted and readReference and end tags
 * through readClosingTag. Any mismatch at any level returns nullopt straight up the chain, so a
 * single bad byte rejects the whole text and no partial list is returned. Ids and values are
 * copied into owned strings, since references change their bytes, so the entries outlive the text.
 */
#include "StateXmlReader.h"

#include "Utf8Text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace
{
// Kept in upper case because sameTag upper-cases only the name read from the text; a lower-case
// constant here could never match.
constexpr std::string_view rootTag = "PARAMS";
constexpr std::string_view entryTag = "PARAM";
constexpr std::string_view idAttribute = "id";
constexpr std::string_view valueAttribute = "value";

// Enough for any code point, leading zeros included.
constexpr int maxReferenceDigits = 8;

// Only XML's four whitespace characters count, so a form feed or vertical tab between tags makes
// the text unreadable.
bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// ASCII only, so a name with any other byte ends early and the tag or attribute comparison after
// it fails.
bool isNameCharacter (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':';
}

char upper (char c) noexcept
{
    return c >= 'a' && c <= 'z' ? static_cast<char> (c - 'a' + 'A') : c;
}

// Tag names compare without letter case, as JUCE's XmlElement::hasTagName does.
bool sameTag (std::string_view name, std::string_view tag) noexcept
{
    // Each character read is upper-cased before comparing, so "param", "Param" and "PARAM" all
    // match the tag "PARAM".
    if (name.size() != tag.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (upper (name[i]) != tag[i])
            return false;
    return true;
}

// Characters XML allows in a document, for numeric character references.
bool isXmlCharacter (std::uint32_t c) noexcept
{
    // Rejects zero, control characters other than tab, LF and CR, surrogates D800 to DFFF, FFFE,
    // FFFF and anything above 10FFFF, so utf8text::append only ever gets code points it can
    // encode.
    return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd) ||
           (c >= 0x10000 && c <= 0x10ffff);
}

// The -1 for a non-digit is what ends the digit loop in readReference; in decimal mode 'a' to 'f'
// also give -1.
int digitValue (char c, bool hex) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A position in the text that only moves forward and never past its end: next() is only
// called where atEnd() is false.
class Cursor
{
public:
    // Holds only a view: the text must outlive the cursor and every name() it returns.
    explicit Cursor (std::string_view textToRead) noexcept
        : text (textToRead)
    {
    }

    bool atEnd() const noexcept { return position >= text.size(); }
    // Returning '\0' at the end lets callers test one character without a separate end check: it
    // is neither a digit nor a quote.
    char peek() const noexcept { return atEnd() ? '\0' : text[position]; }
    char next() noexcept { return text[position++]; }

    // The result tells whether any whitespace was skipped; readEntry uses it to require a space
    // before each attribute.
    bool skipSpace() noexcept
    {
        const auto start = position;
        while (!atEnd() && isSpace (text[position]))
            ++position;
        return position != start;
    }

    bool startsWith (std::string_view literal) const noexcept
    {
        // Checking the remaining length first keeps the comparison inside the text; position never
        // exceeds the size, so the subtraction cannot wrap.
        return text.size() - position >= literal.size() &&
               std::equal (literal.begin(), literal.end(), text.begin() + static_cast<std::ptrdiff_t> (position));
    }

    bool consume (std::string_view literal) noexcept
    {
        if (!startsWith (literal))
            return false;
        position += literal.size();
        return true;
    }

    // May return an empty view, which then fails every tag or attribute comparison; this is how
    // comments, "<!" and "</ " are rejected.
    std::string_view name() noexcept
    {
        const auto start = position;
        while (!atEnd() && isNameCharacter (text[position]))
            ++position;
        return std::string_view (text.data() + start, position - start);
    }

private:
    std::string_view text;
    std::size_t position = 0;
};

// "<?xml" followed by whitespace and plain ASCII up to "?>". Its content is not needed.
bool skipDeclaration (Cursor& cursor) noexcept
{
    // Requiring whitespace after "<?xml" rejects "<?xml-stylesheet" and similar instructions.
    if (!cursor.consume ("<?xml") || !cursor.skipSpace())
        return false;
    while (!cursor.atEnd())
    {
        const auto c = cursor.next();
        // The first '?' must close the declaration; "?" followed by anything but '>' rejects the
        // text.
        if (c == '?')
            return cursor.consume (">");
        // Markup characters, control characters other than whitespace, DEL and every non-ASCII
        // byte reject the declaration.
        if (c == '<' || c == '>' || c == '&' || (static_cast<unsigned char> (c) < 0x20 && !isSpace (c)) ||
            static_cast<unsigned char> (c) > 0x7e)
            return false;
    }
    return false;
}

// After the '&': one of the five named escapes or a numeric reference, up to its ';'.
bool readReference (Cursor& cursor, std::string& destination)
{
    struct Named
    {
        std::string_view name;
        char character;
    };
    static constexpr Named named[] = {
        { "amp;", '&' }, { "lt;", '<' }, { "gt;", '>' }, { "quot;", '"' }, { "apos;", '\'' },
    };
    // Each name includes its ';', so "&amp" without it or "&ampx;" matches nothing and fails
    // below.
    for (const auto& n : named)
        if (cursor.consume (n.name))
        {
            destination.push_back (n.character);
            return true;
        }

    if (!cursor.consume ("#"))
        return false;
    // Only a lower-case 'x' starts hex: in "&#X41;" the 'X' is no decimal digit, so no digits are
    // read and the reference fails.
    const bool hex = cursor.consume ("x");
    std::uint32_t codePoint = 0;
    int digits = 0;
    // Eight digits keep the value inside 32 bits in either base; "&#65;" gives 65 ('A'),
    // "&#x1F600;" gives 0x1F600, four UTF-8 bytes.
    for (; digits < maxReferenceDigits; ++digits)
    {
        const int d = digitValue (cursor.peek(), hex);
        if (d < 0)
            break;
        cursor.next();
        codePoint = codePoint * (hex ? 16u : 10u) + static_cast<std::uint32_t> (d);
    }
    // A ninth digit leaves the ';' unread, so the reference fails.
    if (digits == 0 || !cursor.consume (";") || !isXmlCharacter (codePoint))
        return false;

    utf8text::append (destination, codePoint);
    return true;
}

// A quoted attribute value with its references resolved.
std::optional<std::string> readQuoted (Cursor& cursor)
{
    // Either quote may open the value, and the other kind may then appear inside it unescaped.
    const auto quote = cursor.peek();
    if (quote != '"' && quote != '\'')
        return std::nullopt;
    cursor.next();

    std::string value;
    while (!cursor.atEnd())
    {
        const auto c = cursor.next();
        if (c == quote)
            return value;
        // A raw '>' is kept, while tab, LF and CR are kept as they are, not turned into spaces.
        if (c == '<' || (static_cast<unsigned char> (c) < 0x20 && !isSpace (c)))
            return std::nullopt;
        if (c == '&')
        {
            if (!readReference (cursor, value))
                return std::nullopt;
        }
        else
        {
            // Non-ASCII bytes are copied unchanged; the caller has already checked the text as
            // UTF-8.
            value.push_back (c);
        }
    }
    // A value whose quote never closes rejects the text.
    return std::nullopt;
}

// The closing tag of an element, "</" already consumed.
bool readClosingTag (Cursor& cursor, std::string_view tag) noexcept
{
    // No space may come between "</" and the name, only between the name and '>'.
    if (!sameTag (cursor.name(), tag))
        return false;
    cursor.skipSpace();
    return cursor.consume (">");
}

// One entry after its "<PARAM": its attributes and either "/>" or "></PARAM>" with nothing but
// whitespace between.
std::optional<statexml::StoredEntry> readEntry (Cursor& cursor)
{
    std::optional<std::string> id, value;
    for (;;)
    {
        // Recorded before the end checks, so "<PARAM/>" needs no space, while id="a"value="b"
        // fails for want of one.
        const bool spaced = cursor.skipSpace();
        if (cursor.consume ("/>"))
            break;
        if (cursor.consume (">"))
        {
            cursor.skipSpace();
            // Only whitespace may sit between the tags; text or a child element fails here.
            if (!cursor.consume ("</") || !readClosingTag (cursor, entryTag))
                return std::nullopt;
            break;
        }
        if (!spaced)
            return std::nullopt;

        const auto attribute = cursor.name();
        // Attribute names match exactly in case, so "ID" is unknown; a repeated id or value also
        // rejects the text.
        auto* slot = attribute == idAttribute ? &id : (attribute == valueAttribute ? &value : nullptr);
        if (slot == nullptr || slot->has_value())
            return std::nullopt;

        cursor.skipSpace();
        if (!cursor.consume ("="))
            return std::nullopt;
        cursor.skipSpace();
        *slot = readQuoted (cursor);
        if (!slot->has_value())
            return std::nullopt;
    }

    // An entry without an id rejects the whole text; one without a value is kept with an empty
    // value, which the restore ignores.
    if (!id.has_value())
        return std::nullopt;
    return statexml::StoredEntry{ std::move (*id), std::move (value) };
}
} // namespace

std::optional<std::vector<statexml::StoredEntry>> statexml::readEntries (std::string_view text)
{
    Cursor cursor (text);
    cursor.skipSpace();
    // Leading whitespace is allowed; any other "<?" instruction fails inside skipDeclaration.
    if (cursor.startsWith ("<?") && !skipDeclaration (cursor))
        return std::nullopt;
    cursor.skipSpace();

    if (!cursor.consume ("<") || !sameTag (cursor.name(), rootTag))
        return std::nullopt;
    cursor.skipSpace();

    std::vector<StoredEntry> entries;
    // "<PARAMS/>" gives an empty list, which is a success and differs from nullopt.
    if (!cursor.consume ("/>"))
    {
        if (!cursor.consume (">"))
            return std::nullopt;
        for (;;)
        {
            cursor.skipSpace();
            // Checked before "<" so the closing root tag is not read as the start of an entry.
            if (cursor.consume ("</"))
            {
                if (!readClosingTag (cursor, rootTag))
                    return std::nullopt;
                break;
            }
            if (!cursor.consume ("<") || !sameTag (cursor.name(), entryTag))
                return std::nullopt;
            auto entry = readEntry (cursor);
            if (!entry.has_value())
                return std::nullopt;
            entries.push_back (std::move (*entry));
        }
    }

    cursor.skipSpace();
    // Trailing text or a second root element rejects the text.
    if (!cursor.atEnd())
        return std::nullopt;
    return entries;
}
