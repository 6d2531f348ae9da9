// The real program in a window of an X server (Xvfb), driven by clicks and keys pushed as SDL
// events, in a fresh home: the title, the first player's name, the main menu, a new adventure's
// travel map, its first level on the board and the pause menu, then save and exit and quit. At
// each of those four screens the window's contents are read back from the X server and compared
// by structure with the screen's layout, painted from the data set's pictures: the background,
// every button at its place, every tile in its cell (see ScreenStructure.h).
// Exit codes: 0 every screen had its layout, 1 a screen did not or a step was never reached,
// 77 no X display to test on. With SHOT_DUMP set to a folder, each checked screen and what it
// was compared with are left there as PPM files. The save files are checked after quitting.
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/Image.h"
#include "game/play/BoardTile.h"
#include "game/play/GameBoard.h"
#include "game/play/GameSession.h"
#include "game/screens/GameMap.h"
#include "game/screens/MainMenu.h"
#include "game/screens/PauseMenu.h"
#include "game/shell/content/Creature.h"
#include "game/shell/content/ResourceBinding.h"
#include "game/shell/save/PlayerProfile.h"
#include "platform/EventPump.h"
#include "tests/flow/game/DrivenGame.h"
#include "tests/flow/game/ScreenStructure.h"

namespace {

using shots::Part;
using shots::Picture;
using shots::Sprite;

constexpr const char* kTag = "screenshots";
constexpr const char* kPlayer = "Shot Tester";
constexpr int kWidth = 800;
constexpr int kHeight = 600;

Sprite SpriteOf(const Quor::Image* image) { return image ? shots::LoadSprite(image->mFilePath) : Sprite(); }

// A picture of the data set painted on a copy of the base.
Picture With(const Picture& base, const Quor::Image* image, int x, int y, bool mirrored = false)
{
    Picture painted = base;
    shots::Paint(painted, SpriteOf(image), x, y, mirrored);
    return painted;
}

class ScreenshotGame : public DrivenGame {
public:
    explicit ScreenshotGame(Display* display) : DrivenGame(kTag, 30000), mDisplay(display)
    {
        mSteps = {
            ClickTitle(),
            EnterPlayerName(kPlayer),
            {"main menu", [this] { return AtMainMenuWithPlayer() && Item("BTN_QUITGAME"); },
             [this] { return Shoot("main menu", [this] { return MainMenuParts(); }); }},
            {"start adventure", [this] { return Top<MainMenu>(); },
             [this] {
                 GetOptions().tutorialTips = false;  // the first level's letters are enough
                 return Press("BTN_START_ADVENTURE");
             }},
            StartNewGame(),
            {"travel map", [this] { return Top<GameMap>() && Item("BTN_DONE"); },
             [this] { return Shoot("travel map", [this] { return MapParts(); }); }},
            PressOn<GameMap>("map: done", "BTN_DONE"),
            CloseFirstStoryPage(),
            {"board", [this] { return Playable(); },
             [this] { return Shoot("board", [this] { return BoardParts(); }); }},
            PauseLevel(),
            {"pause menu", [this] { return Top<PauseMenu>() && Item("BTN_SAVEEXIT"); },
             [this] { return Shoot("pause menu", [this] { return PauseParts(); }); }},
            SaveAndExit(),
            Quit(),
        };
    }

