#include "platform/LinkOpener.h"

#include <strings.h>
#include <sys/stat.h>

#include <vector>

#include "platform/FileSystem.h"
#include "platform/Spawn.h"

namespace plat {

namespace {
// A shortcut file is a few lines; a big file is not one.
constexpr off_t kMaxUrlFileSize = 64 * 1024;
}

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
    const std::string found = FindExistingPath(path);
    struct stat st {};
    if (found.empty() || ::stat(found.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxUrlFileSize)
        return std::string();
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(found, bytes))
        return std::string();
    const std::string text(bytes.begin(), bytes.end());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (::strncasecmp(line.c_str(), "URL=", 4) == 0)
            return line.substr(4);
    }
    return std::string();
}

bool OpenUrlFile(const std::string& path) { return OpenLink(ReadUrlFileAddress(path)); }

}  // namespace plat
