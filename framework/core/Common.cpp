/*
 * Converts text between cases, encodings and numbers, formats it, and splits and joins paths
 * written with either slash. The two number parsers signal failure by their return value and then
 * leave 0 in the result. Format and DebugPrint share FormatVarArgs, which grows the buffer; file
 * access goes to the platform layer. The state kept here is the application data path and the busy
 * depth.
 */
#include "framework/core/Common.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <vector>

#include "framework/core/MersenneTwister.h"
#include "platform/DebugLog.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace Quor {

namespace {

std::string gAppDataPath;
int gBusyDepth = 0;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Position of the last '\' or '/', npos when there is none.
size_t LastSeparator(const std::string& path)
{
    const size_t back = path.rfind('\\');
    const size_t forward = path.rfind('/');
    // npos is the largest size_t, so the comparison below would prefer a missing separator to a
    // real one; both npos cases must be settled first.
    if (back == std::string::npos)
        return forward;
    if (forward == std::string::npos)
        return back;
    return back > forward ? back : forward;
}

// Only ASCII letters change case, as in the C locale the program never leaves.
std::string ChangeAsciiCase(const std::string& text, char fromA, char toA)
{
    std::string result = text;
    for (char& c : result) {
        if (c >= fromA && c <= fromA + 25)
            c = static_cast<char>(c - fromA + toA);
    }
    return result;
}

}  // namespace

std::string ToUpper(const std::string& text) { return ChangeAsciiCase(text, 'a', 'A'); }

std::string ToLower(const std::string& text) { return ChangeAsciiCase(text, 'A', 'a'); }

std::u16string ToWide(const std::string& text)
{
    std::u16string result;
    result.reserve(text.size());
    // The cast keeps bytes above 0x7F positive where char is signed: byte 0xE9 is looked up as
    // 233, not as -23.
    for (const char c : text)
        result += static_cast<char16_t>(plat::Cp1252ToUnicode(static_cast<uint8_t>(c)));
    return result;
}

std::string ToNarrow(const std::u16string& text)
{
    std::string result;
    result.reserve(text.size());
    for (const char16_t c : text) {
        uint8_t byte = 0;
        // One character without a code page byte discards the whole text, so an empty result means
        // empty input or a failed conversion.
        if (!plat::UnicodeToCp1252(c, byte))
            return std::string();
        result += static_cast<char>(byte);
    }
    return result;
}

std::string TrimWhitespace(const std::string& text)
{
    // std::isspace is undefined for negative values other than EOF, so bytes above 0x7F must pass
    // through unsigned char.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    size_t first = 0;
    while (first < text.size() && isSpace(text[first]))
        ++first;
    size_t last = text.size();
    while (last > first && isSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// A leading '-' is remembered; an 'x' is allowed only at index 1 of the whole text while the value
// is still 0 and switches to base 16. So "-" gives 0, "-x10" gives -16 and "-0x10" fails. Stored
// files and data depend on these rules, odd as they are. Overflow wraps as 32-bit arithmetic.
bool ParseInt(const std::string& text, int& result)
{
    result = 0;
    if (text.empty())
        return false;
    uint32_t value = 0;
    uint32_t base = 10;
    size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative)
        i = 1;
    // For "0x1F" the 0 keeps value at 0, the x at index 1 sets base 16, then 1 gives 1 and F gives
    // 1 * 16 + 15 = 31. "0x" alone succeeds with 0; "x10" fails, its x being at index 0.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if ((c == 'x' || c == 'X') && i == 1 && value == 0) {
            base = 16;
            continue;
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            return false;
        }
        value = value * base + digit;
    }
    // Negating as unsigned avoids signed overflow, so "-2147483648" comes out exactly as the
    // lowest int.
    if (negative)
        value = 0u - value;
    result = static_cast<int>(value);
    return true;
}

// Accepts an optional minus, digits and one dot; no exponent, spaces or plus sign. "2.75" builds
// 2, then adds 7 * 0.1 and 5 * 0.01. The weights are rounded products, so the last bits can differ
// from strtod. A lone "-" or "." succeeds as zero.
bool ParseDouble(const std::string& text, double& result)
{
    result = 0.0;
    if (text.empty())
        return false;
    double value = 0.0;
    bool afterDot = false;
    double fraction = 0.1;  // weight of the next digit after the '.'
    size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative)
        i = 1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (!afterDot) {
                value = value * 10.0 + (c - '0');
            } else {
                value += (c - '0') * fraction;
                fraction *= 0.1;
            }
        } else if (c == '.' && !afterDot) {
            afterDot = true;
        } else {
            return false;
        }
    }
    result = negative ? -value : value;
    return true;
}

std::string FormatWithCommas(int value)
{
    if (value < 0)
        return std::string();
    const std::string digits = std::to_string(value);
    std::string result;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come form whole groups of three: 1234567 has 6
        // left at index 1 and 3 left at index 4, giving 1,234,567. A negative value never gets
        // here.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += ',';
        result += digits[i];
    }
    return result;
}

