// The real qxplayer in the demo game's folder, under Xvfb with openbox as the window manager:
// its window's title, icon and the two stored window modes, and the refusal to start without
// general settings. Each run's standard error is its debug log; the tests wait on its lines.
#include <gtest/gtest.h>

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

#include "base/CCFileUtils.h"
#include "platform/CCUserDefault.h"

namespace fs = std::filesystem;

namespace {

const char kTitle[] = "Sky Hopper";
const char kSettingsFile[] = "data/QXModelGeneralSettings.0.attributes.xml";

std::string run(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            out += buffer;
        }
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) {
        out.pop_back();
    }
    return out;
}

bool hasTool(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Polls `ready` every 20 ms for up to `seconds`.
template <class Ready>
bool waitFor(Ready ready, double seconds = 20.0)
{
    for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
        if (ready()) {
            return true;
        }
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

// A child process with its standard output and error in files.
struct Process {
    pid_t pid = -1;
    fs::path out;
    fs::path err;

    bool start(const std::vector<std::string>& argv, const fs::path& cwd, const fs::path& logs,
               const std::vector<std::string>& env = {})
    {
        out = logs / "stdout.txt";
        err = logs / "stderr.txt";
        pid = fork();
        if (pid == 0) {
            if (chdir(cwd.c_str()) != 0) {
                _exit(126);
            }
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(e, 2);
            for (const std::string& pair : env) {
                putenv(const_cast<char*>(pair.c_str()));
            }
            std::vector<char*> args;
            for (const std::string& a : argv) {
                args.push_back(const_cast<char*>(a.c_str()));
            }
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        return pid > 0;
    }

    bool logged(const std::string& text) const { return readFile(err).find(text) != std::string::npos; }

    // Exit status, or -1 when it did not end in time (it is then killed).
    int wait(double seconds = 20.0)
    {
        int status = 0;
        const bool ended = waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, seconds);
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    ~Process()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

int field(const std::string& text, const std::string& name)
{
    const size_t at = text.find(name);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + name.size());
}

class PlayerWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!std::getenv("DISPLAY") || !hasTool("openbox") || !hasTool("xdotool") || !hasTool("xprop") ||
            !hasTool("xwininfo")) {
            return;
        }
        windowManager = new Process();
        const fs::path logs = fs::temp_directory_path() / ("qx-openbox-" + std::to_string(getpid()));
        fs::create_directories(logs);
        windowManager->start({run("command -v openbox")}, logs, logs);
        ready = waitFor([] {
            return run("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos;
        });
    }

    static void TearDownTestSuite()
    {
        delete windowManager;
        windowManager = nullptr;
    }

    void SetUp() override
    {
        if (!ready) {
            GTEST_SKIP() << "needs Xvfb, openbox, xdotool, xprop and xwininfo";
        }
        home = fs::temp_directory_path() / ("qx-player-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        fs::create_directories(home / "logs");
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }

    // The player's store, written as the real store writes it: the fullscreen flag.
    void storeFullscreen(bool fullscreen)
    {
        cocos2d::CCFileUtils::sharedFileUtils()->setWritablePath((home / "qxplayer").string());
        cocos2d::CCUserDefault* store = cocos2d::CCUserDefault::sharedUserDefault();
        store->setStoreName(kTitle);
        store->setBoolForKey("QXP_fullscreen", fullscreen);
        ASSERT_TRUE(store->flush());
        cocos2d::CCUserDefault::purgeSharedUserDefault();
        cocos2d::CCFileUtils::sharedFileUtils()->setWritablePath("");
    }

    bool startPlayer(const fs::path& cwd)
    {
        return player.start({QXPLAYER_BINARY}, cwd, home / "logs",
                            {"XDG_DATA_HOME=" + home.string(), "SDL_AUDIODRIVER=dummy"});
    }

    // The player's top-level window (the one with the title).
    std::string windowId() const { return run(std::string("xdotool search --name '^") + kTitle + "$' | head -1"); }

    static Geometry clientGeometry(const std::string& id)
    {
        const std::string info = run("xwininfo -id " + id);
        return Geometry{field(info, "Absolute upper-left X:"), field(info, "Absolute upper-left Y:"),
                        field(info, "Width:"), field(info, "Height:")};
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
        storeFullscreen(fullscreen);
        ASSERT_TRUE(startPlayer(QX_DEMO_DIR));
        ASSERT_TRUE(waitFor([this] { return player.logged("[QXPlayer] window open"); }))
            << readFile(player.err);
        std::string id;
        ASSERT_TRUE(waitFor([&] { return !(id = windowId()).empty(); }));
        check(id);
        kill(player.pid, SIGTERM);
        EXPECT_EQ(player.wait(), 0) << readFile(player.err);
    }

    static Process* windowManager;
    static bool ready;
    fs::path home;
    Process player;
};

Process* PlayerWindowTest::windowManager = nullptr;
bool PlayerWindowTest::ready = false;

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
        Geometry client;
        EXPECT_TRUE(waitFor([&] {
            client = clientGeometry(id);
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
        Geometry client;
        EXPECT_TRUE(waitFor([&] {
            client = clientGeometry(id);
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
    EXPECT_TRUE(windowId().empty());
    EXPECT_FALSE(fs::exists(home / "qxplayer")) << "nothing is written to the store";
}

} // namespace
