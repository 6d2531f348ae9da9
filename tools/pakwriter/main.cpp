// Packs every file below a folder into a pak archive, deterministically: names sorted, one
// fixed time stamp, so the same folder always gives the same archive.
#include "framework/core/PakWriter.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pakwriter <folder> <output.pak>\n");
        return 2;
    }
    std::string error;
    size_t fileCount = 0;
    if (!PakWriter::PackFolder(argv[1], argv[2], error, fileCount)) {
        std::fprintf(stderr, "pakwriter: %s\n", error.c_str());
        return 1;
    }
    std::printf("pakwriter: %zu files packed into %s\n", fileCount, argv[2]);
    return 0;
}