std::string FormatVarArgs(const char* format, va_list args)
{
    // A result that fills the buffer exactly has lost its last character to the terminator, so
    // only a count below the size fits. Each attempt formats from its own copy of the arguments.
    constexpr size_t kLimit = 1000000;
    size_t size = 160;
    std::vector<char> buffer;
    for (;;) {
        buffer.assign(size, '\0');
        va_list copy;
        va_copy(copy, args);
        const int written = std::vsnprintf(buffer.data(), size, format, copy);
        va_end(copy);
        if (written >= 0 && static_cast<size_t>(written) < size)
            return std::string(buffer.data(), static_cast<size_t>(written));
        // Doubling from 160 first passes the limit at 1310720 bytes. A text still too long there
        // is returned cut; an encoding error, a negative count, also runs through the sizes before
        // giving an empty text.
        if (size >= kLimit)
            return written < 0 ? std::string() : std::string(buffer.data());
        size *= 2;
    }
}

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = FormatVarArgs(format, args);
    va_end(args);
    return result;
}

void DebugPrint(const char* format, ...)
{
    if (!plat::DebugLogEnabled())
        return;
    va_list args;
    va_start(args, format);
    const std::string text = FormatVarArgs(format, args);
    va_end(args);
    plat::DebugOutput(text);
}

int FindNoCase(const std::string& text, const std::string& part)
{
    // Changing ASCII case keeps every byte in place, so the position found in the copy also holds
    // for text. An empty part is found at 0.
    const std::string lowerText = ToLower(text);
    const size_t pos = lowerText.find(ToLower(part));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

// Texts differing only in case are not less in either direction, so an ordered container using
// this treats them as one key.
bool StringLessNoCase(const std::string& a, const std::string& b)
{
    return ::strcasecmp(a.c_str(), b.c_str()) < 0;
}

// Applies the leading components of path to the end of the base folder: "..\data\a.txt" against
// "C:\game\bin" drops "bin", then adds "data" and gives "C:\game\data\a.txt". The first ordinary
// component ends the loop, so a ".." after it stays in the result. A path with a drive is returned
// as it stands.
std::string ResolvePath(const std::string& path, const std::string& baseFolder)
{
    if (path.size() >= 2 && path[1] == ':')
        return path;
    const bool backslashes = path.find('\\') != std::string::npos || baseFolder.find('\\') != std::string::npos;
    const char separator = backslashes ? '\\' : '/';

    std::string drive;
    std::string base = baseFolder;
    if (base.size() >= 2 && base[1] == ':') {
        drive = base.substr(0, 2);
        base.erase(0, 2);
    }
    if (!base.empty() && !IsSeparator(base.back()))
        base += separator;

    std::string rest = path;
    while (!base.empty()) {
        const size_t pos = rest.find_first_of("\\/");
        if (pos == std::string::npos)
            break;
        const std::string component = rest.substr(0, pos);
        rest.erase(0, pos + 1);
        if (component == "..") {
            // The base ends with a separator; its last component starts after the one before.
            size_t start = base.size() - 1;
            while (start > 0 && !IsSeparator(base[start - 1]))
                --start;
            // A base already ending in ".." cannot be shortened, so another is added: "../x"
            // against ".." gives "../../x".
            const std::string last = base.substr(start, base.size() - 1 - start);
            if (last == "..")
                base += std::string("..") + separator;
            else
                base.erase(start);
        } else if (component == ".") {
            continue;
        } else if (component.empty()) {
            // A leading separator restarts at the root of the base's drive: "\x" against "C:\game"
            // gives "C:\x".
            base = std::string(1, separator);
            break;
        } else {
            base += component + separator;
            break;
        }
    }

    std::string result = drive + base + rest;
    const char other = separator == '\\' ? '/' : '\\';
    for (char& c : result) {
        if (c == other)
            c = separator;
    }
    return result;
}

std::string GetFileBaseName(const std::string& path)
{
    const size_t slash = LastSeparator(path);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Searching after the folder is cut off keeps a dot in a folder name from counting. "a.tar.gz"
    // gives "a.tar", ".cfg" an empty name.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string GetFolderPart(const std::string& path)
{
    const size_t slash = LastSeparator(path);
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string StripTrailingSlash(const std::string& path)
{
    if (!path.empty() && IsSeparator(path.back()))
        return path.substr(0, path.size() - 1);
    return path;
}

std::string EnsureTrailingSlash(const std::string& path)
{
    // An empty path stays empty, since a separator added to it would name the root.
    if (path.empty() || IsSeparator(path.back()))
        return path;
    return path + '\\';
}

void MakeDirectories(const std::string& path)
{
    if (!path.empty())
        (void)plat::MakeDirectories(plat::ToNativePath(path), 0700);
}

bool DeleteFolderTree(const std::string& folder)
{
    if (folder.size() < 2)
        return false;
    return plat::DeleteTreeNoFollow(folder);
}

int64_t GetFileModifiedTime(const std::string& path) { return plat::FileModifiedTime(path); }

std::string GetCommonAppDataFolder() { return StripTrailingSlash(plat::DataHome()); }

std::string GetAppDataPath() { return gAppDataPath; }

void SetAppDataPath(const std::string& folder)
{
    gAppDataPath = EnsureTrailingSlash(folder);
}

// Changes no permissions: it looks the path up and answers whether what was found is writable.
bool AllowEveryoneAccess(const std::string& path)
{
    const std::string found = plat::FindExistingPath(path);
    return !found.empty() && plat::IsWritable(found);
}

void SeedRandom(uint32_t seed) { FrameworkRandom().Seed(seed); }

void AdjustBusyDepth(bool leaving)
{
    if (!leaving)
        ++gBusyDepth;
    else if (gBusyDepth > 0)
        --gBusyDepth;
}

int GetBusyDepth() { return gBusyDepth; }

}  // namespace Quor
