// The moments of the first habitats at which a tutorial page opens, as an ordered table. The
// session gathers what the table asks about the running level; the first trigger that holds
// decides the frame: its page opens unless the player has read it, and no later trigger is
// tested either way.
#pragma once

#include <string>

// What the triggers ask about the running level.
struct TutorialFacts {
    std::string habitatName;
    int sessionLevelIndex = -1;  // the running level's index
    int profileLevelIndex = -1;  // the index the profile keeps (equal during play)
    int levelPlayerChains = 0;
    int levelCombos = 0;
    int averagePercentDone = 0;
    int waterItems = 0;
    int shuffleItems = 0;
    int hunters = 0;     // tiles of food level -2
    int powerItems = 0;  // tiles of food level -1
};

namespace TutorialTriggers {

// The page of the first trigger whose condition holds; 0 when none does.
int FirstHoldingPage(const TutorialFacts& facts);

}  // namespace TutorialTriggers
