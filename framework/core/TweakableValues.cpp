/*
 * Re-reads constants from the program's own source files while it runs. TweakableValues enters the
 * site records of the data section into one registry on its first call, then has Reparse walk the
 * files that hold a registered site. ParseFile pairs the sites it meets in a source line with that
 * line's records in index order and stores the values in their holders, where TweakValue picks
 * them up the next time a site runs. A site registers itself when it first runs, or is registered
 * by ParseFile if its file is read before that.
 */
#include "framework/core/TweakableValues.h"

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "framework/core/TextUtils.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"

namespace Quor {

namespace {

std::string ErrorOnLine(const std::string& path, int line, const char* what)
{
    return "ERROR in " + path + " on line " + std::to_string(line) + what;
}

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Position of the double quote that closes a literal whose contents start at from; npos when
// the line ends first.
size_t ClosingQuote(const std::string& line, size_t from)
{
    for (size_t i = from; i < line.size(); ++i) {
        // A backslash takes the next character with it, so an escaped quote does not close the
        // literal.
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '"')
            return i;
    }
    return std::string::npos;
}

// The value written after a site's parenthesis. kind: 0 text, 1 int, 2 double.
struct SiteValue {
    int intValue = 0;
    double doubleValue = 0.0;
    std::string text;
};

// Reads the literal that starts at position at and undoes its escapes. Only the escapes for quote,
// backslash, line feed and tab are known; another escape, or a missing closing quote, fails and
// leaves value untouched.
bool ReadStringValue(const std::string& s, size_t at, SiteValue& value)
{
    if (at >= s.size() || s[at] != '"')
        return false;
    std::string text;
    for (size_t i = at + 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            value.text = text;
            return true;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        if (++i >= s.size())
            return false;
        switch (s[i]) {
        case '"':
            text += '"';
            break;
        case '\\':
            text += '\\';
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        default:
            return false;
        }
    }
    return false;
}

bool ReadIntValue(const std::string& s, size_t at, const std::map<std::string, int>& names, SiteValue& value)
{
    // Everything up to the parenthesis must be the number or name, so "1.5" is refused here
    // because of its point and falls to ReadDoubleValue.
    const size_t close = s.find(')', at);
    if (close == std::string::npos || close == at)
        return false;
    const std::string word = s.substr(at, close - at);
    const auto named = names.find(word);
    if (named != names.end()) {
        value.intValue = named->second;
        return true;
    }
    long long number = 0;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        for (size_t i = 2; i < word.size(); ++i) {
            if (plat::HexDigitValue(word[i]) < 0 || i > 9)  // at most 8 hex digits: one 32-bit word
                return false;
        }
        number = static_cast<long long>(std::strtoull(word.c_str() + 2, nullptr, 16));
        // Going through uint32_t keeps the bit pattern, so 0xFFFFFFFF becomes -1.
        value.intValue = static_cast<int>(static_cast<uint32_t>(number));
        return true;
    }
    const size_t digits = word[0] == '-' ? 1 : 0;
    // Ten digits are enough for every 32-bit value and keep strtoll far from overflow; the range
    // test below then refuses numbers such as 3000000000.
    if (digits >= word.size() || word.size() - digits > 10)
        return false;
    for (size_t i = digits; i < word.size(); ++i) {
        if (!IsDigit(word[i]))
            return false;
    }
    number = std::strtoll(word.c_str(), nullptr, 10);
    if (number < INT32_MIN || number > INT32_MAX)
        return false;
    value.intValue = static_cast<int>(number);
    return true;
}

// Accepts an optional minus, at least one digit, an optional fraction and an optional f, directly
// followed by the closing parenthesis. So "-1.5f)" gives -1.5, while ".5)" and "1e3)" are refused.
bool ReadDoubleValue(const std::string& s, size_t at, SiteValue& value)
{
    size_t i = at;
    if (i < s.size() && s[i] == '-')
        ++i;
    const size_t firstDigit = i;
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    if (i == firstDigit)
        return false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i;
    }
    // The end is taken before the f, so the suffix stays out of the text given to strtod.
    const size_t end = i;
    if (i < s.size() && s[i] == 'f')
        ++i;
    if (i >= s.size() || s[i] != ')')
        return false;
    value.doubleValue = std::strtod(s.substr(at, end - at).c_str(), nullptr);
    return true;
}

// The marker scan reads the data section byte by byte, padding between records included.
__attribute__((no_sanitize_address)) const char* FindMarker(const char* from, const char* end)
{
    for (const char* p = from; p + sizeof kTweakMarker <= end; ++p) {
        if (std::memcmp(p, kTweakMarker, sizeof kTweakMarker) == 0)
            return p;
    }
    return nullptr;
}

}  // namespace

TweakHolder* GetTweakHolder(const TweakRecordHead& record)
{
    TweakHolder* holder = nullptr;
    // The address is stored as plain bytes after a one-byte flag and need not be aligned for a
    // pointer, so it is copied out rather than read in place.
    std::memcpy(&holder, record.holder, sizeof holder);
    return holder;
}

