// Packs every file below a folder into a pak archive, deterministically: names sorted, one
// fixed time stamp, so the same folder always gives the same archive.
#include "framework/core/PakWriter.h"

#include <cstdio>
#include <cstring>
#include <vector>
#include <string>

int main(int argc, char** argv)
{
    // Leading "--skip <subfolder>" pairs leave top-level subfolders out of the archive.
    std::vector<std::string> skipFolders;
    int arg = 1;
    while (arg + 1 < argc && std::strcmp(argv[arg], "--skip") == 0) {
        skipFolders.push_back(argv[arg + 1]);
        arg += 2;
    }
    if (argc - arg != 2) {
        std::fprintf(stderr, "usage: pakwriter [--skip <subfolder>]... <folder> <output.pak>\n");
        return 2;
    }
    std::string error;
    size_t fileCount = 0;
    if (!PakWriter::PackFolder(argv[arg], argv[arg + 1], error, fileCount, skipFolders)) {
        std::fprintf(stderr, "pakwriter: %s\n", error.c_str());
        return 1;
    }
    std::printf("pakwriter: %zu files packed into %s\n", fileCount, argv[arg + 1]);
    return 0;
}
