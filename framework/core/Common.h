// Small free functions the whole framework and the game share: text conversion and parsing,
// formatting, path arithmetic on Windows-style names, the few system questions the framework
// asks, and the application data folder.
// Texts are byte strings in Windows-1252; only ASCII letters change case, as in the C locale.
// Paths may use '\' or '/': the functions here work on the text, and whatever touches the disk
// goes through the platform's path helper.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

namespace Quor {

// ---- Text
std::string ToUpper(const std::string& text);
std::string ToLower(const std::string& text);

// Windows-1252 to and from 16-bit text. ToNarrow gives an empty text when a character has no
// Windows-1252 byte.
std::u16string ToWide(const std::string& text);
std::string ToNarrow(const std::u16string& text);

std::string TrimWhitespace(const std::string& text);

// Decimal, or hexadecimal after "0x"; see the .cpp for the exact (and odd) rules. On failure the
// result is 0.
bool ParseInt(const std::string& text, int& result);
// Digits with an optional '.' and leading '-'; no exponent. On failure the result is 0.
bool ParseDouble(const std::string& text, double& result);

// "1,234,567"; "0" for 0; an empty text for a negative number.
std::string FormatWithCommas(int value);

std::string FormatVarArgs(const char* format, va_list args);
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats and writes to the debug output (standard error when the debug log is switched on).
void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Index of the first occurrence ignoring ASCII case, -1 when none.
int FindNoCase(const std::string& text, const std::string& part);
// The order of the maps keyed by name (stricmp order).
bool StringLessNoCase(const std::string& a, const std::string& b);
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const { return StringLessNoCase(a, b); }
};

// ---- Paths
// Joins a relative path to a folder, resolving the path's leading "." and ".." components.
std::string ResolvePath(const std::string& path, const std::string& baseFolder);
std::string GetFileBaseName(const std::string& path);
std::string GetFolderPart(const std::string& path);
std::string StripTrailingSlash(const std::string& path);
std::string EnsureTrailingSlash(const std::string& path);
// Creates every folder along the path (private to the user); failures are ignored.
void MakeDirectories(const std::string& path);
// Removes the folder and its contents without following symbolic links; false when anything
// could not be removed or the name is shorter than 2 characters.
bool DeleteFolderTree(const std::string& folder);
// Seconds since 1970-01-01 UTC of the file's last change; 0 when it is not found.
int64_t GetFileModifiedTime(const std::string& path);

// ---- System
// The per-user folder the application's data lives under (the XDG data home, without its
// trailing separator); the application appends company and product.
std::string GetCommonAppDataFolder();
std::string GetAppDataPath();
void SetAppDataPath(const std::string& folder);

// Files are the user's own here: nothing is widened. True when the path exists and the user may
// write to it, which is what callers want to know.
bool AllowEveryoneAccess(const std::string& path);

// ---- Other
void SeedRandom(uint32_t seed);
void AdjustBusyDepth(bool leaving);
int GetBusyDepth();

}  // namespace Quor
