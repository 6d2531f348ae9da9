// Faults of the board's first design that play could reach, each with the case that shows it.
#include <gtest/gtest.h>

#include "tests/play/BoardTestSupport.h"

namespace {

const std::vector<std::string> kStored = {"Z M G L H F", "F . F F F F", "G G G G G G",
                                          "Z Z Z Z Z Z", "M M . M M M", "L L L L L L"};

}  // namespace

TEST(BoardMends, ARebuildAfterARestoreDrawsAFreshFullBoard)
{
    // A master combo in a continued game rebuilds the board: it must not rebuild the old
    // snapshot (with its empty cells), and the pop-in must cope with any empty cell.
    BoardFixture f(kStored);
    EXPECT_EQ(f.board->TileAtIndex(7), nullptr);
    f.board->RebuildTiles();
    f.app.Flush();
    for (int k = 0; k < 36; ++k)
        ASSERT_NE(f.board->TileAtIndex(k), nullptr) << k;
    EXPECT_EQ(f.Letters()[0], "FFFFFF");
    f.board->PopInAllTiles();
    EXPECT_EQ(f.board->TileAtIndex(0)->GetState(), TilePoppingIn);

    BoardFixture withGap(kStored);
    withGap.board->PopInAllTiles();  // cell 7 is empty
    EXPECT_EQ(withGap.board->TileAtIndex(0)->GetState(), TilePoppingIn);
    EXPECT_EQ(withGap.app.sounds.back(), SOUND_COMBO_X4);
}

TEST(BoardMends, ARestoredBoardComesBackHealthy)
{
    BoardFixture f({"F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F"});
    PlayerProfile& profile = *f.app.profiles.GetCurrentProfile();
    profile.board[14].infected = true;
    profile.board[14].rescued = true;
    f.board->mRestore = true;
    f.board->RebuildTiles();
    f.Settle();
    EXPECT_EQ(f.board->CountInfectedTiles(), 0);
    EXPECT_TRUE(f.board->IsCellRescued(14));
    // The next survivor event can start its first infection.
    f.session.survivor = true;
    f.board->InfectRandomTile();
    EXPECT_EQ(f.board->CountInfectedTiles(), 1);
}

TEST(BoardMends, ThePressedTileNeverOutlivesItsTile)
{
    // A rebuild in the middle of a drag (a tutorial page, a master combo) deletes the tiles.
    BoardFixture f({"L Z G F F F", "F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F"});
    f.board->MouseDown(BoardFixture::CellX(0), BoardFixture::CellY(0), 0, 1);
    ASSERT_NE(f.board->GetPressedTile(), nullptr);
    f.board->RebuildTiles();
    f.app.Flush();
    f.Settle();
    EXPECT_EQ(f.board->GetPressedTile(), nullptr);
    f.board->MouseDrag(BoardFixture::CellX(1), BoardFixture::CellY(0));  // must not touch freed tiles
    EXPECT_TRUE(f.board->GetChain().empty());

    // A chain cleared by the board or the session forgets the pressed tile too.
    f.board->MouseDown(BoardFixture::CellX(0), BoardFixture::CellY(0), 0, 1);
    f.board->ClearChain();
    EXPECT_EQ(f.board->GetPressedTile(), nullptr);

    // A release that resolves nothing (the board busy) still ends the press.
    f.board->MouseDown(BoardFixture::CellX(0), BoardFixture::CellY(0), 0, 1);
    f.board->HighlightCandidates(f.board->TileAt(0, 0));
    f.board->SetBoardState(BoardClearing);
    f.board->MouseUp(0, 0, 1);
    EXPECT_EQ(f.board->GetPressedTile(), nullptr);
    for (int k = 0; k < 36; ++k)
        EXPECT_FALSE(f.board->TileAtIndex(k)->mHighlighted);
}

