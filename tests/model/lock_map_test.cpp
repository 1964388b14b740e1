/*
 * Checks the shared map from names to locked flags: new names start locked, entries keep insertion
 * order, and references to flags stay usable.
 */
#include <gtest/gtest.h>
#include "model/catalog/QXLockMap.h"

namespace {

struct LockMapTest : ::testing::Test {
    // The map is shared by the whole process, so it is emptied on both sides of each test.
    void SetUp() override { QXLockMap::shared().clear(); }
    void TearDown() override { QXLockMap::shared().clear(); }
};

TEST_F(LockMapTest, NewNameEntersLockedAndLaterCallsReturnTheSameFlag)
{
    bool& first = lockedStateForName("Level 2");
    EXPECT_TRUE(first);
    first = false;
    bool& second = lockedStateForName("Level 2");
    EXPECT_EQ(&first, &second);
    EXPECT_FALSE(second);
    EXPECT_EQ(QXLockMap::shared().size(), 1u);
}

TEST_F(LockMapTest, ReferencesSurviveManyInsertsAndOrderIsInsertionOrder)
{
    QXLockMap& map = QXLockMap::shared();
    bool& held = map.lockedStateForName("b");
    // Enough inserts to make a plain vector move its elements; the write through held must still
    // reach the entry.
    for (int i = 0; i < 500; ++i)
        map.lockedStateForName("n" + std::to_string(i));
    held = false;
    ASSERT_NE(map.find("b"), nullptr);
    EXPECT_FALSE(*map.find("b"));
    map.setLocked("a", false);
    EXPECT_EQ(map.entries().front().first, "b");
    EXPECT_EQ(map.entries().back(), (QXLockMap::Entry{"a", false}));
}

TEST_F(LockMapTest, ClearEmptiesAndAdvancesTheGeneration)
{
    QXLockMap& map = QXLockMap::shared();
    map.setLocked("x", false);
    unsigned before = map.generation();
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.find("x"), nullptr);
    EXPECT_FALSE(map.contains("x"));
    EXPECT_NE(map.generation(), before);
    // The cleared name was unlocked before, so it enters anew as locked.
    EXPECT_TRUE(lockedStateForName("x"));
}

}  // namespace
