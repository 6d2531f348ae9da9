// Brambleway's entry point. The application object is not built yet: for now the program only
// sets up the platform layer and says what it is and where it keeps its files.
#include <cstdio>
#include <cstring>

#include "framework/core/Common.h"
#include "framework/core/CrashCatcher.h"
#include "game/shell/SaveFiles.h"
#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"

namespace {

// The names the game gives itself; the application object will set them the same way.
const char kCompany[] = "Kestrelsoft";
const char kProduct[] = "Brambleway";
const char kRegistryKey[] = "Lanternbay\\Kestrelsoft\\Fennrow\\BWEN";

}  // namespace

int main(int argc, char** argv)
{
    Quor::InstallCrashCatcher();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Brambleway %s\n", BRAMBLEWAY_VERSION);
            return 0;
        }
    }
    const std::string dataHome = Quor::GetCommonAppDataFolder();
    if (dataHome.empty())
        std::fprintf(stderr, "No home folder (HOME is unset and the user has none): settings and saved games are off.\n");
    else
        Quor::SetAppDataPath(dataHome + "/" + kCompany + "/" + kProduct + "/");
    const plat::SettingsStore settings(kRegistryKey);

    std::printf("Brambleway %s\n", BRAMBLEWAY_VERSION);
    std::printf("This build holds the foundations: the platform layer, the framework, the physics\n"
                "library, the game's content, save files and data set. The game itself is not\n"
                "playable yet.\n");
    std::printf("Program folder:  %s\n", plat::ProgramFolder().c_str());
    std::printf("Settings file:   %s\n", settings.FilePath().c_str());
    std::printf("Data folder:     %s\n", Quor::GetAppDataPath().c_str());
    const std::string saveFolder = GetSaveFolder();
    std::printf("Save folder:     %s\n", saveFolder.empty() ? "(none: no home folder)" : saveFolder.c_str());
    const std::string runtime = plat::SingleInstance::RuntimeFolder();
    std::printf("Runtime folder:  %s\n", runtime.empty() ? "(none available)" : runtime.c_str());
    return 0;
}
