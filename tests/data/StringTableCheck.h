// A strict reader for data/strings.xml, used by the data tests until they can read the file
// through the game's own XML reader. It accepts only the narrow form the string table is
// written in (declaration, comments, one <Strings> element holding self-closing entries
// with a double-quoted "value"), and decodes the entities the game's reader decodes. Where
// the game's reader would quietly drop something (an unknown entity, a comment without a
// blank after "<!--", text between elements), this one reports it: in our own file those are
// always mistakes.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace strings_check {

struct Entry {
    std::string id;    // the element's tag name
    std::string text;  // the decoded "value" attribute
    int line = 0;      // line of the element's start, 1 for the first
};

struct ParseResult {
    std::vector<Entry> entries;  // in file order; a repeated id appears twice
    std::string error;           // empty when the whole file was read
    int errorLine = 0;
};

ParseResult ParseStringTable(const std::string& bytes);

// The decoded texts of a string table by id (the last of a repeated id).
std::map<std::string, std::string> TextsById(const std::string& bytes);

// Font budgets from the sizes the data sheet suggests: character widths of a DejaVu Sans
// face (the glyph source of our image fonts) at a pixel size, and the line spacing the
// wrapped-text drawing uses. An estimate until the real fonts can be measured.
struct FontBudget {
    double pixelSize;
    int lineHeight;
};

double EstimateWidth(const std::string& line, const FontBudget& font);

// Greedy word wrap at blanks and line feeds into `width` pixels, as the drawing code wraps;
// returns the lines. A single word wider than the box stays on a line of its own.
std::vector<std::string> WrapText(const std::string& text, const FontBudget& font, int width);

}  // namespace strings_check
