/*
 * Checks that a FakeGameServices registers itself as the global game services while it lives,
 * records the calls made to it, and unregisters on destruction.
 */
#include <gtest/gtest.h>

#include "tests/game/FakeGameServices.h"

TEST(GameServices, TheFakeInstallsItselfAndLeavesNothingBehind)
{
    EXPECT_EQ(GetGameServices(), nullptr);
    {
        FakeGameServices app;
        EXPECT_EQ(GetGameServices(), &app);
        app.DeferDelete(new Quor::Widget());
        GetGameServices()->PlaySoundById(7);
        EXPECT_EQ(app.sounds, std::vector<int>{7});
        app.Flush();
        EXPECT_TRUE(app.deferred.empty());
    }
    EXPECT_EQ(GetGameServices(), nullptr);
}
