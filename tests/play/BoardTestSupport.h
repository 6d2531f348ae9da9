// What board and tile tests share: the game's pictures as bare images with the data set's sizes,
// cels, delays and play modes (read from data/resources.tsv), sounds bound to their own resource
// numbers, a small habitat, and a board built through the restore path from a 6 x 6 text grid.
//
// Grid tokens, one per cell, separated by spaces: "." an empty cell; else a creature letter
// (G grass 1, Z zebra 2, L lion 3, M mouse 2, H hawk 3, F filler 1, T torch, W water, S shuffle,
// X hunter), then optionally "f" (female), then optionally a lock: "#" web, "@" bananas, "%" cage.
// Food web: L eats Z, Z eats G, H eats M, M eats G, Z eats M. Refills always draw the filler.
#pragma once

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/graphics/Image.h"
#include "game/play/BoardTile.h"
#include "game/play/GameBoard.h"
#include "game/shell/content/GameRandom.h"
#include "game/shell/content/Habitat.h"
#include "game/shell/content/ResourceBinding.h"
#include "tests/game/FakeGameServices.h"
#include "tests/play/FakeSessionHost.h"
#include "tests/support/ImageFakes.h"

// Binds the board's pictures and sounds for the life of a test, and unbinds them after.
class BoundBoardResources {
public:
    BoundBoardResources()
    {
        std::map<std::string, Quor::Image**> images = {
#define IMG(name) {#name, &name}
            IMG(IMAGE_GAME_EFFECTANIM_TILE_SHOWING_UP),
            IMG(IMAGE_GAME_EFFECTANIM_003),
            IMG(IMAGE_GAME_SPIDER_WEB_FIRE),
            IMG(IMAGE_GAME_HINT_EFFECT),
            IMG(IMAGE_GAME_EFFECTANIM_VIRUS),
            IMG(IMAGE_GAME_WATER_EFFECT),
            IMG(IMAGE_GAME_EFFECTANIM_TWIRL),
            IMG(IMAGE_GAME_EFFECTSTREAK),
            IMG(IMAGE_GAME_SHUFFLE_EFFECT),
            IMG(IMAGE_GAME_SPIDERWEB),
            IMG(IMAGE_GAME_BANANAS),
            IMG(IMAGE_GAME_CAGE),
            IMG(IMAGE_GAME_HINT_GOLD),
            IMG(IMAGE_GAME_ANIMAL_DEAD),
            IMG(IMAGE_GAME_ANIMAL_RESCUED),
            IMG(IMAGE_GAME_GENDER_MALE),
            IMG(IMAGE_GAME_GENDER_FEMALE),
            IMG(IMAGE_GAME_PLATE_COPPPER),
            IMG(IMAGE_GAME_PLATE_SILVER),
            IMG(IMAGE_GAME_PLATE_GOLDEN),
            IMG(IMAGE_GAME_LINE_ELEMENT),
            IMG(IMAGE_GAME_FRAMEX1),
            IMG(IMAGE_GAME_FRAMEX2),
            IMG(IMAGE_GAME_FRAMEX3),
            IMG(IMAGE_GAME_FRAME_SQUARE),
            IMG(IMAGE_GAME_FRAMEX2L),
            IMG(IMAGE_GAME_MASK_ARCTIC),
            IMG(IMAGE_GAME_LABEL_STAGE),
            IMG(IMAGE_GAME_STAGE_AM),
#undef IMG
        };
        std::ifstream table(std::string(BRAMBLEWAY_FIXTURES) + "/../../data/resources.tsv");
        std::string line;
        while (std::getline(table, line)) {
            std::istringstream in(line);
            std::string id, group, kind, file, anim;
            int width = 0, height = 0, cels = 1, delay = 0;
            if (!(std::getline(in, id, '\t') && std::getline(in, group, '\t') && std::getline(in, kind, '\t') &&
                  std::getline(in, file, '\t')))
                continue;
            in >> width >> height >> cels >> anim >> delay;
            const auto slot = images.find(id);
            if (slot == images.end())
                continue;
            auto image = std::make_unique<BareImage>(width, height * cels);
            image->mNumRows = cels;
            if (anim != "none") {
                image->mAnimInfo = std::make_unique<Quor::CelAnimInfo>();
                image->mAnimInfo->mAnimType = anim == "loop" ? Quor::AnimType_Loop : Quor::AnimType_Once;
                if (delay > 0)
                    image->mAnimInfo->mFrameDelay = delay;
            }
            *slot->second = image.get();
            bound.push_back(slot->second);
            owned.push_back(std::move(image));
        }
        EXPECT_EQ(bound.size(), images.size()) << "pictures missing from data/resources.tsv";
        // Each sound plays as its own resource number, so tests can tell them apart.
#define SND(name) name = name##_ID
        SND(SOUND_LOCK_SPIDER);
        SND(SOUND_LOCK_BANANA);
        SND(SOUND_CAGE_RELEASE_REAL);
        SND(SOUND_SURPRISE_3);
        SND(SOUND_FIREBALL_BURST);
        SND(SOUND_NUMBER_COUNTING);
        SND(SOUND_BUTTON_ROLLOVER);
        SND(SOUND_UNLOCK_BANANA);
        SND(SOUND_FIREBALL_QUICKWHOOSH);
        SND(SOUND_COMBO_X4);
        SND(SOUND_WIND_TWIRL);
        SND(SOUND_SURPRISE_1);
        SND(SOUND_CAGE_LOCK_REAL);
#undef SND
    }
    ~BoundBoardResources()
    {
        for (Quor::Image** slot : bound)
            *slot = nullptr;
    }
    std::vector<std::unique_ptr<BareImage>> owned;
    std::vector<Quor::Image**> bound;
};

