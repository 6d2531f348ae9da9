// A level played in the real program, driven by clicks and drags pushed as SDL events through
// the main loop, in a fresh home: the first player's name, a new adventure from the main menu,
// the travel map's done button, the first story page, a few chains on the board, then the pause
// menu's save and exit back to the main menu, and quit. Run from a run folder with the data set;
// ends with 0 when every step was reached and the saved game holds the score that was made.
#include <cstdio>
#include <memory>
#include <string>

#include "game/play/GameSession.h"
#include "game/shell/save/PlayerProfile.h"
#include "tests/flow/game/DrivenGame.h"

namespace {

constexpr const char* kTag = "play flow";
constexpr const char* kPlayer = "Level Tester";
constexpr int kChainsToPlay = 3;

class PlayFlowGame : public DrivenGame {
public:
    PlayFlowGame() : DrivenGame(kTag, 30000)
    {
        mSteps = IntoFirstLevel(kPlayer);
        mSteps.insert(mSteps.end(), {PlayChains(kChainsToPlay), PauseLevel(), SaveAndExit(), Quit()});
    }

    void RunUpdate() override
    {
        DrivenGame::RunUpdate();
        if (GameSession* session = GetGameSession())
            mScore = session->GetScore();
    }

    int mScore = 0;
};

}  // namespace

int main()
{
    int score = 0;
    bool saved = false;
    std::string savedHabitat;
    std::string folder;
    const bool allSteps = RunToQuit(std::make_unique<PlayFlowGame>(), folder, [&](PlayFlowGame& game) {
        score = game.mScore;
        const PlayerProfile* profile = game.GetProfiles().GetCurrentProfile();
        saved = profile && profile->adventuresStarted > 0 && profile->score == score && score > 0;
        savedHabitat = profile ? profile->habitatName : std::string();
    });
    if (!allSteps)
        return 1;
    if (!saved) {
        std::fprintf(stderr, "%s: the saved game does not hold the score %d\n", kTag, score);
        return 1;
    }
    std::printf("%s: new adventure, map, story page, chains for %d points, saved in %s, quit\n", kTag, score,
                savedHabitat.c_str());
    return 0;
}