TEST(BoardMends, AnItemCollectedMidDragDropsThePress)
{
    BoardFixture f({"L Z G F F F", "F F F F F F", "F F F F F F", "F F F F F F", "F F F F F F", "F F F F F T"});
    f.board->MouseDown(BoardFixture::CellX(0), BoardFixture::CellY(0), 0, 1);
    ASSERT_NE(f.board->GetPressedTile(), nullptr);
    f.Frames(1);  // the torch in the bottom row is collected: its chain replaces the player's
    ASSERT_EQ(f.session.resolves.size(), 1u);
    EXPECT_EQ(f.board->GetPressedTile(), nullptr);
    f.Frames(200);  // the falling torch is gone and deleted
    f.board->MouseDrag(BoardFixture::CellX(1), BoardFixture::CellY(0));
    EXPECT_TRUE(f.board->GetChain().empty());
}

TEST(BoardMends, AHunterVictimThatLeftTheBoardIsNotCaged)
{
    BoardFixture f({"F# F# F# F# F# F#", "Z Z Z Z Z Z", "F# X F# F# F# F#", "F# F# F# F# F# F#", "F# F# F# F# F# F#",
                    "M M M M M M"});
    f.board->StartHunterCapture(f.board->TileAt(1, 2));
    ASSERT_EQ(f.board->mVictims.size(), 1u);
    BoardTile* victim = f.board->mVictims[0];
    f.Frames(10);
    // A pattern takes the victim away mid-flight; the tile is deleted once it has fallen.
    f.board->ClearChain();
    ASSERT_TRUE(f.board->TryAddToChain(victim, MatchSame));
    f.board->RemoveChainTiles();
    f.Frames(40);
    EXPECT_TRUE(f.board->mVictims.empty());
    EXPECT_NE(f.board->GetBoardState(), BoardHunterCapture);
    for (int k = 0; k < 36; ++k) {
        const BoardTile* t = f.board->TileAtIndex(k);
        EXPECT_TRUE(!t || t->mLock != LockCage) << k;
    }
}

TEST(BoardRestore, AStoredBoardComesBackCellForCell)
{
    BoardFixture f(kStored);
    PlayerProfile& profile = *f.app.profiles.GetCurrentProfile();
    profile.board[0].mark = 7;  // kept only to be written back
    profile.board[0].variant = 1;
    profile.board[1].lock = LockBananas;
    profile.board[7].rescued = true;  // an empty cell keeps its mark
    profile.board[9].searchTarget = true;
    profile.bonusPatternKind = PatternScattered2;
    profile.bonusPatternAnchor = -1;
    profile.scatteredCells = {3, 20};
    profile.cellStatuses.fill(0);
    profile.cellStatuses[5] = -2;
    profile.plateBonusGiven = {true, false, false};
    f.board->mRestore = true;
    f.board->RebuildTiles();
    for (int k = 0; k < 36; ++k) {
        const SavedTile stored = profile.board[static_cast<size_t>(k)];
        const SavedTile cell = f.board->SavedCell(k);
        SCOPED_TRACE(k);
        EXPECT_EQ(cell.creatureName, stored.creatureName);
        EXPECT_EQ(cell.rescued, stored.rescued);
        if (stored.creatureName == SavedTile::kNoTile)
            continue;
        EXPECT_EQ(cell.variant, stored.variant);
        EXPECT_EQ(cell.lock, stored.lock);
        EXPECT_EQ(cell.mark, stored.mark);
        EXPECT_EQ(cell.searchTarget, stored.searchTarget);
    }
    EXPECT_EQ(f.board->mPatternKind, PatternScattered2);
    EXPECT_EQ(f.board->mPatternAnchor, -1);
    EXPECT_EQ(f.board->mPatternCells, (std::vector<int>{3, 20}));
    EXPECT_EQ(f.board->mCellStatus[5], -2);
    EXPECT_EQ(f.board->CountUnclearedCells(), 35);
    EXPECT_TRUE(f.board->mPlateBonusGiven[0]);
    EXPECT_EQ(f.board->TileAtIndex(1)->mLockImage, IMAGE_GAME_BANANAS);
}
