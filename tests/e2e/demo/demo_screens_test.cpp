// The demo's screens reached by clicks and bound keys: each screen's backdrop and its buttons
// where the data puts them (design pixels; buttons are 160 x 48, orange where the face is plain).
#include "demo_harness.h"

namespace demo_e2e {
namespace {

const Rgb kButton{250, 170, 40};
const Rgb kMenu{40, 70, 140};
const Rgb kHeroes{110, 50, 140};
const Rgb kOverlay{25, 30, 45};
const Rgb kPausePanel{60, 60, 70};

// A spot on a button's face left of its text: 65 design pixels left of its centre, 10 above.
Spot face(const char* what, float x, float y) { return Spot{what, x - 65, y + 10, kButton}; }

using DemoScreensTest = DemoTest;

TEST_F(DemoScreensTest, ClicksAndBoundKeysReachEachScreen)
{
    Process player;
    ASSERT_TRUE(startDemo(player, 1));
    ASSERT_TRUE(reachMenu(player)) << player.log();
    EXPECT_TRUE(showsSpots(client, {face("Play", 568, 330), face("Heroes", 568, 260), face("Bonus Stage", 568, 190),
                                    face("Exit", 568, 120), face("More Games", 110, 50), face("Like Us", 290, 50),
                                    {"sound on", 1056, 594, {80, 180, 90}}, {"backdrop", 568, 420, kMenu}}));

    // Heroes by a click; back to the menu by Escape, the Back button's key, through OIS.
    click(client, 568, 260);
    ASSERT_TRUE(showsSpots(client, {{"heroes backdrop", 1080, 600, kHeroes}, face("Back", 120, 580), face("Buy Stars", 900, 160)}))
        << player.log();
    ASSERT_EQ(std::system(("timeout 5 xdotool windowfocus --sync " + windowId).c_str()), 0);
    EXPECT_TRUE(waitFor([&] {
        std::system("xdotool key --delay 60 Escape");
        return showsSpots(client, {{"menu backdrop", 60, 600, kMenu}}, 1.0);
    }, 10.0)) << player.log();
    EXPECT_TRUE(player.logged(" KeyPressed {1, ")) << "Escape arrives as OIS key 1";

    // Play opens the world with its overlay; P, the Pause button's key, opens the pause panel.
    click(client, 568, 330);
    ASSERT_TRUE(showsSpots(client, {{"overlay strip", 700, 630, kOverlay}, {"pause button", 1080, 570, {80, 120, 200}}}))
        << player.log();
    EXPECT_TRUE(waitFor([&] {
        std::system("xdotool key --delay 60 p");
        return showsSpots(client, {{"pause panel", 300, 160, kPausePanel}}, 1.0);
    }, 10.0)) << player.log();
    EXPECT_TRUE(showsSpots(client, {face("Resume", 568, 360), face("Restart", 568, 290), face("Quit To Menu", 568, 220)}));

    // Resume by a click closes the panel; the Pause button by a click opens it again; Menu leaves.
    click(client, 568, 360);
    EXPECT_TRUE(waitFor([&] {
        Screenshot shot;
        return shot.take() && !near(shot.at(client, 300, 160), kPausePanel);
    }, 10.0));
    click(client, 1080, 590);
    EXPECT_TRUE(showsSpots(client, {{"pause panel", 300, 160, kPausePanel}})) << player.log();
    click(client, 568, 220);
    EXPECT_TRUE(showsSpots(client, {{"menu backdrop", 60, 600, kMenu}, face("Play", 568, 330)})) << player.log();

    kill(player.pid, SIGTERM);
    EXPECT_EQ(player.wait(), 0) << player.log();
}

} // namespace
} // namespace demo_e2e