// A habitat of six animals and plants and four items; only the filler is in play, so refills
// are predictable.
class TestHabitat : public Habitat {
public:
    TestHabitat() : Habitat("Amazon")
    {
        filler = Make("filler", 1);
        grass = Make("grass", 1);
        zebra = Make("zebra", 2);
        lion = Make("lion", 3);
        mouse = Make("mouse", 2);
        hawk = Make("hawk", 3);
        torch = Make("torch", -1);
        water = Make("water", -1);
        shuffle = Make("shuffle", -1);
        hunter = Make("hunter", -2);
        filler->inPlay = true;
        AddLink(lion, zebra);
        AddLink(zebra, grass);
        AddLink(hawk, mouse);
        AddLink(mouse, grass);
        AddLink(zebra, mouse);  // two animals of one level, linked
        builderIndex = 0;
    }
    Creature* ByLetter(char c) const
    {
        const std::map<char, Creature*> letters = {{'F', filler},  {'G', grass}, {'Z', zebra}, {'L', lion},
                                                   {'M', mouse},   {'H', hawk},  {'T', torch}, {'W', water},
                                                   {'S', shuffle}, {'X', hunter}};
        const auto it = letters.find(c);
        return it == letters.end() ? nullptr : it->second;
    }
    Creature *filler, *grass, *zebra, *lion, *mouse, *hawk, *torch, *water, *shuffle, *hunter;

private:
    Creature* Make(const std::string& creatureName, int food)
    {
        pictures.push_back(std::make_unique<BareImage>(86, 86));
        Creature* c = Adopt(std::make_unique<Creature>(pictures.back().get(), creatureName, food, nullptr));
        AddCreature(c);
        return c;
    }
    std::vector<std::unique_ptr<BareImage>> pictures;
};

// A board of nothing but the filler.
inline const std::vector<std::string> kFiller = {"F F F F F F", "F F F F F F", "F F F F F F",
                                                 "F F F F F F", "F F F F F F", "F F F F F F"};

// Fills a stored board from six rows of tokens.
inline void StoreGrid(PlayerProfile& profile, const std::vector<std::string>& rows)
{
    EXPECT_EQ(rows.size(), 6u);
    int k = 0;
    for (const std::string& row : rows) {
        std::istringstream in(row);
        std::string token;
        int column = 0;
        while (in >> token) {
            SavedTile& cell = profile.board[static_cast<size_t>(k)];
            cell = SavedTile();
            if (token == ".") {
                cell.creatureName = SavedTile::kNoTile;
            } else {
                const std::map<char, std::string> names = {
                    {'F', "filler"}, {'G', "grass"}, {'Z', "zebra"}, {'L', "lion"},    {'M', "mouse"},
                    {'H', "hawk"},   {'T', "torch"}, {'W', "water"}, {'S', "shuffle"}, {'X', "hunter"}};
                cell.creatureName = names.at(token[0]);
                cell.variant = token.find('f') != std::string::npos ? 1 : 0;
                cell.lock = token.find('#') != std::string::npos   ? LockSpiderWeb
                            : token.find('@') != std::string::npos ? LockBananas
                            : token.find('%') != std::string::npos ? LockCage
                                                                   : LockNone;
                cell.mark = 0;
            }
            ++k;
            ++column;
        }
        EXPECT_EQ(column, 6) << row;
    }
    profile.bonusPatternKind = PatternNone;
    profile.bonusPatternAnchor = 0;
    profile.cellStatuses.fill(-1);
}

