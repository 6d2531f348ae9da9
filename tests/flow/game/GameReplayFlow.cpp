// A level of the real program recorded as a demo and played back from it.
// Run with the data set's folder as the last argument.
//   record DEMO: the title, the first player's name, a new adventure, the travel map, the first
//     letter, a few chains on the board, pause, save and exit, and quit, driven by input pushed
//     through the main loop and recorded into DEMO. It starts from an options file with the
//     tutorial tips off, which the demo carries like every other save file it read.
//   play DEMO: the demo played back with no input of its own.
//   play-close DEMO: the same, with the window closed half way (at update 2000, in the level).
//   play-jump DEMO TEXT: the same, with the "Jump To Time" dialog opened by its key at update
//     500; it prints what the dialog's field showed, types TEXT over it and takes Ok with Return.
//   play-jump-click DEMO TEXT: the same, taking Ok with a mouse click while the replayed run is
//     inactive (it never had a window manager's focus); it fails when the click is not taken.
// Both print the screens they went through with the update each came up at, the score at quit
// and a digest of every save file the game wrote, for record-and-replay.sh to compare.
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/EditWidget.h"
#include "framework/widgets/KeyCodes.h"
#include "framework/widgets/WidgetManager.h"
#include "game/play/GameSession.h"
#include "game/screens/GameMap.h"
#include "game/screens/MainMenu.h"
#include "game/shell/BasicMenu.h"
#include "game/shell/MenuItem.h"
#include "game/shell/save/GameOptions.h"
#include "game/shell/save/SaveFiles.h"
#include "platform/Clock.h"
#include "platform/EventPump.h"
#include "platform/FileSystem.h"
#include "tests/flow/game/DrivenGame.h"

namespace {

constexpr const char* kPlayer = "Replay Tester";

// FNV-1a over the bytes, with the length: enough to tell two versions of a save file apart.
std::string Digest(const std::vector<uint8_t>& bytes)
{
    uint64_t hash = 1469598103934665603ull;
    for (const uint8_t byte : bytes)
        hash = (hash ^ byte) * 1099511628211ull;
    char text[48];
    std::snprintf(text, sizeof text, "%zu:%016llx", bytes.size(), static_cast<unsigned long long>(hash));
    return text;
}

std::string FileName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Passes everything on to the game's own store and keeps the last bytes written to each file,
// whether or not they reached the disk (a playback writes nothing).
class WrittenFiles : public SaveFileStore {
public:
    void Wrap(SaveFileStore& inner) { mInner = &inner; }
    SaveReadStatus ReadFile(const std::string& path, std::vector<uint8_t>& bytes) override
    {
        return mInner->ReadFile(path, bytes);
    }
    bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes) override
    {
        mLast[FileName(path)] = bytes;
        return mInner->ReplaceFile(path, bytes);
    }
    bool MoveAside(const std::string& path, const std::string& keptPath) override
    {
        return mInner->MoveAside(path, keptPath);
    }

    std::map<std::string, std::vector<uint8_t>> mLast;

private:
    SaveFileStore* mInner = nullptr;
};

// The topmost screen's class, empty while none is up.
std::string TopScreen(Quor::WidgetManager* manager)
{
    const Quor::WidgetContainer::WidgetList& widgets = manager->GetChildren();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        Quor::Widget* const widget = *it;
        if (dynamic_cast<MenuItem*>(widget) ||
            (!dynamic_cast<BasicMenu*>(widget) && !dynamic_cast<GameSession*>(widget)))
            continue;
        return typeid(*widget).name();
    }
    return std::string();
}

// The first widget of that kind in the tree (depth first) that passes the check.
template <typename Kind, typename Check>
Kind* FindWidget(const Quor::WidgetContainer& parent, const Check& check)
{
    for (Quor::Widget* const widget : parent.GetChildren()) {
        if (auto* const found = dynamic_cast<Kind*>(widget); found && check(*found))
            return found;
        if (Kind* const inside = FindWidget<Kind>(*widget, check))
            return inside;
    }
    return nullptr;
}

// A game that notes what the comparison needs; Game is the recording's driven game or the plain
// application for a playback.
template <typename Game>
class ObservedGame : public Game {
public:
    template <typename... Args>
    ObservedGame(const std::string& switchName, const std::string& demo, const std::string& data, Args&&... args)
        : Game(std::forward<Args>(args)...)
    {
        this->mCommandLine = {switchName, "-demofile=" + demo, "-changedir=" + data};
        mWrites.Wrap(Game::GetSaveFiles());
    }

