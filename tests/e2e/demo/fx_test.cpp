// The demo's bonus stage, Sky Garden, played by the real qxplayer under Xvfb and openbox: the
// light, the trail, the flag, the particles and both parallax layers are drawn where the data puts
// them, and Hopper, with no key pressed, is carried along a path into a portal and comes out of
// the exit portal on the ledge below (demo/README.md, "Colours at known places").
#include "demo_harness.h"

namespace demo_e2e {
namespace {

const Rgb kHopper{90, 200, 90};
const char kCreated[] = "character created";

// Design x of Hopper's body on a row at design height `y`: the middle of the pixels of its colour
// along that row, or -1 when it is not on the row.
float hopperOnRow(const Screenshot& shot, const Client& client, float y)
{
    int first = -1, last = -1;
    for (int x = client.x; x < client.x + client.width; ++x) {
        if (near(shot.pixel(x, client.py(y)), kHopper, 6)) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return first < 0 ? -1.0f : ((first + last) / 2.0f - client.x) / client.scale();
}

using DemoFxTest = DemoTest;

TEST_F(DemoFxTest, BonusStageDrawsEveryEffectAndAPathCarriesHopperIntoAPortal)
{
    // The bonus stage's lock is open: its button opens the world at the Sky Garden.
    writeStore({{"QXP_LockStates", "Bonus Stage:0"}});
    Process player;
    ASSERT_TRUE(startDemo(player, 1));
    ASSERT_TRUE(reachMenu(player)) << player.log();
    click(client, 568, 190);
    ASSERT_TRUE(waitFor([&] { return player.count(kCreated) >= 1; }, 20.0)) << player.log();

    // Each effect in its own flat colour; the sky layer behind everything, the hills layer low.
    EXPECT_TRUE(showsSpots(client, {{"light (its colour at the light map's centre, over the sky)", 860, 430, {248, 64, 67}},
                                    {"trail", 660, 500, {255, 0, 255}},
                                    {"flag", 800, 230, {255, 140, 0}},
                                    {"particles", 980, 260, {255, 255, 0}},
                                    {"sky layer", 1000, 450, {90, 160, 240}},
                                    {"hills layer", 700, 85, {70, 160, 80}}},
                           15.0))
        << player.log();

    // The path carries Hopper right along y 300, without gravity, towards the portal at x 570.
    std::vector<float> seen;
    Screenshot shot;
    ASSERT_TRUE(waitFor([&] {
        if (player.count(kCreated) > 1 || !shot.take()) {
            return false;
        }
        const float x = hopperOnRow(shot, client, 300);
        if (x >= 0.0f && (seen.empty() || x > seen.back() + 4.0f)) {
            seen.push_back(x);
        }
        return seen.size() >= 2;
    }, 15.0)) << "Hopper seen on the path at " << ::testing::PrintToString(seen) << "\n" << player.log();
    EXPECT_GT(seen.front(), 320.0f);
    EXPECT_LT(seen.back(), 580.0f);

    // The portal hands Hopper over: a new character is built at the exit and the carried one goes.
    ASSERT_TRUE(waitFor([&] { return player.count(kCreated) == 2; }, 15.0)) << player.log();
    EXPECT_TRUE(showsSpots(client, {{"Hopper on the ledge below the exit", 392, 148, kHopper}}, 10.0)) << player.log();
    ASSERT_TRUE(shot.take());
    EXPECT_LT(hopperOnRow(shot, client, 300), 0.0f) << "Hopper is still on the path";
    EXPECT_EQ(player.count(kCreated), 2u) << "the exit portal sends nothing back";

    kill(player.pid, SIGTERM);
    EXPECT_EQ(player.wait(), 0) << player.log();
}

} // namespace
} // namespace demo_e2e
