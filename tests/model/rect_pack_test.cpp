#include <gtest/gtest.h>
#include <pthread.h>
#include "model/resources/QXRectPackNode.h"

USING_NS_CC;


// Rows fill from the top left; the remainder of a row is tried before the space below it.
TEST(RectPackNode, PlacesRowsFromTheTopLeft)
{
    QXRectPackNode root(256, 256);
    auto a = root.insert(102, 102);
    ASSERT_TRUE(a);
    EXPECT_EQ(CCRect(0, 0, 102, 102), *a);
    auto b = root.insert(202, 62);
    ASSERT_TRUE(b);
    EXPECT_EQ(CCRect(0, 102, 202, 164), *b);
    auto c = root.insert(102, 52);
    ASSERT_TRUE(c);
    EXPECT_EQ(CCRect(102, 0, 204, 52), *c);
}

TEST(RectPackNode, ExactFitsAndRefusals)
{
    {
        QXRectPackNode root(128, 64);
        auto full = root.insert(128, 64);
        ASSERT_TRUE(full);
        EXPECT_EQ(CCRect(0, 0, 128, 64), *full);
        EXPECT_FALSE(root.insert(1, 1));
    }
    {
        QXRectPackNode root(128, 128);
        EXPECT_FALSE(root.insert(129, 10));
        EXPECT_FALSE(root.insert(10, 129));
        EXPECT_TRUE(root.isLeaf());  // a refusal does not split
        EXPECT_TRUE(root.insert(128, 10));
    }
    {
        QXRectPackNode root(0, 0);
        EXPECT_FALSE(root.insert(1, 1));
        EXPECT_TRUE(root.insert(0, 0));  // an empty rectangle fits anywhere
    }
}

TEST(RectPackNode, SplitsIntoRowRemainderAndSpaceBelow)
{
    QXRectPackNode root(10, 20, 110, 220);
    ASSERT_TRUE(root.insert(30, 40));
    ASSERT_FALSE(root.isLeaf());
    EXPECT_EQ(CCRect(40, 20, 110, 60), root.firstChild()->box());
    EXPECT_EQ(CCRect(10, 60, 110, 220), root.secondChild()->box());
}

namespace {

// Runs `work` on a thread with a small stack, so that a walk that recursed once per tree level
// would overflow it at a depth that stays cheap to build even in the sanitizer build.
void onSmallStack(size_t bytes, void (*work)(bool*), bool* result)
{
    struct Call {
        void (*work)(bool*);
        bool* result;
    } call{work, result};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, bytes), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, [](void* p) -> void* {
        auto* c = static_cast<Call*>(p);
        c->work(c->result);
        return nullptr;
    }, &call), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

}  // namespace

// A column of full-width rows makes a chain as deep as the row count. 2,500 levels need far
// more than 32 KiB when each level takes a stack frame (of insert or of the destructor).
TEST(RectPackNode, DeepTreesDoNotExhaustTheStack)
{
    bool ok = false;
    onSmallStack(32 * 1024, [](bool* result) {
        bool all = true;
        {
            QXRectPackNode root(100000, 100000);
            for (int i = 0; i < 2500 && all; ++i)
                all = root.insert(100000, 1).has_value();
            all = all && !root.insert(100000, 97501);
        }
        *result = all;
    }, &ok);
    EXPECT_TRUE(ok);
}
