// The demo game played by the real qxplayer under Xvfb and openbox: the loading screen over
// "Default.png", the data read one file per frame, the first screen, a minimise that pauses and
// saves, a restore that draws again, the exit button, and a second run on the first run's store.
#include "demo_harness.h"

namespace demo_e2e {
namespace {

const Rgb kSky{90, 160, 240};
const Rgb kHills{70, 160, 80};
const char kFileLine[] = "[QXModelController] load data(";

using DemoRunTest = DemoTest;

TEST_F(DemoRunTest, LoadsMinimisesRestoresExitsAndTheNextRunReadsTheStore)
{
    Process player;
    ASSERT_TRUE(startDemo(player, 1));
    EXPECT_EQ(client.width, 1152);
    EXPECT_EQ(client.height, 648);

    // The loading screen: "Default.png" (568 x 320) covers the whole window, its sky at the top
    // corners and its hills at the bottom ones, while the data is still being read.
    Screenshot shot;
    size_t filesWhileLoading = 0;
    const int w = client.width, h = client.height;
    ASSERT_TRUE(waitFor([&] {
        if (!shot.take() || player.logged("End loading XML")) {
            return false;
        }
        filesWhileLoading = player.count(kFileLine);
        return near(shot.pixel(client.x + 4, client.y + 4), kSky) &&
               near(shot.pixel(client.x + w - 5, client.y + 4), kSky) &&
               near(shot.pixel(client.x + w / 4, client.y + h / 4), kSky) &&
               near(shot.pixel(client.x + 4, client.y + h - 5), kHills) &&
               near(shot.pixel(client.x + w - 5, client.y + h - 5), kHills);
    }, 15.0)) << "top left " << shot.pixel(client.x + 4, client.y + 4) << ", bottom left "
              << shot.pixel(client.x + 4, client.y + h - 5) << "\n"
              << player.log();

    // The model files are read over many frames, not in one go, and loading then ends.
    ASSERT_TRUE(waitFor([&] { return player.logged("End loading XML"); }, 30.0)) << player.log();
    const size_t files = player.count(kFileLine);
    EXPECT_GT(files, 100u);
    EXPECT_LT(filesWhileLoading, files) << "the loading screen was up only after every file was read";

    // The first screen replaces the loading screen.
    ASSERT_TRUE(showsSpots(client, {{"menu backdrop", 60, 600, {40, 70, 140}}, {"menu backdrop", 1000, 400, {40, 70, 140}}}))
        << player.log();

    // Muting all sound changes the store's flags in memory: the Sound button looks "off".
    EXPECT_TRUE(showsSpots(client, {{"sound on", 1056, 594, {80, 180, 90}}}));
    click(client, 1070, 580);
    EXPECT_TRUE(showsSpots(client, {{"sound off", 1056, 594, {180, 80, 80}}}));

    // A minimise sends the game to the background: the store is written, muted flags included.
    std::error_code ignored;
    fs::remove(storeFile(), ignored);
    const size_t saves = player.count("[QXPSettingsController] - save complete");
    ASSERT_EQ(std::system(("timeout 10 xdotool windowminimize --sync " + windowId).c_str()), 0);
    EXPECT_TRUE(waitFor([&] { return player.count("[QXPSettingsController] - save complete") > saves; }, 10.0))
        << player.log();
    EXPECT_TRUE(waitFor([&] { return fs::exists(storeFile()); }, 5.0));
    const std::string saved = readFile(storeFile());
    EXPECT_NE(saved.find("k=\"QXP_muteEffectsSound\" v=\"true\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("k=\"QXP_muteBackgroundSound\" v=\"true\""), std::string::npos) << saved;

    // A restore draws the menu again (the window's content was lost while it was unmapped).
    ASSERT_EQ(std::system(("timeout 10 xdotool windowactivate --sync " + windowId + " 2>/dev/null").c_str()), 0);
    ASSERT_TRUE(showsSpots(client, {{"menu backdrop", 60, 600, {40, 70, 140}}, {"sound off", 1056, 594, {180, 80, 80}}}))
        << player.log();
    EXPECT_TRUE(player.logged("[QXPAppDelegate] foreground: effects muted, music muted")) << "muted sounds stay paused";

    // The exit button ends the program cleanly.
    click(client, 568, 120);
    EXPECT_EQ(player.wait(10.0), 0) << player.log();
    EXPECT_NE(readFile(player.out).find("Doing exit..."), std::string::npos) << readFile(player.out);

    // The second run reads the first run's store: the Sound button starts in its "off" look.
    Process second;
    ASSERT_TRUE(startDemo(second, 2));
    ASSERT_TRUE(reachMenu(second));
    EXPECT_TRUE(showsSpots(client, {{"sound off", 1056, 594, {180, 80, 80}}})) << second.log();
    kill(second.pid, SIGTERM);
    EXPECT_EQ(second.wait(), 0) << second.log();
}

} // namespace
} // namespace demo_e2e
