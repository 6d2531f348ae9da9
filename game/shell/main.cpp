// Brambleway's entry point: makes the application object, runs its start-up and main loop, and
// tears the game down explicitly once the loop has ended.
#include <cstdio>
#include <cstring>
#include <memory>

#include "framework/core/CrashCatcher.h"
#include "game/shell/GameApp.h"
#include "platform/StandardDescriptors.h"

int main(int argc, char** argv)
{
    plat::OpenClosedStandardDescriptors();
    Quor::InstallCrashCatcher();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Brambleway %s\n", BRAMBLEWAY_VERSION);
            return 0;
        }
    }
    auto app = std::make_unique<GameApp>();
    app->Init();
    app->Start();
    // Screens deferred during the last frame and those still open are deleted here, while the
    // widget manager and the resources they point to still exist.
    app->Teardown();
    // A quit that could not save everything has said what; its code says it too. The recorded
    // demo is written last, as the application object goes.
    const int code = app->ExitSaveFailed() ? 1 : 0;
    app.reset();
    return Quor::QuorAppBase::DemoWriteFailed() ? 1 : code;
}