// A running level against the fake session: the board is built from a stored grid, attached to
// the fake application's widget manager and settled (every tile Idle, board Idle).
class BoardFixture {
public:
    explicit BoardFixture(const std::vector<std::string>& rows, int mode = FoodChain)
    {
        SeedRuntimeRand(7);
        GameRandomState() = 11;
        session.mode = mode;
        session.level.mode = mode;
        auto profile = std::make_unique<PlayerProfile>("tester");
        StoreGrid(*profile, rows);
        app.profiles.AddProfile(std::move(profile));
        app.profiles.SetCurrentIndex(0);
        board = new GameBoard(&habitat, true);
        board->Resize(BoardGeometry::kBoardX, BoardGeometry::kBoardY, BoardGeometry::kBoardPixels,
                      BoardGeometry::kBoardPixels);
        app.widgetManager.AddWidget(board);
        Settle();
        session.onResolve = [this](bool forced, bool, bool) { ResolveLikeSession(forced); };
    }
    ~BoardFixture()
    {
        app.widgetManager.RemoveWidget(board);
        delete board;
        app.Flush();
    }

    // Every tile Idle and drawn, the board Idle.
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

    // What the session does with a finished chain, without the scoring.
    void ResolveLikeSession(bool forced)
    {
        const auto& chain = board->GetChain();
        const size_t n = chain.size();
        if (n == 0)
            return;
        if (n == 1 && session.mode != MatchSearch && chain[0]->mFoodLevel > 0 && !session.survivor) {
            board->ClearChain();
            return;
        }
        const size_t minimum = session.mode == MatchPairs ? 2 : session.mode == MatchSearch ? 0 : 3;
        if (n > 1 && n < minimum && !forced) {
            board->ClearChain();
            return;
        }
        if (session.survivor) {
            board->RemoveChainTiles();
        } else {
            board->ComputeDropDistances();
            board->RemoveChainTiles();
            board->ApplyGravityAndRefill();
        }
        board->SetBoardState(BoardClearing);
    }

    // Runs drawn frames of one update step each, deleting what the frame deferred.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            board->UpdateSmooth(1.0f);
            app.Flush();
        }
    }

    // Board-local centre of a cell.
    static int CellX(int column) { return BoardGeometry::kCellPitch * column + BoardGeometry::kTileOffsetX + 43; }
    static int CellY(int row) { return BoardGeometry::kCellPitch * row + 43; }

    // Presses on the first cell, drags through the rest and releases on the last.
    void Drag(const std::vector<std::pair<int, int>>& cells)
    {
        board->MouseDown(CellX(cells[0].first), CellY(cells[0].second), 0, 1);
        for (size_t i = 1; i < cells.size(); ++i)
            board->MouseDrag(CellX(cells[i].first), CellY(cells[i].second));
    }
    void Release() { board->MouseUp(0, 0, 1); }

    // The grid as tokens of creature letters ('.' for empty), row by row.
    std::vector<std::string> Letters() const
    {
        std::vector<std::string> rows;
        for (int r = 0; r < 6; ++r) {
            std::string row;
            for (int c = 0; c < 6; ++c) {
                const BoardTile* tile = board->TileAt(c, r);
                char letter = '.';
                if (tile)
                    for (char l : std::string("FGZLMHTWSX"))
                        if (habitat.ByLetter(l) == tile->mCreature)
                            letter = l;
                row += letter;
            }
            rows.push_back(row);
        }
        return rows;
    }

    BoundBoardResources resources;
    FakeGameServices app;
    FakeSessionHost session;
    TestHabitat habitat;
    GameBoard* board = nullptr;
};