bool SplitTweakText(const std::string& text, std::string& path, int& line, int& index)
{
    size_t end = text.size();
    size_t i = end;
    while (i > 0 && IsDigit(text[i - 1]))
        --i;
    // At most nine digits are let through, here and for the line, so std::stoi cannot go out of
    // range.
    if (i == end || i == 0 || text[i - 1] != ',' || end - i > 9)
        return false;
    const size_t indexAt = i;
    const size_t comma = --i;
    while (i > 0 && IsDigit(text[i - 1]))
        --i;
    if (i == comma || i == 0 || comma - i > 9 || IsDigit(text[i - 1]))
        return false;
    path = text.substr(0, i);
    line = std::stoi(text.substr(i, comma - i));
    index = std::stoi(text.substr(indexAt));
    return true;
}

TweakRegistry::TweakRegistry(Message message) : mMessage(std::move(message)) {}

bool TweakRegistry::AddRecord(TweakRecordHead* record)
{
    std::string path;
    int line = 0, index = 0;
    // The site's text follows the head directly, so one past the head is its first character.
    const char* const text = reinterpret_cast<const char*>(record + 1);
    if (!SplitTweakText(text, path, line, index))
        return false;
    mFiles[path].sites[{line, index}] = record;
    return true;
}

int TweakRegistry::ScanRecords(const char* begin, const char* end)
{
    int found = 0;
    const size_t markerAt = offsetof(TweakRecordHead, marker);
    for (const char* marker = FindMarker(begin, end); marker != nullptr;
         marker = FindMarker(marker + sizeof kTweakMarker, end)) {
        const char* const text = marker + sizeof kTweakMarker;
        // A marker too near the start has no room for the flag and holder bytes before it, and one
        // without a later NUL inside the range has no complete text. Both are skipped before
        // anything is read through them.
        if (marker - begin < static_cast<ptrdiff_t>(markerAt) ||
            std::memchr(text, '\0', static_cast<size_t>(end - text)) == nullptr)
            continue;
        auto* const record = reinterpret_cast<TweakRecordHead*>(const_cast<char*>(marker - markerAt));
        found += AddRecord(record) ? 1 : 0;
    }
    return found;
}

TweakHolder* TweakRegistry::Register(TweakRecordHead* record)
{
    std::string path;
    int line = 0, index = 0;
    if (SplitTweakText(reinterpret_cast<const char*>(record + 1), path, line, index)) {
        File& file = mFiles[path];
        file.registered = true;
        file.sites[{line, index}] = record;
    }
    // Holders are allocated one by one because records keep their raw addresses; growth of the
    // vector moves the owning pointers but not the holders. A record whose text does not split
    // still gets one, and its site keeps the built-in value as has-value stays false.
    mHolders.push_back(std::make_unique<TweakHolder>());
    TweakHolder* const holder = mHolders.back().get();
    std::memcpy(record->holder, &holder, sizeof holder);
    // Clearing the flag sends later reads straight to the stored holder instead of registering
    // again.
    record->notRegistered = 0;
    return holder;
}

bool TweakRegistry::Reparse()
{
    bool changed = false;
    std::string parsed;
    for (auto& entry : mFiles) {
        const std::string& path = entry.first;
        File& file = entry.second;
        if (!file.registered)
            continue;
        const int64_t modified = plat::FileModifiedTime(path);
        // The baseline rises to the newest time seen, but files are parsed whether newer or not.
        // With a baseline of 50 and files of times 100 and 90, the first sets changed and the
        // second is still read.
        if (modified > mBaseline) {
            mBaseline = modified;
            changed = true;
        }
        parsed += (parsed.empty() ? "" : "\r\n  ") + path;
        // A failure ends the whole pass; values stored before it stay in place.
        if (!ParseFile(path, file))
            return false;
    }
    // The values have already been applied at this point; the warning and the false result only
    // say that no file was newer.
    if (!changed) {
        mMessage("MODVAL WARNING!",
                 "WARNING: No file changes detected.  Files parsed: \r\n  " + (parsed.empty() ? "none" : parsed));
        return false;
    }
    return true;
}

