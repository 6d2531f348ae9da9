// A running level for the session's rule tests: the real GameSession as the board's host, a
// board built from a 6 x 6 text grid (tokens of BoardTestSupport.h), a level of the test habitat
// with goals, and the pictures the score pop-ups use, sized as in the data set. The habitat
// holds two copies of the level, so meeting the goals moves to a next level.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/play/GameSession.h"
#include "game/play/ScorePopup.h"
#include "tests/play/BoardTestSupport.h"

// The pop-up, cursor, tally and effect pictures, bound for the life of a test.
class BoundSessionPictures {
public:
    // Works through one table: for each row it makes a blank image of the given size, points the
    // global picture variable at it, and records the variable for cleanup and the address for
    // NameOf.
    BoundSessionPictures()
    {
        // PIC pastes its first argument into both the name and the variable: PIC(BIG_0, 32, 40)
        // becomes {"BIG_0", &IMAGE_GAME_BIG_0, 32, 40}. CUSTOM_POINTER lacks the GAME part, so its
        // row is written out by hand.
        const struct {
            const char* name;
            Quor::Image** slot;
            int width, height;
        } pictures[] = {
#define PIC(n, w, h) {#n, &IMAGE_GAME_##n, w, h}
            PIC(BIG_0, 32, 40),
            PIC(BIG_1, 32, 40),
            PIC(BIG_2, 32, 40),
            PIC(BIG_3, 32, 40),
            PIC(BIG_4, 32, 40),
            PIC(BIG_5, 32, 40),
            PIC(BIG_6, 32, 40),
            PIC(BIG_7, 32, 40),
            PIC(BIG_8, 32, 40),
            PIC(BIG_9, 32, 40),
            PIC(BIG_PLUS, 32, 40),
            PIC(BIG_MINUS, 32, 40),
            PIC(PNT_300, 80, 30),
            PIC(PNT_500, 80, 30),
            PIC(PNT_550, 80, 30),
            PIC(PNT_750, 80, 30),
            PIC(PNT_900, 80, 30),
            PIC(PNT_2000, 80, 30),
            PIC(PNT_4000, 80, 30),
            PIC(PNT_DIAMOND, 80, 30),
            PIC(CHEER_AWESOME, 200, 50),
            PIC(CHEER_BONUS_COL, 200, 50),
            PIC(CHEER_BONUS_ROW, 200, 50),
            PIC(CHEER_BONUS_SLOPE, 200, 50),
            PIC(CHEER_FANTASTIC, 200, 50),
            PIC(CHEER_FABULOUS, 200, 50),
            PIC(CHEER_MAGNIFICENT, 200, 50),
            PIC(CHEER_GOALCOMPLETE, 200, 50),
            PIC(CHEER_SHOOT, 200, 50),
            PIC(MASTERCOMBO, 160, 40),
            PIC(COMBO_BIG, 160, 40),
            PIC(COMBO_EXTRA, 160, 40),
            PIC(COLLECTORCOMBO, 160, 40),
            PIC(RIGHTON, 200, 50),
            PIC(PLATE_COPPER_BONUS, 220, 60),
            PIC(PLATE_SILVER_BONUS, 220, 60),
            PIC(PLATE_GOLDEN_BONUS, 220, 60),
            PIC(TORCH_CURSOR, 32, 32),
            PIC(BUCKET, 64, 64),
            PIC(SUBMENU, 415, 500),
#undef PIC
            {"CUSTOM_POINTER", &IMAGE_CUSTOM_POINTER, 32, 32},
        };
        for (const auto& p : pictures) {
            // Each image is a separate heap object, so its address holds when the vector grows,
            // and the global and the name map can keep the bare pointer.
            owned.push_back(std::make_unique<BareImage>(p.width, p.height));
            *p.slot = owned.back().get();
            slots.push_back(p.slot);
            names[owned.back().get()] = p.name;
        }
        // Sounds play as their own resource numbers, so tests can tell them apart.
#define SND(name) name = name##_ID
        SND(SOUND_SURPRISE_2);
        SND(SOUND_CAGE_RELEASE);
        SND(SOUND_COMBO_MASTER);
        SND(SOUND_COMBO_COLLECTOR);
        SND(SOUND_COMBO_X3);
        SND(SOUND_SURPRISE_COLLECT);
        SND(SOUND_AWARD_SURVIVOR);
        SND(SOUND_SPOOKY);
        SND(SOUND_SHUFFLE);
#undef SND
    }
    // Nulls the picture globals before the members, and with them the images, are destroyed, so no
    // global is left pointing at a freed image. The sound variables keep their values.
    ~BoundSessionPictures()
    {
        for (Quor::Image** slot : slots)
            *slot = nullptr;
    }
    // Looks the picture up by address, so it tells apart two pictures of equal size. A pointer
    // that is not in the table gives "?".
    std::string NameOf(const Quor::Image* image) const
    {
        const auto it = names.find(image);
        return it == names.end() ? "?" : it->second;
    }

    std::vector<std::unique_ptr<BareImage>> owned;
    std::vector<Quor::Image**> slots;
    std::map<const Quor::Image*, std::string> names;
};

