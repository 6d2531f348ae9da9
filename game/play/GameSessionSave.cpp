// Keeping the running game in the current profile, so that it can be continued after the
// program has ended. The caller writes the profiles file afterwards.
#include "game/play/GameBoard.h"
#include "game/play/GameSession.h"
#include "game/screens/LevelCompleteMenu.h"
#include "game/shell/GameServices.h"
#include "game/shell/content/Habitat.h"
#include "game/shell/save/LevelStartSave.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"

void GameSession::SaveProgress()
{
    PlayerProfile* profile = Profile();
    if (!profile)
        return;
    if (!mBoard) {
        // Still on the travel map. A continued game keeps the stored level and board it has not
        // rebuilt yet; a new one is saved as the start of its level, never with the board of an
        // earlier game.
        if (!mRestoreSavedBoard && mHabitat) {
            SaveLevelStart(*profile, mHabitat->GetName(), mLevel.index);
            profile->score = mScore;
            profile->StoreStats(*mStats);
        }
        return;
    }
    if (mLevelCompleteMenu) {
        // The mini-game's result is in: the habitat is over, and the save moves past it as the
        // report's done button would.
        mLevelCompleteMenu->SaveFinishedHabitat();
        return;
    }
    if (mHabitat)
        profile->habitatName = mHabitat->GetName();
    // A running mini-game is saved as it started: Continue plays it again (the level stays won).
    profile->score = mStatsBeforeMiniGame ? mScoreBeforeMiniGame : mScore;
    profile->levelIndex = mLevel.index;
    profile->level = mLevel;
    if (mHabitat)
        profile->habitatGoalProgress = mHabitat->goalProgress;
    profile->survivor = mSurvivorActive;
    profile->StoreStats(mStatsBeforeMiniGame ? *mStatsBeforeMiniGame : *mStats);
    if (mBoard)
        profile->SaveBoard(*mBoard);
}
