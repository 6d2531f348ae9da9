// Brambleway's entry point. The application object is not built yet: for now the program
// only sets up the platform layer and says what it is and where it keeps its files.
#include <cstdio>
#include <cstring>

#include "framework/core/CrashCatcher.h"
#include "platform/FileSystem.h"

int main(int argc, char** argv)
{
    Quor::InstallCrashCatcher();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Brambleway %s\n", BRAMBLEWAY_VERSION);
            return 0;
        }
    }
    std::printf("Brambleway %s\n", BRAMBLEWAY_VERSION);
    std::printf("This build holds the foundations only; the game itself is not playable yet.\n");
    std::printf("Program folder:  %s\n", plat::ProgramFolder().c_str());
    std::printf("Settings folder: %s\n", plat::ConfigHome().c_str());
    std::printf("Save folder:     %sKestrelsoft/Brambleway/SaveData/\n", plat::DataHome().c_str());
    return 0;
}