bool TweakRegistry::ParseFile(const std::string& path, File& file)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        mMessage("MODVAL ERROR!", "ERROR: Unable to open " + path + " for reparsing.");
        return false;
    }
    // Sites are ordered by line, then index, so this iterator only moves forward as the lines go
    // by.
    auto next = file.sites.begin();
    bool inString = false, inLineComment = false, inBlockComment = false;
    int lineNumber = 0;
    std::string line;
    while (std::getline(in, line)) {
        // The reader's line buffer holds 8191 characters and the line feed; a longer line
        // counts as the end of the file.
        if (line.size() + 1 > 8191)
            break;
        ++lineNumber;
        // The file is opened in binary, so a carriage return is still there and would hide a
        // backslash at the end of the line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const bool continues = !line.empty() && line.back() == '\\';
        size_t i = 0;
        if (inLineComment) {
            inLineComment = continues;
            continue;
        }
        while (i < line.size()) {
            if (inBlockComment) {
                const size_t close = line.find("*/", i);
                if (close == std::string::npos) {
                    i = line.size();
                    break;
                }
                inBlockComment = false;
                i = close + 2;
            } else if (inString) {
                const size_t close = ClosingQuote(line, i);
                if (close == std::string::npos) {
                    i = line.size();
                    break;
                }
                inString = false;
                i = close + 1;
            } else if (line[i] == '"') {
                inString = true;
                ++i;
            } else if (line.compare(i, 2, "//") == 0) {
                inLineComment = true;
                i = line.size();
            } else if (line.compare(i, 2, "/*") == 0) {
                inBlockComment = true;
                // A site needs a character before the M that is not a letter, so names ending in M
                // do not match. One digit from 1 to 9 may stand before the parenthesis.
                i += 2;
            } else if (line[i] == 'M' && i > 0 && !IsLetter(line[i - 1]) &&
                       (line.compare(i + 1, 1, "(") == 0 ||
                        (i + 2 < line.size() && line[i + 1] >= '1' && line[i + 1] <= '9' && line[i + 2] == '('))) {
                const size_t valueAt = line.find('(', i) + 1;
                // Drops records of earlier lines that were not matched, so they cannot hold up the
                // later ones.
                while (next != file.sites.end() && next->first.first < lineNumber)
                    ++next;
                if (next != file.sites.end() && next->first.first == lineNumber) {
                    SiteValue value;
                    // The readers are tried from strict to loose: the int reader must come before
                    // the double reader, which would also accept "5".
                    const bool isText = ReadStringValue(line, valueAt, value);
                    const bool isInt = !isText && ReadIntValue(line, valueAt, mNamedConstants, value);
                    const bool isDouble = !isText && !isInt && ReadDoubleValue(line, valueAt, value);
                    if (!isText && !isInt && !isDouble) {
                        mMessage("MODVAL ERROR", ErrorOnLine(path, lineNumber, ".  Parsing Error."));
                        return false;
                    }
                    TweakRecordHead* const record = next->second;
                    // Registering here writes to a file and site that are already in the maps, so
                    // nothing is inserted and next stays valid.
                    TweakHolder* const holder = record->notRegistered ? Register(record) : GetTweakHolder(*record);
                    holder->intValue = value.intValue;
                    holder->doubleValue = value.doubleValue;
                    // TweakValue returns a pointer into this string for text sites, so a pointer
                    // got earlier must not be kept across a re-read.
                    holder->textValue = value.text;
                    holder->hasValue = true;
                    ++next;
                }
                // Scanning resumes at the value itself, so a string literal is entered as a string
                // and an "M(" inside it is not taken for a site.
                i = valueAt;
            } else {
                ++i;
            }
        }
        // A literal or line comment only goes on past a line that ends in a backslash.
        if (inString && !continues)
            inString = false;
        if (inLineComment)
            inLineComment = continues;
    }
    // A string or line comment is still open here only if the last line read ended in a backslash;
    // a block comment stays open until its end mark is found.
    const char* const open = inString         ? ": Error parsing quotes"
                             : inLineComment  ? ": Error parsing c++ comment"
                             : inBlockComment ? ": Error parsing c comment"
                                              : nullptr;
    if (open != nullptr) {
        mMessage("MODVAL ERROR", ErrorOnLine(path, lineNumber, open));
        return false;
    }
    return true;
}

// The linker marks where the section of site records begins and ends; without any site the
// section, and so both names, do not exist.
extern "C" {
// Being weak, the names link even without the section and then have a null address, which
// TweakableValues tests before scanning.
extern char __start_quor_modval[] __attribute__((weak));
extern char __stop_quor_modval[] __attribute__((weak));
}

namespace {

// The registry is built on first use, so a site that runs during static initialisation can already
// register.
TweakRegistry& ProgramRegistry()
{
    // A developer's tool: its messages are plain system boxes (standard error without a display).
    static TweakRegistry registry(
        [](const std::string& title, const std::string& text) { plat::ShowMessageBox(text, title, plat::MB_OK); });
    return registry;
}

}  // namespace

TweakHolder* RegisterTweakable(TweakRecordHead& record) { return ProgramRegistry().Register(&record); }

bool TweakableValues()
{
    TweakRegistry& registry = ProgramRegistry();
    // A baseline of zero means no look has been taken yet. It starts at the program file's own
    // time, so a source counts as changed only when newer than the running program.
    if (registry.Baseline() == 0) {
        registry.SetBaseline(plat::FileModifiedTime("/proc/self/exe"));
        if (__start_quor_modval != nullptr && __stop_quor_modval != nullptr)
            registry.ScanRecords(__start_quor_modval, __stop_quor_modval);
    }
    return registry.Reparse();
}

}  // namespace Quor
