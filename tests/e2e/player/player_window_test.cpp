// The real qxplayer in the demo game's folder, under Xvfb with openbox as the window manager:
// its window's title, icon and the two stored window modes, and the refusal to start without
// general settings. Each run's standard error is its debug log; the tests wait on its lines.
#include "../demo/demo_harness.h"

namespace demo_e2e {
namespace {

const char kSettingsFile[] = "data/QXModelGeneralSettings.0.attributes.xml";

class PlayerWindowTest : public DemoTest {
protected:
    bool startPlayer(const fs::path& cwd)
    {
        return player.start({QXPLAYER_BINARY}, cwd, home / "logs",
                            {"XDG_DATA_HOME=" + home.string(), "SDL_AUDIODRIVER=dummy"});
    }

    // Left and top frame extents the window manager gives the window.
    static std::pair<int, int> frameExtents(const std::string& id)
    {
        const std::string text = run("xprop -id " + id + " _NET_FRAME_EXTENTS");
        int left = 0, right = 0, top = 0, bottom = 0;
        const size_t eq = text.find('=');
        if (eq != std::string::npos) {
            std::sscanf(text.c_str() + eq + 1, " %d, %d, %d, %d", &left, &right, &top, &bottom);
        }
        return {left, top};
    }

    // Runs the demo in the stored mode and hands its window to `check`; then closes it as the
    // desktop does (SIGTERM becomes the window system's quit) and expects a clean end.
    template <class Check>
    void runDemo(bool fullscreen, Check check)
    {
        writeStore({{"QXP_fullscreen", fullscreen ? "true" : "false"}});
        ASSERT_TRUE(startPlayer(QX_DEMO_DIR));
        ASSERT_TRUE(waitFor([this] { return player.logged("[QXPlayer] window open"); }))
            << readFile(player.err);
        std::string id;
        ASSERT_TRUE(waitFor([&] { return !(id = titledWindow()).empty(); }));
        check(id);
        kill(player.pid, SIGTERM);
        EXPECT_EQ(player.wait(), 0) << readFile(player.err);
    }

    Process player;
};

TEST_F(PlayerWindowTest, WindowedModeIsACentredWindowOfSixtyPercent)
{
    runDemo(false, [this](const std::string& id) {
        EXPECT_TRUE(player.logged("[QXPWindowMode] windowed 1152x648 at (384, 216)")) << readFile(player.err);
        EXPECT_NE(run("xprop -id " + id + " _NET_WM_NAME").find("\"Sky Hopper\""), std::string::npos);
        // The icon from "icon.ico" (one 32 x 32 image).
        EXPECT_NE(run("xprop -id " + id + " _NET_WM_ICON | head -1").find("Icon (32 x 32)"), std::string::npos);
        // Openbox decorates the window; wait until it has, then the outer window sits centred.
        std::pair<int, int> frame;
        EXPECT_TRUE(waitFor([&] { return (frame = frameExtents(id)).second > 0; }));
        EXPECT_TRUE(waitFor([&] {
            client = clientOf(id);
            return client.x - frame.first == 384 && client.y - frame.second == 216;
        })) << "client at (" << client.x << ", " << client.y << ") with frame " << frame.first << ", " << frame.second;
        EXPECT_EQ(client.width, 1152);
        EXPECT_EQ(client.height, 648);

        // A key reaches the player's listener through OIS (or the window's key events while OIS
        // has no keyboard) in OIS key codes: W is 17.
        ASSERT_EQ(std::system(("timeout 5 xdotool windowfocus --sync " + id).c_str()), 0);
        EXPECT_TRUE(waitFor([this] {
            std::system("xdotool key --delay 40 w");
            return waitFor([this] { return player.logged(" KeyPressed {17, ") && player.logged("KeyReleased {"); }, 0.5);
        }, 10.0)) << readFile(player.err);
    });
}

TEST_F(PlayerWindowTest, FullscreenModeCoversTheMonitorWithoutBorders)
{
    runDemo(true, [this](const std::string& id) {
        EXPECT_TRUE(player.logged("[QXPWindowMode] fullscreen 1920x1080 at (0, 0)")) << readFile(player.err);
        EXPECT_TRUE(waitFor([&] {
            client = clientOf(id);
            return client.x == 0 && client.y == 0 && client.width == 1920 && client.height == 1080;
        })) << client.x << ", " << client.y << " " << client.width << " x " << client.height;
        EXPECT_EQ(frameExtents(id), std::make_pair(0, 0)) << "no decoration";
    });
}

TEST_F(PlayerWindowTest, WithoutGeneralSettingsItStopsBeforeAnyWindow)
{
    fs::create_directories(home / "game" / "data");
    fs::copy_file(fs::path(QX_DEMO_DIR) / "icon.ico", home / "game" / "icon.ico");
    ASSERT_TRUE(startPlayer(home / "game"));
    EXPECT_EQ(player.wait(), 1);
    const std::string log = readFile(player.err);
    EXPECT_NE(log.find(std::string("ERROR! No general settings in ") + kSettingsFile), std::string::npos) << log;
    EXPECT_EQ(log.find("[QXPSettingsController]"), std::string::npos) << "the store is never read";
    EXPECT_EQ(log.find("[QXPWindowMode]"), std::string::npos) << "no window";
    EXPECT_EQ(log.find("[OIS]"), std::string::npos);
    EXPECT_TRUE(titledWindow().empty());
    EXPECT_FALSE(fs::exists(home / "qxplayer")) << "nothing is written to the store";
}

} // namespace
} // namespace demo_e2e