    std::vector<std::string> mFailedScreens;

private:
    // Takes the screenshot a while after the pointer has left the buttons (no hover pictures),
    // and again a few times when it does not match yet: the server shows a frame a little later
    // than the program draws it.
    bool Shoot(const std::string& screen, const std::function<std::vector<Part>()>& parts)
    {
        if (mShotTries == 0)
            plat::PushMouseMoveEvent(GetMainWindowId(), kWidth - 4, kHeight - 4);
        if (++mShotTries < 4)
            return false;  // three steps of 30 updates for the pointer to leave and the frame to show
        Picture shot;
        const bool grabbed = shots::GrabWindow(mDisplay, kWidth, kHeight, shot);
        std::vector<Part> expected;
        if (grabbed) {
            mShot = shot;
            expected = parts();
        }
        const bool matched = grabbed && shots::CheckParts(screen, shot, expected);
        if (!matched && mShotTries < 10)
            return false;
        Dump(screen, shot, expected);
        if (!matched) {
            std::fprintf(stderr, "%s: %s: %s\n", kTag, screen.c_str(),
                         grabbed ? "the screen does not have its layout" : "no window to read back");
            mFailedScreens.push_back(screen);
        }
        mShotTries = 0;
        return true;
    }
    void Dump(const std::string& screen, const Picture& shot, const std::vector<Part>& parts) const
    {
        const char* const folder = std::getenv("SHOT_DUMP");
        if (!folder || shot.Empty())
            return;
        std::string name = screen;
        for (char& c : name)
            c = c == ' ' ? '-' : c;
        shots::WritePpm(std::string(folder) + "/" + name + ".ppm", shot);
        if (!parts.empty())
            shots::WritePpm(std::string(folder) + "/" + name + "-expected.ppm", parts.front().expected);
    }

    // ---- the layouts
    // Six large buttons in a column from y 215 (no publisher's logo files in the data set, so
    // the sixth, quit, is drawn mirrored), over the menu's background.
    std::vector<Part> MainMenuParts()
    {
        const Picture background = With(Picture(kWidth, kHeight), IMAGE_MENU_BACKGROUND, 0, 0);
        const int w = IMAGE_GAME_BUTTON_LARGE->GetWidth();
        const int h = IMAGE_GAME_BUTTON_LARGE->GetHeight();
        const char* const labels[] = {"BTN_START_ADVENTURE", "BTN_VIEWMYAWARDS", "BTN_OPTIONS",
                                      "BTN_HOWTOPLAY",       "BTN_SCORELIST",    "BTN_QUITGAME"};
        Picture whole = background;
        for (int row = 0; row < 6; ++row)
            shots::Paint(whole, SpriteOf(IMAGE_GAME_BUTTON_LARGE), (kWidth - w) / 2, 215 + row * h, row == 5);
        std::vector<Part> parts = {{"background", Quor::Rect(0, 0, kWidth, kHeight), whole, Picture()}};
        for (int row = 0; row < 6; ++row)
            parts.push_back({labels[row], Quor::Rect((kWidth - w) / 2, 215 + row * h, w, h), whole, background});
        return parts;
    }

    // The map picture with the done button centred 50 pixels above its bottom.
    std::vector<Part> MapParts()
    {
        const Picture map = With(Picture(kWidth, kHeight), IMAGE_GAME_GAMEMAP, 0, 0);
        const int w = IMAGE_GAME_BUTTON_LARGE->GetWidth();
        const int h = IMAGE_GAME_BUTTON_LARGE->GetHeight();
        const Quor::Rect done((kWidth - w) / 2, IMAGE_GAME_GAMEMAP->GetHeight() - 50, w, h);
        const Picture whole = With(map, IMAGE_GAME_BUTTON_LARGE, done.mX, done.mY);
        return {{"map", Quor::Rect(0, 0, kWidth, kHeight), whole, Picture()}, {"BTN_DONE", done, whole, map}};
    }

