// A minimise while the demo's world is being played: the game pauses and the store is saved;
// the restore draws again with the pause panel up and the sounds resumed, and the world stays
// still until Resume is pressed.
#include "demo_harness.h"

namespace demo_e2e {
namespace {

const Rgb kHopper{90, 200, 90};
const Rgb kOverlay{25, 30, 45};
const Rgb kPausePanel{60, 60, 70};
const Rgb kSky{90, 160, 240};
const Rgb kButton{250, 170, 40};

// Where the view shows Hopper's start (160, 120) of the first section: the camera holds the
// section's origin 124 design pixels right of the screen's left edge until the hero runs.
const float kHeroX = 284, kHeroY = 117;

const char kSaved[] = "[QXPSettingsController] - save complete";

using DemoMinimiseTest = DemoTest;

// True while Hopper is drawn at its start.
bool heroAtStart(const Client& client)
{
    Screenshot shot;
    return shot.take() && near(shot.at(client, kHeroX, kHeroY), kHopper);
}

TEST_F(DemoMinimiseTest, MinimiseInTheWorldPausesAndSavesAndTheRestoreKeepsItPaused)
{
    Process player;
    ASSERT_TRUE(startDemo(player, 1));
    ASSERT_TRUE(reachMenu(player)) << player.log();
    click(client, 568, 330);
    ASSERT_TRUE(showsSpots(client, {{"overlay strip", 700, 630, kOverlay}, {"Hopper", kHeroX, kHeroY, kHopper}}))
        << player.log();
    ASSERT_FALSE(player.logged("[QXPAppDelegate] send game to pause"));

    // To the background: the running world is paused (its pause screen opens behind the
    // minimised window) and the store is saved (the file is rewritten only when it changed).
    const size_t saves = player.count(kSaved);
    ASSERT_EQ(std::system(("timeout 10 xdotool windowminimize --sync " + windowId).c_str()), 0);
    EXPECT_TRUE(waitFor([&] { return player.logged("[QXPAppDelegate] send game to pause"); }, 10.0)) << player.log();
    EXPECT_TRUE(waitFor([&] { return player.count(kSaved) > saves && fs::exists(storeFile()); }, 10.0))
        << player.log();
    EXPECT_TRUE(player.logged("[Pause] banner:")) << "the pause screen opened";

    // Back: drawing resumes with the pause panel over the still world, and both sounds resume
    // (none is muted in a fresh store).
    ASSERT_EQ(std::system(("timeout 10 xdotool windowactivate --sync " + windowId + " 2>/dev/null").c_str()), 0);
    ASSERT_TRUE(showsSpots(client, {{"pause panel", 300, 160, kPausePanel},
                                    {"Resume", 503, 370, kButton},
                                    {"sky beside the panel", 100, 400, kSky},
                                    {"Hopper under the panel", kHeroX, kHeroY, kHopper}}))
        << player.log();
    EXPECT_TRUE(waitFor([&] { return player.logged("[QXPAppDelegate] foreground: effects resumed, music resumed"); }, 5.0))
        << player.log();

    // Still paused: a held move key reaches the player but Hopper does not move.
    ASSERT_EQ(std::system(("timeout 5 xdotool windowfocus --sync " + windowId).c_str()), 0);
    const size_t presses = player.count(" KeyPressed {205, ");
    EXPECT_TRUE(waitFor([&] {
        std::system("xdotool keydown Right");
        return waitFor([&] { return player.count(" KeyPressed {205, ") > presses; }, 0.5);
    }, 10.0)) << "Right arrives as OIS key 205\n" << player.log();
    EXPECT_FALSE(waitFor([&] { return !heroAtStart(client); }, 1.5)) << "the world ran while paused";
    std::system("xdotool keyup Right");

    // Resume closes the panel; the same key then moves Hopper off its start.
    click(client, 568, 360);
    EXPECT_TRUE(waitFor([&] {
        Screenshot shot;
        return shot.take() && !near(shot.at(client, 300, 160), kPausePanel);
    }, 10.0)) << player.log();
    std::system("xdotool keydown Right");
    EXPECT_TRUE(waitFor([&] { return !heroAtStart(client); }, 10.0)) << "Hopper never left its start";
    std::system("xdotool keyup Right");

    kill(player.pid, SIGTERM);
    EXPECT_EQ(player.wait(), 0) << player.log();
}

} // namespace
} // namespace demo_e2e
