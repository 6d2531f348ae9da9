// Tutorial pages opened by the running level: the triggers' view of the level, and opening a
// page over a frozen board.
#include "game/play/GameBoard.h"
#include "game/play/GameSession.h"
#include "game/play/GameSessionRules.h"
#include "game/play/TutorialPages.h"
#include "game/play/TutorialTriggers.h"
#include "game/shell/content/Habitat.h"
#include "game/shell/save/GameOptions.h"
#include "game/shell/save/PlayerProfile.h"

void GameSession::TestTutorialTriggers()
{
    GameServices* app = GetGameServices();
    const PlayerProfile* profile = Profile();
    // With the survivor tally open a page would take the level out of Playing, and the tally's
    // close could then no longer end the level.
    if (!app || !app->GetOptions().tutorialTips || !profile || !mBoard || !mHabitat || mSurvivorTally)
        return;
    TutorialFacts facts;
    facts.habitatName = mHabitat->GetName();
    facts.sessionLevelIndex = mLevel.index;
    facts.profileLevelIndex = profile->levelIndex;
    facts.levelPlayerChains = mStats->levelPlayerChains;
    facts.levelCombos = mStats->levelCombos;
    facts.averagePercentDone = mLevel.GetAveragePercentDone();
    facts.waterItems = mBoard->CountWaterItems();
    facts.shuffleItems = mBoard->CountShuffleItems();
    facts.hunters = mBoard->CountTilesOfLevel(-2);
    facts.powerItems = mBoard->CountTilesOfLevel(-1);
    const int page = TutorialTriggers::FirstHoldingPage(facts);
    if (page != 0 && !TutorialPages::IsSeen(*profile, page))
        OpenTutorialPage(page);
}

void GameSession::OpenTutorialPage(const int page)
{
    if (mBoard) {
        mBoard->ClearChain();
        mBoard->ClearHighlights();
    }
    DisarmTool();
    Freeze();
    if (GameServices* app = GetGameServices())
        app->ShowStoryScreens(page);
    if (mBoard)
        mBoard->SetBoardState(BoardFrozen);
    mState = SessionPanelsFadeIn;
}