    void RunUpdate() override
    {
        Game::RunUpdate();
        const std::string top = TopScreen(this->GetWidgetManager());
        if (top != mTop) {
            mTop = top;
            if (!top.empty())
                mScreens += (mScreens.empty() ? "" : " ") + top + "@" + std::to_string(this->mUpdateCount);
        }
        if (GameSession* session = this->GetGameSession())
            mScore = session->GetScore();
        if (this->mUpdateCount == mCloseAtUpdate)
            plat::PushCloseEvent(this->GetMainWindowId());
        if (mJump && this->mUpdateCount == kJumpAtUpdate)
            plat::PushTextEvent(this->GetMainWindowId(), "j");
    }

    // The playback's dialogs run a loop of their own that only draws: the jump dialog is read and
    // answered from here once it is up.
    bool RedrawScreen() override
    {
        if (mJump && !mJumpShown && this->mDemoDialogOpen) {
            Quor::WidgetManager& manager = *this->GetWidgetManager();
            const auto* const edit =
                FindWidget<Quor::EditWidget>(manager, [](const Quor::EditWidget&) { return true; });
            const auto* const ok =
                FindWidget<Quor::ButtonWidget>(manager, [](const Quor::ButtonWidget& b) { return b.mLabel == "Ok"; });
            if (edit && ok) {
                mJumpShown = true;
                mJumpField = edit->mString;
                const uint32_t window = this->GetMainWindowId();
                plat::PushTextEvent(window, mJumpText);
                if (mJumpByClick) {
                    // The replayed run is inactive here: a run without a window manager never
                    // had the focus.
                    if (this->mActive) {
                        std::fprintf(stderr, "play-jump-click: the replayed run was active at the jump\n");
                        mClickFailed = true;
                    }
                    int x = ok->mX + ok->mWidth / 2;
                    int y = ok->mY + ok->mHeight / 2;
                    for (const Quor::WidgetContainer* parent = ok->GetParent(); parent; parent = parent->GetParent()) {
                        x += parent->mX;
                        y += parent->mY;
                    }
                    plat::PushMouseMoveEvent(window, x, y);
                    plat::PushMouseButtonEvent(window, x, y, 1, true);
                    plat::PushMouseButtonEvent(window, x, y, 1, false);
                    mClickedAt = plat::TickCount();
                } else {
                    PushReturn(window);  // takes the default button, Ok
                }
            }
        } else if (mClickedAt != 0 && this->mDemoDialogOpen && !mReturnAfterClick &&
                   plat::TickDelta(plat::TickCount(), mClickedAt) > 3000) {
            // Return closes the dialog the click left open, so that the test fails, not hangs.
            std::fprintf(stderr, "play-jump-click: the click on Ok did not close the jump dialog\n");
            mClickFailed = mReturnAfterClick = true;
            PushReturn(this->GetMainWindowId());
        }
        return Game::RedrawScreen();
    }

    static void PushReturn(uint32_t window)
    {
        plat::PushKeyEvent(window, Quor::KEYCODE_RETURN, true);
        plat::PushKeyEvent(window, Quor::KEYCODE_RETURN, false);
    }

    // A playback whose demo runs out before its quit came ends by itself (exit code 1). Should it
    // wait on its last update instead, it is made to quit, so that the test fails, not hangs.
    bool LoopStep(bool* updateRan = nullptr) override
    {
        if (this->IsPlayingDemo() && this->GetDemoStream().IsEnded() && !this->IsShuttingDown()) {
            const uint32_t now = plat::TickCount();
            if (mEndedAt == 0)
                mEndedAt = now;
            if (plat::TickDelta(now, mEndedAt) > 3000 && !mStalled) {
                std::fprintf(stderr, "play: the demo ended and the game did not quit\n");
                mStalled = true;
                this->RequestShutdown();
            }
        }
        return Game::LoopStep(updateRan);
    }

    SaveFileStore& GetSaveFiles() override { return mWrites; }

