// A hang-up in the middle of a level (the terminal the game was started from closed) ends the
// game as SIGTERM does: the running level is saved and the program quits with 0. The next start,
// in the same home, continues that level with the score it had. The first run is a child process,
// so that a hang-up that killed it could not take the check with it.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "game/play/GameSession.h"
#include "game/screens/SelectGameMenu.h"
#include "tests/flow/game/DrivenGame.h"

namespace {

constexpr const char* kTag = "hang-up flow";
constexpr const char* kPlayer = "Night Owl";

class HangUpGame : public DrivenGame {
public:
    HangUpGame() : DrivenGame(kTag, 30000)
    {
        mSteps = IntoFirstLevel(kPlayer);
        mSteps.insert(mSteps.end(),
                      {
                          {"one chain", [this] { return Playable(); }, [this] { return DragScoringChain(); }},
                          {"hang up", [this] { return Playable() && GetGameSession()->GetScore() > 0; },
                           [this] {
                               mScore = GetGameSession()->GetScore();
                               mHangUpUpdate = mUpdateCount;
                               std::raise(SIGHUP);
                               return true;
                           }},
                      });
    }
    // The quit came from the hang-up, not from the update limit running out.
    bool QuitOnHangUp() const { return mHangUpUpdate > 0 && mUpdateCount - mHangUpUpdate < 100; }
    int mScore = 0;
    int64_t mHangUpUpdate = 0;
};

class ContinueGame : public DrivenGame {
public:
    ContinueGame() : DrivenGame(kTag, 30000)
    {
        mSteps = {
            ClickTitle(),
            StartAdventureWithoutTips(),
            PressOn<SelectGameMenu>("continue", "BTN_CONTINUEADV"),
            {"level continued", [] { return true; },
             [this] {
                 if (!Playable()) {
                     PressFirst({"BTN_DONE", "BTN_CONTINUE"});
                     return false;
                 }
                 mScore = GetGameSession()->GetScore();
                 return true;
             }},
            PauseLevel(),
            SaveAndExit(),
            Quit(),
        };
    }
    int mScore = -1;
};

// The first run in a child: its score comes back through the pipe; the exit status says how it ended.
bool RunUntilHangUp(int& score)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return false;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        int played = 0;
        std::string folder;
        bool promptly = false;
        const bool allSteps = RunToQuit(std::make_unique<HangUpGame>(), folder, [&](HangUpGame& game) {
            played = game.mScore;
            promptly = game.QuitOnHangUp();
        });
        if (allSteps && !promptly)
            std::fprintf(stderr, "%s: the game did not quit on the hang-up\n", kTag);
        const bool sent = ::write(channel[1], &played, sizeof played) == sizeof played;
        std::fflush(nullptr);
        ::_exit(allSteps && promptly && sent ? 0 : 1);
    }
    ::close(channel[1]);
    const bool received = ::read(channel[0], &score, sizeof score) == sizeof score;
    ::close(channel[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: the hung-up run ended with %s %d, not a normal quit\n", kTag,
                     WIFSIGNALED(status) ? "signal" : "exit code",
                     WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
        return false;
    }
    return received && score > 0;
}

}  // namespace

int main()
{
    int hungUpScore = 0;
    if (!RunUntilHangUp(hungUpScore))
        return 1;
    int continuedScore = -1;
    std::string folder;
    if (!RunToQuit(std::make_unique<ContinueGame>(), folder, [&](ContinueGame& game) { continuedScore = game.mScore; }))
        return 1;
    if (continuedScore != hungUpScore) {
        std::fprintf(stderr, "%s: the level continued with %d points, the hang-up left it at %d\n", kTag,
                     continuedScore, hungUpScore);
        return 1;
    }
    std::printf("%s: hung up mid-level at %d points, quit normally, continued with them\n", kTag, hungUpScore);
    return 0;
}
