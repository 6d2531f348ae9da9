// Keeping the running game in the current profile, so that it can be continued after the
// program has ended. The caller writes the profiles file afterwards.
#include "game/play/GameBoard.h"
#include "game/play/GameSession.h"
#include "game/shell/GameServices.h"
#include "game/shell/Habitat.h"
#include "game/shell/LevelStartSave.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/ProfileList.h"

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
    if (mHabitat)
        profile->habitatName = mHabitat->GetName();
    profile->score = mScore;
    profile->levelIndex = mLevel.index;
    profile->level = mLevel;
    if (mHabitat)
        profile->habitatGoalProgress = mHabitat->goalProgress;
    profile->survivor = mSurvivorActive;
    profile->StoreStats(*mStats);
    if (mBoard)
        profile->SaveBoard(*mBoard);
}
