// The real qxplayer in the demo game's folder under Xvfb: a mouse click on the main menu's
// HEROES button opens the heroes screen, whose BACK button then shows where the menu had none.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string run(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

bool hasTool(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Polls `ready` every 20 ms until it holds or `seconds` of wall time have passed (a screenshot
// poll takes longer than the interval).
template <class Ready>
bool waitFor(Ready ready, double seconds = 20.0)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (ready())
            return true;
        usleep(20000);
    }
    return ready();
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int field(const std::string& text, const std::string& name)
{
    const size_t at = text.find(name);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + name.size());
}

struct Rgb {
    int r = -1, g = -1, b = -1;
    bool near(int R, int G, int B) const { return std::abs(r - R) <= 12 && std::abs(g - G) <= 12 && std::abs(b - B) <= 12; }
};

class MenuClickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY") || !hasTool("xdotool") || !hasTool("xwininfo") || !hasTool("import"))
            GTEST_SKIP() << "needs Xvfb, xdotool, xwininfo and ImageMagick's import";
        home = fs::temp_directory_path() / ("qx-menu-click-" + std::to_string(getpid()));
        fs::remove_all(home);
        fs::create_directories(home);
        err = home / "stderr.txt";
        pid = fork();
        if (pid == 0) {
            if (chdir(QX_DEMO_DIR) != 0)
                _exit(126);
            const int o = open((home / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(e, 2);
            setenv("XDG_DATA_HOME", home.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(QXPLAYER_BINARY, QXPLAYER_BINARY, static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(pid, 0);
    }

    void TearDown() override
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }

    bool logged(const std::string& text) const { return readFile(err).find(text) != std::string::npos; }

    // Window pixel of a design point: the demo fixes the height, so one design point is
    // height / 640 pixels both ways, from the bottom left.
    void toWindow(float x, float y, int* wx, int* wy) const
    {
        const float scale = static_cast<float>(height) / 640.0f;
        *wx = static_cast<int>(std::lround(x * scale));
        *wy = static_cast<int>(std::lround(height - y * scale));
    }

    Rgb pixelAt(float x, float y) const
    {
        int wx = 0, wy = 0;
        toWindow(x, y, &wx, &wy);
        const std::string text = run("import -window " + window + " -crop 1x1+" + std::to_string(wx) + "+" +
                                     std::to_string(wy) + " -depth 8 txt:- 2>/dev/null");
        Rgb rgb;
        const size_t at = text.find("srgb(");
        if (at != std::string::npos)
            std::sscanf(text.c_str() + at, "srgb(%d,%d,%d", &rgb.r, &rgb.g, &rgb.b);
        return rgb;
    }

    void click(float x, float y) const
    {
        int wx = 0, wy = 0;
        toWindow(x, y, &wx, &wy);
        run("xdotool mousemove --window " + window + " " + std::to_string(wx) + " " + std::to_string(wy) +
            " click 1");
    }

    fs::path home;
    fs::path err;
    pid_t pid = -1;
    std::string window;
    int height = 0;
};

// The demo's buttons are orange (250, 170, 40) inside a dark rim.
constexpr int kOrange[3] = {250, 170, 40};

TEST_F(MenuClickTest, ClickingHeroesOnTheMainMenuOpensTheHeroesScreen)
{
    ASSERT_TRUE(waitFor([&] { return logged("[Menu] banner:"); }, 60.0)) << readFile(err);
    ASSERT_TRUE(waitFor([&] { return !(window = run("xdotool search --name '^Sky Hopper$' | head -1")).empty(); }));
    height = field(run("xwininfo -id " + window), "Height:");
    ASSERT_GT(height, 0);

    // The HEROES button at (568, 260) and the heroes screen's BACK button at (120, 580), both
    // 160 x 48 with their label in the middle: the points lie left of the labels.
    ASSERT_TRUE(waitFor([&] { return pixelAt(498, 262).near(kOrange[0], kOrange[1], kOrange[2]); }))
        << "HEROES button not drawn";
    EXPECT_FALSE(pixelAt(52, 582).near(kOrange[0], kOrange[1], kOrange[2]));

    click(568, 262);
    ASSERT_TRUE(waitFor([&] { return logged("[Heroes] banner:"); })) << readFile(err);
    EXPECT_TRUE(waitFor([&] { return pixelAt(52, 582).near(kOrange[0], kOrange[1], kOrange[2]); }))
        << "BACK button not drawn";
    EXPECT_FALSE(pixelAt(498, 262).near(kOrange[0], kOrange[1], kOrange[2]));
}

}  // namespace
