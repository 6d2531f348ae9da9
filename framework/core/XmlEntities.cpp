/*
 * Replaces named entities in one pass over the text, for narrow and wide strings through the same
 * template. Decoded characters are not looked at again, so "&amp;lt;" becomes "&lt;" and not '<'.
 */
#include "framework/core/XmlEntities.h"

namespace Quor {

namespace {

// Both the length and the characters must agree, so neither "l" nor "ltx" matches "lt".
template <typename Text>
bool NameIs(const Text& text, size_t start, size_t length, const char* name)
{
    size_t i = 0;
    for (; i < length && name[i] != '\0'; ++i) {
        if (text[start + i] != static_cast<typename Text::value_type>(name[i]))
            return false;
    }
    return i == length && name[i] == '\0';
}

template <typename Text>
Text Decode(const Text& text)
{
    static const struct {
        const char* name;
        char character;
    } kEntities[] = {{"lt", '<'},    {"amp", '&'},  {"gt", '>'}, {"quot", '"'},
                     {"apos", '\''}, {"nbsp", ' '}, {"cr", '\n'}};

    using Char = typename Text::value_type;
    Text out;
    out.reserve(text.size());
    // Past the last ';' no '&' can start an entity; knowing that keeps the walk linear.
    const size_t lastSemicolon = text.rfind(static_cast<Char>(';'));
    size_t i = 0;
    while (i < text.size()) {
        const Char c = text[i];
        if (c != static_cast<Char>('&') || lastSemicolon == Text::npos || lastSemicolon < i) {
            out += c;
            ++i;
            continue;
        }
        // A semicolon is sure to be found, since the test above let through only positions before
        // the last one.
        const size_t semicolon = text.find(static_cast<Char>(';'), i + 1);
        // Stays a plain '&' when no name matches: "a&foo;b" becomes "a&b".
        Char decoded = static_cast<Char>('&');
        for (const auto& entity : kEntities) {
            if (NameIs(text, i + 1, semicolon - i - 1, entity.name)) {
                decoded = static_cast<Char>(entity.character);
                break;
            }
        }
        out += decoded;
        i = semicolon + 1;
    }
    return out;
}

}  // namespace

std::string DecodeXmlEntities(const std::string& text) { return Decode(text); }

std::u16string DecodeXmlEntities(const std::u16string& text) { return Decode(text); }

}  // namespace Quor
