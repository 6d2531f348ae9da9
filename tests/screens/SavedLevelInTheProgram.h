// A saved adventure continued in the real program: the player "Ann" stands in a level of a
// habitat with a board of the test's creatures saved, tutorial tips off. The program is booted to
// its main menu, the game opened as Continue opens it, its map closed, and the kit returns once
// the filled board waits for the player.
#pragma once

#include <functional>
#include <string>

#include "game/play/GameBoard.h"
#include "game/play/GameSession.h"
#include "game/play/PlayTypes.h"
#include "game/screens/GameMap.h"
#include "game/shell/content/Habitat.h"
#include "game/shell/content/HabitatRegistry.h"
#include "game/shell/content/LevelInfo.h"
#include "game/shell/save/GameOptions.h"
#include "game/shell/save/PlayerProfile.h"
#include "game/shell/save/ProfileList.h"
#include "tests/screens/ScreenKit.h"

namespace savedlevel {

// Boots the kit to its main menu with "Ann" and tips off; the habitat of that index, or null.
inline Habitat* BootInHabitat(screenkit::ScreenKit& kit, int habitatIndex)
{
    GameOptions options;
    options.tutorialTips = false;
    kit.WriteOptions(options);
    kit.WriteProfiles({"Ann"}, 0);
    kit.Boot();
    if (!kit.EnterMainMenu())
        return nullptr;
    HabitatRegistry& habitats = kit.App().GetHabitats();
    return habitats.GetHabitat(habitats.GetHabitatName(habitatIndex));
}

// Saves the level with a board whose cell k holds the creature named creatureOf(k) (variants
// alternating), continues it and waits until the board has filled and rests. The running
// session, or null when the level never became playable. Frames are stepped without drawing.
inline GameSession* ContinueLevel(screenkit::ScreenKit& kit, Habitat& habitat, const LevelInfo& level,
                                  const std::function<std::string(int cell)>& creatureOf)
{
    PlayerProfile* ann = kit.App().GetProfiles().GetCurrentProfile();
    if (!ann)
        return nullptr;
    ann->adventuresStarted = 1;
    ann->habitatName = habitat.GetName();
    ann->level = level;
    ann->levelIndex = level.index;
    for (size_t k = 0; k < ann->board.size(); ++k) {
        SavedTile& cell = ann->board[k];
        cell = SavedTile();
        cell.creatureName = creatureOf(static_cast<int>(k));
        cell.variant = static_cast<int>(k % 2);
        cell.mark = 0;
        cell.lock = LockNone;
    }
    ann->bonusPatternKind = PatternNone;
    ann->cellStatuses.fill(-1);

    kit.App().forwardSessions = true;
    kit.SetDrawing(false);
    HabitatRegistry& habitats = kit.App().GetHabitats();
    kit.App().OpenGameSession(1, habitats.GetHabitatIndex(habitat.GetName()));
    if (!kit.RunUntil([&] { return kit.Find<GameMap>() && kit.Find<GameMap>()->mArrived; }, 300) || !kit.Settle() ||
        !kit.Click(kit.FindButton("BTN_DONE")))
        return nullptr;
    GameSession* session = kit.App().GetGameSession();
    const bool playable = session && kit.RunUntil(
                                         [&] {
                                             GameBoard* board = session->GetBoard();
                                             return session->GetSessionState() == SessionPlaying &&
                                                    !session->IsFrozen() && board &&
                                                    board->GetBoardState() == BoardIdle && board->IsSettled();
                                         },
                                         1500);
    kit.SetDrawing(true);
    return playable ? session : nullptr;
}

}  // namespace savedlevel
