/*
 * Parses the strict string-table form into entries, and estimates how wide texts run and where
 * they wrap in a given font. Reader walks the bytes once from front to back; its helpers share one
 * position and line count, and the first fault ends the walk with a message and a line number in
 * the result. ParseStringTable runs a new Reader per call, and TextsById folds the entries into a
 * map. WrapText asks EstimateWidth whether a longer line still fits, and splits at the line feeds
 * that Decode makes from &cr;.
 */
#include "StringTableCheck.h"

#include <cstddef>

namespace strings_check {
namespace {

bool IsBlank(const char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsNameChar(const char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Position, line and result are never reset, so a Reader serves for a single Run.
class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}

    ParseResult Run()
    {
        bool seenStrings = false;
        // Falls back to false at the end tag while seenStrings stays true, so comments may follow
        // the closed element but a second Strings element is refused.
        bool inStrings = false;
        while (true) {
            SkipBlanks();
            if (AtEnd())
                break;
            if (Peek() != '<')
                return Fail("text outside an element");
            if (StartsWith("<?")) {
                if (seenStrings)
                    return Fail("declaration after the Strings element");
                if (!SkipPast("?>"))
                    return Fail("declaration without its end");
            } else if (StartsWith("<!--")) {
                // The game's reader takes "<!--x" for a start tag named "!--x".
                if (pos_ + 4 >= bytes_.size() || !IsBlank(bytes_[pos_ + 4]))
                    return Fail("a comment needs a blank after its opening");
                // The search starts at the opening mark but cannot match inside it, because the
                // blank required above rules out "<!-->".
                if (!SkipPast("-->"))
                    return Fail("comment without its end");
            } else if (StartsWith("</")) {
                pos_ += 2;
                const std::string name = ReadName();
                SkipBlanks();
                if (name != "Strings" || !inStrings)
                    return Fail("unexpected end tag </" + name + ">");
                if (!Expect('>'))
                    return Fail("end tag without '>'");
                inStrings = false;
            } else {
                // Kept before the attributes are read, since blanks inside the tag may hold line
                // feeds and move line_ on.
                const int startLine = line_;
                ++pos_;
                const std::string name = ReadName();
                // "<!DOCTYPE" ends here too: '!' is not a name character, so the name comes back
                // empty.
                if (name.empty())
                    return Fail("element without a name");
                if (!inStrings) {
                    if (seenStrings || name != "Strings")
                        return Fail("the top element must be one Strings element");
                    SkipBlanks();
                    // Blanks may precede the '>', but "<Strings/>" and a Strings element with
                    // attributes both fail here.
                    if (!Expect('>'))
                        return Fail("Strings must be an open start tag");
                    seenStrings = inStrings = true;
                    continue;
                }
                Entry entry;
                entry.id = name;
                entry.line = startLine;
                // The helper has already stored the message and line. Entries read earlier stay in
                // the returned result; the failed one is not added.
                if (!ReadEntryAttributes(entry.text))
                    return result_;
                result_.entries.push_back(entry);
            }
        }
        if (!seenStrings)
            return Fail("no Strings element");
        if (inStrings)
            return Fail("Strings is never closed");
        return result_;
    }

private:
    // Reads ` value="..." />` after an entry's name: exactly one attribute, named value.
    bool ReadEntryAttributes(std::string& text)
    {
        bool haveValue = false;
        while (true) {
            // Noted before the blanks are skipped, because an attribute needs one in front of it
            // while "/>" may follow directly.
            const bool blank = !AtEnd() && IsBlank(Peek());
            SkipBlanks();
            if (AtEnd())
                return FailBool("file ends inside an element");
            if (StartsWith("/>")) {
                pos_ += 2;
                if (!haveValue)
                    return FailBool("entry without a value attribute");
                return true;
            }
            if (Peek() == '>')
                return FailBool("entries must be self-closing");
            if (!blank)
                return FailBool("attributes must be separated by blanks");
            const std::string attribute = ReadName();
            if (attribute != "value" || haveValue)
                return FailBool("an entry has one attribute, value");
            if (!Expect('=') || !Expect('"'))
                return FailBool("value must be written value=\"...\"");
            const std::size_t end = bytes_.find('"', pos_);
            if (end == std::string::npos)
                return FailBool("value without its closing quote");
            const std::string raw = bytes_.substr(pos_, end - pos_);
            // Checks the raw bytes before decoding, so a line break typed into the value is
            // refused while one written as &cr; gets through.
            for (const char c : raw) {
                const unsigned char byte = static_cast<unsigned char>(c);
                if (byte < 0x20 || byte > 0x7E)
                    return FailBool("a value holds a byte that is not printable ASCII");
            }
            if (!Decode(raw, text))
                return false;
            pos_ = end + 1;
            haveValue = true;
        }
    }

    // The entities the game's reader decodes; anything else written with '&' is a mistake here.
    bool Decode(const std::string& raw, std::string& out)
    {
        static const struct {
            const char* name;
            char value;
        } kEntities[] = {{"lt", '<'},    {"amp", '&'},  {"gt", '>'}, {"quot", '"'},
                         {"apos", '\''}, {"nbsp", ' '}, {"cr", '\n'}};
        out.clear();
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            // Takes the next semicolon however far off it is: "a & b; c" fails as the unknown
            // entity "& b;", not as a missing semicolon.
            const std::size_t semi = raw.find(';', i);
            if (semi == std::string::npos)
                return FailBool("'&' without ';'");
            const std::string name = raw.substr(i + 1, semi - i - 1);
            bool known = false;
            for (const auto& entity : kEntities) {
                if (name == entity.name) {
                    out += entity.value;
                    known = true;
                }
            }
            if (!known)
                return FailBool("unknown entity &" + name + ";");
            // Goes on after the semicolon and never rescans decoded text, so "&amp;lt;" yields
            // "&lt;" and not "<".
            i = semi;
        }
        return true;
    }

