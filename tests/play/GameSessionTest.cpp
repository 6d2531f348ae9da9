#include <gtest/gtest.h>

#include "game/play/GameSession.h"

TEST(GameSession, InstallsItselfAsTheSessionHostForItsLifetime)
{
    EXPECT_EQ(GetSessionHost(), nullptr);
    {
        GameSession session(0, 0);
        EXPECT_EQ(GetSessionHost(), &session);
    }
    EXPECT_EQ(GetSessionHost(), nullptr);
}
