// The real qxplayer in the demo game's folder under Xvfb: a mouse click on the main menu's
// HEROES button opens the heroes screen, whose BACK button then shows where the menu had none.
#include "../demo/demo_harness.h"

namespace demo_e2e {
namespace {

class MenuClickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY") || !hasTool("xdotool") || !hasTool("xwininfo") || !hasTool("import"))
            GTEST_SKIP() << "needs Xvfb, xdotool, xwininfo and ImageMagick's import";
        home = fs::temp_directory_path() / ("qx-menu-click-" + std::to_string(getpid()));
        fs::remove_all(home);
        fs::create_directories(home);
        ASSERT_TRUE(player.start({QXPLAYER_BINARY}, QX_DEMO_DIR, home,
                                 {"XDG_DATA_HOME=" + home.string(), "SDL_AUDIODRIVER=dummy"}));
    }

    void TearDown() override
    {
        player.stop();
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }

    // Window pixel of a design point: one from the window itself, not the screen, as there is
    // no window manager here to place it.
    Rgb pixelAt(float x, float y) const
    {
        const Client inWindow{0, 0, 0, height};
        const std::string text = run("import -window " + window + " -crop 1x1+" + std::to_string(inWindow.px(x)) +
                                     "+" + std::to_string(inWindow.py(y)) + " -depth 8 txt:- 2>/dev/null");
        Rgb rgb{-1, -1, -1};
        const size_t at = text.find("srgb(");
        if (at != std::string::npos)
            std::sscanf(text.c_str() + at, "srgb(%d,%d,%d", &rgb.r, &rgb.g, &rgb.b);
        return rgb;
    }

    void click(float x, float y) const
    {
        const Client inWindow{0, 0, 0, height};
        run("xdotool mousemove --window " + window + " " + std::to_string(inWindow.px(x)) + " " +
            std::to_string(inWindow.py(y)) + " click 1");
    }

    fs::path home;
    Process player;
    std::string window;
    int height = 0;
};

// The demo's buttons are orange (250, 170, 40) inside a dark rim.
const Rgb kOrange{250, 170, 40};

bool orange(const Rgb& got)
{
    return near(got, kOrange, 12);
}

TEST_F(MenuClickTest, ClickingHeroesOnTheMainMenuOpensTheHeroesScreen)
{
    ASSERT_TRUE(waitFor([&] { return player.logged("[Menu] banner:"); }, 60.0)) << player.log();
    ASSERT_TRUE(waitFor([&] { return !(window = titledWindow()).empty(); }));
    height = field(run("xwininfo -id " + window), "Height:");
    ASSERT_GT(height, 0);

    // The HEROES button at (568, 260) and the heroes screen's BACK button at (120, 580), both
    // 160 x 48 with their label in the middle: the points lie left of the labels.
    ASSERT_TRUE(waitFor([&] { return orange(pixelAt(498, 262)); })) << "HEROES button not drawn";
    EXPECT_FALSE(orange(pixelAt(52, 582)));

    click(568, 262);
    ASSERT_TRUE(waitFor([&] { return player.logged("[Heroes] banner:"); })) << player.log();
    EXPECT_TRUE(waitFor([&] { return orange(pixelAt(52, 582)); })) << "BACK button not drawn";
    EXPECT_FALSE(orange(pixelAt(498, 262)));
}

}  // namespace
}  // namespace demo_e2e
