// The main menu's window-mode buttons while the demo runs: the fullscreen request gives a
// borderless window covering the monitor, the windowed request the decorated 60% window centred
// on it; each request saves the store with the new mode first.
#include "demo_harness.h"

namespace demo_e2e {
namespace {

const Rgb kMenu{40, 70, 140};
const Rgb kFullscreenIcon{60, 170, 200};
const Rgb kWindowedIcon{200, 150, 60};

// Both buttons sit at (960, 580), only one shown; the spot lies above the icon's letters.
const float kModeX = 960, kModeY = 600, kModeClickY = 580;

// Left, top, right and bottom frame extents the window manager gives the window.
std::vector<int> frameExtents(const std::string& id)
{
    const std::string text = run("xprop -id " + id + " _NET_FRAME_EXTENTS");
    std::vector<int> extents(4, -1);
    const size_t eq = text.find('=');
    if (eq != std::string::npos) {
        std::sscanf(text.c_str() + eq + 1, " %d, %d, %d, %d", &extents[0], &extents[1], &extents[2], &extents[3]);
    }
    return extents;
}

using DemoWindowModeTest = DemoTest;

TEST_F(DemoWindowModeTest, FullscreenAndWindowedRequestsSwitchTheRunningWindow)
{
    Process player;
    ASSERT_TRUE(startDemo(player, 1));
    ASSERT_TRUE(reachMenu(player)) << player.log();
    ASSERT_TRUE(showsSpots(client, {{"fullscreen button", kModeX, kModeY, kFullscreenIcon}})) << player.log();

    click(client, kModeX, kModeClickY);
    EXPECT_TRUE(waitFor([&] {
        client = clientOf(windowId);
        return client.x == 0 && client.y == 0 && client.width == 1920 && client.height == 1080 &&
               frameExtents(windowId) == std::vector<int>{0, 0, 0, 0};
    }, 10.0)) << "client " << client.x << ", " << client.y << " " << client.width << " x " << client.height
              << ", frame " << run("xprop -id " + windowId + " _NET_FRAME_EXTENTS") << "\n"
              << player.log();
    EXPECT_TRUE(player.logged("[QXPWindowMode] fullscreen 1920x1080 at (0, 0)"));
    EXPECT_NE(readFile(storeFile()).find("k=\"QXP_fullscreen\" v=\"true\""), std::string::npos) << readFile(storeFile());
    // The menu fills the larger window; the windowed button has taken the fullscreen one's place.
    EXPECT_TRUE(showsSpots(client, {{"menu backdrop", 60, 600, kMenu}, {"windowed button", kModeX, kModeY, kWindowedIcon}}))
        << player.log();

    click(client, kModeX, kModeClickY);
    std::vector<int> frame;
    EXPECT_TRUE(waitFor([&] {
        client = clientOf(windowId);
        frame = frameExtents(windowId);
        return client.width == 1152 && client.height == 648 && frame[2] > 0 && client.x - frame[0] == 384 &&
               client.y - frame[2] == 216;
    }, 10.0)) << "client " << client.x << ", " << client.y << " " << client.width << " x " << client.height
              << ", frame " << run("xprop -id " + windowId + " _NET_FRAME_EXTENTS") << "\n"
              << player.log();
    EXPECT_TRUE(player.logged("[QXPWindowMode] windowed 1152x648 at (384, 216)"));
    EXPECT_NE(readFile(storeFile()).find("k=\"QXP_fullscreen\" v=\"false\""), std::string::npos) << readFile(storeFile());
    EXPECT_TRUE(showsSpots(client, {{"menu backdrop", 60, 600, kMenu}, {"fullscreen button", kModeX, kModeY, kFullscreenIcon}}))
        << player.log();

    kill(player.pid, SIGTERM);
    EXPECT_EQ(player.wait(), 0) << player.log();
}

} // namespace
} // namespace demo_e2e
