#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A strict reader for the one XML shape the plug-in saves: an optional XML declaration, a
// root "PARAMS" (any letter case) and, inside it, only "PARAM" elements that each carry one
// "id" and at most one "value" attribute. Attribute values may use the five named escapes and
// numeric character references. Everything else (other elements, other attributes,
// repeated attributes, nesting, text, comments, CDATA, DTDs, processing instructions) makes
// the whole text unreadable. It reads in one pass with no recursion, so its stack use is
// fixed and its work and memory grow linearly with the text.
namespace statexml
{
struct StoredEntry
{
    std::string id;
    std::optional<std::string> value; // empty when the element has no "value" attribute
};

// The entries in document order, or nothing when the text has any other shape. The text
// must already be well-formed UTF-8.
std::optional<std::vector<StoredEntry>> readEntries (std::string_view text);
} // namespace statexml