// A filler board with the given tokens placed by (column, row).
inline std::vector<std::string> BoardWith(const std::vector<std::tuple<int, int, std::string>>& tokens)
{
    // The grid is indexed row first, while the tokens name the column first. {4, 1, "S"} therefore
    // lands in cells[1][4], the fifth token of the second line.
    std::vector<std::vector<std::string>> cells(6, std::vector<std::string>(6, "F"));
    for (const auto& [column, row, token] : tokens)
        cells[static_cast<size_t>(row)][static_cast<size_t>(column)] = token;
    std::vector<std::string> rows;
    for (const auto& row : cells) {
        // A space goes in front of each token except the first, so an untouched row reads "F F F F
        // F F".
        std::string line;
        for (const std::string& token : row)
            line += (line.empty() ? "" : " ") + token;
        rows.push_back(line);
    }
    return rows;
}

// Session and board are created with new and deleted in the destructor; the bare profile pointer
// refers to an object handed to the app's profile list. A test changes the public members directly
// to reach the state it needs, then calls the rule under test.
class SessionRulesFixture {
public:
    // goals: creature letter and count to collect.
    SessionRulesFixture(const std::vector<std::string>& rows, int mode,
                        const std::vector<std::pair<char, int>>& goals = {{'H', 5}},
                        const std::string& habitatName = "Amazon")
    {
        habitat.name = habitatName;
        // Both random sources get fixed seeds, so that a test sees the same draws on each run.
        SeedRuntimeRand(7);
        GameRandomState() = 11;
        auto owner = std::make_unique<PlayerProfile>("tester");
        // The rows reach the board by way of the profile, so the profile is filled and made
        // current before the board is created further down.
        StoreGrid(*owner, rows);
        // Taken before the move below, which leaves owner empty.
        profile = owner.get();
        app.profiles.AddProfile(std::move(owner));
        app.profiles.SetCurrentIndex(0);
        // Off by default, so that tutorial pages do not interrupt rule tests; the tutorial tests
        // switch it on themselves.
        app.options.tutorialTips = false;

        LevelInfo level;
        level.mode = mode;
        level.toolSetting = 0;
        for (const auto& [letter, count] : goals)
            level.AddGoal(habitat.ByLetter(letter), count);
        habitat.AddLevel(level);
        habitat.AddLevel(level);
        habitat.ResetLevels();

        session = new GameSession(0, 0);
        app.sessionPort = session;
        app.widgetManager.AddWidget(session);
        session->mHabitat = &habitat;
        habitat.StartNextLevel(session->mLevel);
        session->mGameMode = mode;
        session->mState = SessionPlaying;
        // The profile keeps a level index of its own, and it is set here to agree with the
        // session's. A test that moves to another level has to change both.
        profile->levelIndex = session->mLevel.index;

        board = new GameBoard(&habitat, true);
        board->Resize(BoardGeometry::kBoardX, BoardGeometry::kBoardY, BoardGeometry::kBoardPixels,
                      BoardGeometry::kBoardPixels);
        app.widgetManager.AddWidget(board);
        session->mBoard = board;
        // Settling comes first and clearing the sounds last, so a test starts on a board at rest
        // and finds in app.sounds just what its own actions played.
        Settle();
        app.sounds.clear();
    }
    // Takes things down in the reverse order of their building. The session lets go of the board
    // before the board is deleted, each widget leaves the manager before its delete, and the app's
    // port is nulled before the session goes.
    ~SessionRulesFixture()
    {
        session->mBoard = nullptr;
        app.widgetManager.RemoveWidget(board);
        delete board;
        app.widgetManager.RemoveWidget(session);
        app.sessionPort = nullptr;
        delete session;
        app.Flush();
    }

    // Forces each tile, the board state and the disabled flag straight to rest, so that a test
    // need not run frames until the board accepts input. Cells without a tile are skipped.
    void Settle()
    {
        for (int k = 0; k < BoardGeometry::kCells; ++k)
            if (BoardTile* tile = board->TileAtIndex(k)) {
                tile->SetState(TileIdle);
                tile->mAlpha = 255;
            }
        board->SetBoardState(BoardIdle);
        board->mDisabled = false;
    }

    // Presses on the first cell (column, row), drags through the rest and releases.
    void Chain(const std::vector<std::pair<int, int>>& cells)
    {
        // The first cell is read without a check, so the list must not be empty. One cell is
        // enough: it gives a press and a release with no drag.
        board->MouseDown(BoardFixture::CellX(cells[0].first), BoardFixture::CellY(cells[0].second), 0, 1);
        for (size_t i = 1; i < cells.size(); ++i)
            board->MouseDrag(BoardFixture::CellX(cells[i].first), BoardFixture::CellY(cells[i].second));
        board->MouseUp(0, 0, 1);
    }
    // The board's own automatic chain over the cells, resolved as a completed pattern.
    void AutomaticChain(const std::vector<int>& cells)
    {
        // These are board indices counted from 0, not the (column, row) pairs that Chain takes,
        // and no mouse input is involved.
        for (int cell : cells)
            board->TryAddToChain(board->TileAtIndex(cell), MatchSame);
        session->ResolveChain(true, true, false);
    }

    // Lists the pictures in the order the session holds its pop-ups, with "?" for one whose
    // picture is not bound here.
    std::vector<std::string> PopupNames() const
    {
        std::vector<std::string> out;
        for (const ScorePopup* p : session->mPopups)
            out.push_back(pictures.NameOf(p->image));
        return out;
    }
    int GoalCount(int i) const { return session->mLevel.GetGoal(i).count; }

    // Members are destroyed in reverse order, so the bound resources and pictures, declared first,
    // outlive the app and the habitat.
    BoundBoardResources resources;
    BoundSessionPictures pictures;
    FakeGameServices app;
    TestHabitat habitat;
    PlayerProfile* profile = nullptr;
    GameSession* session = nullptr;
    GameBoard* board = nullptr;
};
