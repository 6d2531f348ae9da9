/*
 * Checks that a fake session host is the global host for exactly as long as it lives, and that
 * flushing queued removals nulls an entity's slot but keeps the list's length, so the indices of
 * the others stay valid.
 */
#include <gtest/gtest.h>

#include "tests/play/FakeSessionHost.h"

TEST(SessionHost, TheFakeInstallsItselfAndRemovalsOnlyNullTheirSlots)
{
    EXPECT_EQ(GetSessionHost(), nullptr);
    {
        FakeSessionHost session;
        EXPECT_EQ(GetSessionHost(), &session);
        // Stand-in entity addresses: the list never dereferences them.
        int a = 0, b = 0;
        auto* first = reinterpret_cast<xVrennEntity*>(&a);
        auto* second = reinterpret_cast<xVrennEntity*>(&b);
        session.AddEntity(first);
        session.AddEntity(second);
        session.QueueEntityRemoval(first);
        // Queuing alone changes nothing in the list.
        EXPECT_EQ(session.entities.size(), 2u);
        session.FlushEntityRemovals();
        ASSERT_EQ(session.entities.size(), 2u);
        EXPECT_EQ(session.entities[0], nullptr);
        EXPECT_EQ(session.entities[1], second);
        EXPECT_TRUE(session.removalQueue.empty());
    }
    EXPECT_EQ(GetSessionHost(), nullptr);
}