    bool AtEnd() const { return pos_ >= bytes_.size(); }
    char Peek() const { return bytes_[pos_]; }
    // pos_ must not pass the end, or compare throws. Near the end fewer bytes are compared and the
    // test is simply false.
    bool StartsWith(const char* text) const { return bytes_.compare(pos_, std::string(text).size(), text) == 0; }

    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(Peek()))
            Advance();
    }

    // The one place that counts lines. Code that moves pos_ directly may only cross bytes without
    // a line feed (marks, names, checked values), or later line numbers would fall behind.
    void Advance()
    {
        if (bytes_[pos_] == '\n')
            ++line_;
        ++pos_;
    }

    // The position stays put on failure, so an unclosed comment is reported at the line where it
    // opens.
    bool SkipPast(const char* end)
    {
        const std::size_t at = bytes_.find(end, pos_);
        if (at == std::string::npos)
            return false;
        while (pos_ < at + std::string(end).size())
            Advance();
        return true;
    }

    bool Expect(const char c)
    {
        if (AtEnd() || Peek() != c)
            return false;
        ++pos_;
        return true;
    }

    std::string ReadName()
    {
        const std::size_t start = pos_;
        while (!AtEnd() && IsNameChar(Peek()))
            ++pos_;
        return bytes_.substr(start, pos_ - start);
    }

    ParseResult Fail(const std::string& message)
    {
        FailBool(message);
        return result_;
    }

    bool FailBool(const std::string& message)
    {
        result_.error = message;
        result_.errorLine = line_;
        return false;
    }

    // Refers to the caller's string, which must outlive the Reader.
    const std::string& bytes_;
    std::size_t pos_ = 0;
    int line_ = 1;
    ParseResult result_;
};

// Advance widths of DejaVu Sans for characters 32 to 126, in units of 1/2048 em.
constexpr int kAdvance[95] = {
    651,  823,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,  1303, 1303, 1303,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087, 2048, 1401, 1405, 1430, 1577, 1294,
    1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612, 1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403,
    1251, 1403, 799,  690,  799,  1716, 1024, 1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186,
    569,  1995, 1298, 1253, 1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716};

}  // namespace

ParseResult ParseStringTable(const std::string& bytes) { return Reader(bytes).Run(); }

// Sums the advances and scales them to pixels: "alpha" is 1255 + 569 + 1300 + 1298 + 1255 = 5677
// units, about 36.0 px at pixel size 13. Kerning is not counted.
double EstimateWidth(const std::string& line, const FontBudget& font)
{
    double units = 0;
    for (const char c : line) {
        const int code = static_cast<unsigned char>(c);
        // Anything outside the table is measured as the widest glyph, to stay on the safe side.
        units += (code >= 32 && code <= 126) ? kAdvance[code - 32] : 2048;
    }
    return units / 2048.0 * font.pixelSize;
}

std::vector<std::string> WrapText(const std::string& text, const FontBudget& font, const int width)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t feed = text.find('\n', start);
        const std::string paragraph = text.substr(start, feed == std::string::npos ? std::string::npos : feed - start);
        std::string current;
        std::size_t at = 0;
        // "<=" gives an empty paragraph one pass, so "a\n\nb" keeps its empty middle line and an
        // empty text still returns one line.
        while (at <= paragraph.size()) {
            std::size_t blank = paragraph.find(' ', at);
            if (blank == std::string::npos)
                blank = paragraph.size();
            const std::string word = paragraph.substr(at, blank - at);
            const std::string candidate = current.empty() ? word : current + " " + word;
            // A line exactly as wide as the box still fits. At size 13 and width 40, "alpha beta"
            // measures about 69.5 px, so "alpha" is pushed and "beta" starts the next line.
            if (!current.empty() && EstimateWidth(candidate, font) > width) {
                lines.push_back(current);
                current = word;
            } else {
                current = candidate;
            }
            at = blank + 1;
        }
        lines.push_back(current);
        if (feed == std::string::npos)
            break;
        // A feed at the very end leaves start at the text's size, which substr accepts, and adds a
        // last empty line.
        start = feed + 1;
    }
    return lines;
}

std::map<std::string, std::string> TextsById(const std::string& bytes)
{
    std::map<std::string, std::string> texts;
    // A parse error is not passed on: the map then holds just the entries read before it.
    for (const Entry& entry : ParseStringTable(bytes).entries)
        texts[entry.id] = entry.text;
    return texts;
}

}  // namespace strings_check