    // Every cell of the 6 x 6 board shows its creature's tile: compared with the tile of another
    // creature of the level in the same place, it must look like its own. The cells under the
    // bonus frame are left out: the frame washes them gold on purpose.
    std::vector<Part> BoardParts()
    {
        GameBoard& board = *GetGameSession()->GetBoard();
        const bool names = GetOptions().animalNames;
        std::vector<const Creature*> kinds;
        for (int cell = 0; cell < BoardGeometry::kCells; ++cell) {
            const BoardTile* tile = board.TileAtIndex(cell);
            if (tile && tile->mCreature && std::find(kinds.begin(), kinds.end(), tile->mCreature) == kinds.end())
                kinds.push_back(tile->mCreature);
        }
        const auto tileOver = [&](const Creature* creature, int x, int y) {
            Picture painted = With(mShot, creature->tileImage, x, y);
            if (names && creature->labelImage)
                shots::Paint(painted, SpriteOf(creature->labelImage), x, y);
            return painted;
        };
        const std::vector<int> framed = board.PatternCellList();
        std::vector<Part> parts;
        for (int cell = 0; cell < BoardGeometry::kCells; ++cell) {
            const BoardTile* tile = board.TileAtIndex(cell);
            if (!tile || !tile->mCreature || kinds.size() < 2 ||
                std::find(framed.begin(), framed.end(), cell) != framed.end())
                continue;
            const int x = BoardGeometry::kBoardX + BoardGeometry::kCellPitch * BoardGeometry::Column(cell) +
                          BoardGeometry::kTileOffsetX;
            const int y = BoardGeometry::kBoardY + BoardGeometry::kCellPitch * BoardGeometry::Row(cell);
            const Creature* other = kinds[0] == tile->mCreature ? kinds[1] : kinds[0];
            parts.push_back({"tile " + std::to_string(cell) + " " + tile->mCreature->name,
                             Quor::Rect(x, y, BoardGeometry::kTileSize, BoardGeometry::kTileSize),
                             tileOver(tile->mCreature, x, y), tileOver(other, x, y)});
        }
        return parts;
    }

    // The panel centred on the screen (over the paused level) with its four buttons.
    std::vector<Part> PauseParts()
    {
        const int pw = IMAGE_GAME_SUBMENU->GetWidth();
        const int ph = IMAGE_GAME_SUBMENU->GetHeight();
        const Quor::Rect panelArea((kWidth - pw) / 2, (kHeight - ph) / 2, pw, ph);
        const Picture panel = With(mShot, IMAGE_GAME_SUBMENU, panelArea.mX, panelArea.mY);
        const int w = IMAGE_GAME_BUTTON_LARGE->GetWidth();
        const int h = IMAGE_GAME_BUTTON_LARGE->GetHeight();
        const int x = panelArea.mX + (pw - w) / 2;
        const std::pair<const char*, int> buttons[] = {{"BTN_RESUMEGAME", PauseMenu::kResumeY},
                                                       {"BTN_RESTARTLEVEL", PauseMenu::kRestartY},
                                                       {"BTN_OPTIONS", PauseMenu::kOptionsY},
                                                       {"BTN_SAVEEXIT", PauseMenu::kSaveExitY}};
        Picture whole = panel;
        for (const auto& button : buttons)
            shots::Paint(whole, SpriteOf(IMAGE_GAME_BUTTON_LARGE), x, panelArea.mY + button.second);
        std::vector<Part> parts = {{"panel", panelArea, whole, Picture()}};
        for (const auto& button : buttons)
            parts.push_back({button.first, Quor::Rect(x, panelArea.mY + button.second, w, h), whole, panel});
        return parts;
    }

    Display* mDisplay;
    Picture mShot;
    int mShotTries = 0;
};

}  // namespace

int main()
{
    Display* const display = XOpenDisplay(nullptr);
    if (!display) {
        std::printf("%s: no X display\n", kTag);
        return 77;
    }
    std::vector<std::string> failed;
    std::string folder;
    const bool allSteps = RunToQuit(std::make_unique<ScreenshotGame>(display), folder,
                                    [&](ScreenshotGame& game) { failed = game.mFailedScreens; });
    XCloseDisplay(display);
    // Save and exit, then quit: the player with the saved game, the options and the scores.
    if (!allSteps || !failed.empty() || !QuitSavedFiles(kTag, folder, kPlayer))
        return 1;
    std::printf("%s: main menu, travel map, board and pause menu each have their layout\n", kTag);
    return 0;
}