    // The lines record-and-replay.sh compares.
    void Print() const
    {
        std::printf("screens: %s\n", mScreens.c_str());
        std::printf("score: %d\n", mScore);
        for (const auto& file : mWrites.mLast)
            std::printf("wrote %s: %s\n", file.first.c_str(), Digest(file.second).c_str());
        if (mJump)
            std::printf("jump dialog: %s\n", mJumpShown ? ("showed \"" + mJumpField + "\"").c_str() : "never opened");
    }

    static constexpr int kJumpAtUpdate = 500;
    WrittenFiles mWrites;
    int mCloseAtUpdate = -1;
    bool mJump = false;
    std::string mJumpText;
    bool mJumpByClick = false;
    bool mJumpShown = false;
    std::string mJumpField;
    uint32_t mClickedAt = 0;
    bool mClickFailed = false;
    bool mReturnAfterClick = false;

private:
    std::string mTop;
    std::string mScreens;
    int mScore = 0;
    uint32_t mEndedAt = 0;

public:
    bool mStalled = false;
};

class RecordedLevel : public DrivenGame {
public:
    RecordedLevel() : DrivenGame("record", 30000)
    {
        mSteps = {
            ClickTitle(),
            EnterPlayerName(kPlayer),
            PressOn<MainMenu>("start adventure", "BTN_START_ADVENTURE"),
            StartNewGame(),
            PressOn<GameMap>("map: done", "BTN_DONE"),
            CloseFirstStoryPage(),
            PlayChains(3),
            PauseLevel(),
            SaveAndExit(),
            Quit(),
        };
    }

    void OnInitDone() override
    {
        // The tips would stop play at every step. They are switched off in the file the game
        // reads, not in the running game, so that the replay reads the same from the demo.
        DrivenGame::OnInitDone();
        const std::string folder = GetSaveFolder();
        PlatformSaveFiles disk;
        GameOptions options;
        options.tutorialTips = false;
        if (!SetUpSaveFolder(folder) || !options.Write(disk, folder))
            std::fprintf(stderr, "record: could not write the options to start from\n");
    }
};

// The recording's save files on the disk are what the game wrote.
bool DiskHoldsWhatWasWritten(const WrittenFiles& writes, const std::string& folder)
{
    for (const auto& file : writes.mLast) {
        std::vector<uint8_t> bytes;
        if (!plat::ReadWholeFile(folder + file.first, bytes) || bytes != file.second) {
            std::fprintf(stderr, "record: %s on the disk is not what the game wrote\n", file.first.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool closeHalfWay = argc == 4 && std::strcmp(argv[1], "play-close") == 0;
    const bool jumpByClick = argc == 5 && std::strcmp(argv[1], "play-jump-click") == 0;
    const bool jump = (argc == 5 && std::strcmp(argv[1], "play-jump") == 0) || jumpByClick;
    if ((argc != 4 || (std::strcmp(argv[1], "record") != 0 && std::strcmp(argv[1], "play") != 0 && !closeHalfWay)) &&
        !jump) {
        std::fprintf(stderr,
                     "usage: game_replay_flow record|play|play-close DEMO DATA_FOLDER\n"
                     "       game_replay_flow play-jump|play-jump-click DEMO DATA_FOLDER TEXT\n");
        return 1;
    }
    const std::string demo = argv[2];
    const std::string data = argv[3];
    if (std::strcmp(argv[1], "record") == 0) {
        auto game = std::make_unique<ObservedGame<RecordedLevel>>("-record", demo, data);
        const bool allSteps = game->RunSteps();
        const std::string folder = game->SaveFolder();
        game->Teardown();
        ObservedGame<RecordedLevel>& done = *game;
        const WrittenFiles writes = done.mWrites;
        done.Print();
        game.reset();  // writes the demo
        return allSteps && DiskHoldsWhatWasWritten(writes, folder) ? 0 : 1;
    }
    auto game = std::make_unique<ObservedGame<GameApp>>("-play", demo, data);
    if (closeHalfWay)
        game->mCloseAtUpdate = 2000;
    if (jump) {
        game->mJump = true;
        game->mJumpText = argv[4];
        game->mJumpByClick = jumpByClick;
    }
    game->Init();
    game->Start();
    game->Teardown();
    game->Print();
    const bool failed = game->mStalled || game->mClickFailed;
    game.reset();
    return failed ? 1 : 0;
}
