/*
 * Hands a web address to the desktop through xdg-open, taken from the caller or from the first
 * "URL=" line of a shortcut file. Both ways end in OpenLink, which starts nothing unless
 * IsWebAddress agrees. A shortcut file that cannot be read yields an empty address, which is
 * refused there too.
 */
#include "platform/LinkOpener.h"

#include <strings.h>

#include <vector>

#include "platform/FileSystem.h"
#include "platform/Spawn.h"

namespace plat {

namespace {
// A shortcut file is a few lines; a big file is not one.
constexpr size_t kMaxUrlFileSize = 64 * 1024;
}  // namespace

bool IsWebAddress(const std::string& address)
{
    size_t schemeLength = 0;
    if (::strncasecmp(address.c_str(), "http://", 7) == 0)
        schemeLength = 7;
    else if (::strncasecmp(address.c_str(), "https://", 8) == 0)
        schemeLength = 8;
    if (schemeLength == 0 || address.size() <= schemeLength)
        return false;
    for (const char c : address) {
        // The cast keeps bytes from 0x80 up above the blanks where char is signed, so accented
        // letters pass.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

bool OpenLink(const std::string& address)
{
    if (!IsWebAddress(address))
        return false;
    return SpawnDetached({"xdg-open", address}, true);
}

std::string ReadUrlFileAddress(const std::string& path)
{
    std::vector<std::string> lines;
    if (ReadTextLines(path, kMaxUrlFileSize, lines) != TextFileStatus::Read)
        return std::string();
    for (const std::string& line : lines) {
        if (::strncasecmp(line.c_str(), "URL=", 4) == 0)
            return line.substr(4);
    }
    return std::string();
}

bool OpenUrlFile(const std::string& path) { return OpenLink(ReadUrlFileAddress(path)); }

}  // namespace plat
