// The whole player over the demo game, headless, in loops that must leave the heap as they
// found it: scene restarts, trips into the world and back, trips to the heroes screen and back.
// The counts here are kept small for the suite; bench_player_loops runs a thousand of each and
// prints the figures. Live bytes are counted exactly (LiveBytes.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "LiveBytes.h"
#include "PlayerLoops.h"

namespace {

class MemoryLoops : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qx-memory-loops-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_store = pattern;
        player = std::make_unique<HeadlessPlayer>(QX_SOURCE_DIR "/demo", m_store);
        ASSERT_TRUE(player->start());
        ASSERT_EQ(HeadlessPlayer::topKey(), "Menu");
    }
    void TearDown() override
    {
        player.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_store, ignored);
    }

    // Live bytes grown over `rounds` rounds after `warm` rounds that may fill caches.
    template <class Round>
    long long growth(Round round, int warm, int rounds)
    {
        std::string why;
        for (int i = 0; i < warm; ++i) {
            if (!round(*player, why)) {
                ADD_FAILURE() << "warm-up round " << i + 1 << ": " << why;
                return -1;
            }
        }
        const long long before = qxLiveBytes();
        for (int i = 0; i < rounds; ++i) {
            if (!round(*player, why)) {
                ADD_FAILURE() << "round " << warm + i + 1 << ": " << why;
                return -1;
            }
        }
        const long long grown = qxLiveBytes() - before;
        std::printf("live bytes grown over %d rounds: %lld\n", rounds, grown);
        return grown;
    }

    std::unique_ptr<HeadlessPlayer> player;
    std::string m_store;
};

// A few hundred bytes over a hundred rounds is what a container's spare capacity moves by; one
// object kept per round (a screen, a character, a history entry) is more than that.
constexpr long long kSlack = 512;

TEST_F(MemoryLoops, MenuTripsIntoTheWorldAndBackLeaveNothingBehind)
{
    EXPECT_LE(growth(qxloops::worldTrip, 5, 60), kSlack);
}

TEST_F(MemoryLoops, MenuTripsToTheHeroesAndBackLeaveNothingBehind)
{
    EXPECT_LE(growth(qxloops::heroesTrip, 5, 100), kSlack);
    EXPECT_LE(HeadlessPlayer::flow()->uiStack().size(), 2u);
}

TEST_F(MemoryLoops, SceneRestartsLeaveNothingBehind)
{
    ASSERT_TRUE(player->pressAndWait("Play", "Hud"));
    EXPECT_LE(growth(qxloops::restartScene, 5, 100), kSlack);
}

}  // namespace
