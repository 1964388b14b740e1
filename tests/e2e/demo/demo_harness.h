// What the demo game's end-to-end runs share: child processes with their logs in files, bounded
// polling, the window manager, screenshots read at the demo's design points, and clicks there.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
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
#include "render/CCImage.h"
#include "platform/CCUserDefault.h"

namespace demo_e2e {

namespace fs = std::filesystem;

inline const char kTitle[] = "Sky Hopper";
// The demo's design size (landscape) and its screen adjustment: fixed height.
inline constexpr float kDesignHeight = 640.0f;

inline std::string run(const std::string& command)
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

inline bool hasTool(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Polls `ready` every 20 ms until it holds or `seconds` of wall time have passed (a poll may
// itself take time: a screenshot does).
template <class Ready>
bool waitFor(Ready ready, double seconds = 20.0)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (ready()) {
            return true;
        }
        usleep(20000);
    }
    return ready();
}

inline std::string readFile(const fs::path& path)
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
        fs::create_directories(logs);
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

    std::string log() const { return readFile(err); }
    bool logged(const std::string& text) const { return log().find(text) != std::string::npos; }
    size_t count(const std::string& text) const
    {
        const std::string all = log();
        size_t n = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) {
            ++n;
        }
        return n;
    }

    // Exit status, or -1 when it did not end in time (it is then killed).
    int wait(double seconds = 20.0)
    {
        int status = 0;
        const bool ended = waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, seconds);
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            pid = -1;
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

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline bool near(const Rgb& got, const Rgb& want, int tolerance = 10)
{
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The player's client area on the screen, and design points mapped into it: the height is fixed,
// the origin is the bottom left.
struct Client {
    int x = 0, y = 0, width = 0, height = 0;

    float scale() const { return height / kDesignHeight; }
    int px(float designX) const { return x + static_cast<int>(designX * scale() + 0.5f); }
    int py(float designY) const { return y + height - static_cast<int>(designY * scale() + 0.5f); }
};

// One screenshot of the whole screen.
class Screenshot {
public:
    bool take()
    {
        const std::string path = "/tmp/qx_demo_e2e_" + std::to_string(getpid()) + ".png";
        if (std::system(("import -window root " + path + " 2>/dev/null").c_str()) != 0) {
            return false;
        }
        release();
        m_image = new cocos2d::CCImage();
        const bool ok = m_image->initWithImageFile(path.c_str(), false);
        std::remove(path.c_str());
        return ok;
    }
    ~Screenshot() { release(); }

    // Colour of the screen pixel (x, y), y down.
    Rgb pixel(int x, int y) const
    {
        if (!m_image || x < 0 || y < 0 || x >= m_image->getWidth() || y >= m_image->getHeight()) {
            return Rgb{-1000, -1000, -1000};
        }
        // The engine's images are RGBA in memory whatever the file holds.
        const int bpp = 4;
        const unsigned char* p = m_image->getData() + (static_cast<size_t>(y) * m_image->getWidth() + x) * bpp;
        return Rgb{p[0], p[1], p[2]};
    }
    Rgb at(const Client& client, float designX, float designY) const
    {
        return pixel(client.px(designX), client.py(designY));
    }

private:
    void release()
    {
        if (m_image) {
            m_image->release();
            m_image = nullptr;
        }
    }
    cocos2d::CCImage* m_image = nullptr;
};

// A colour expected at a design point of a screen.
struct Spot {
    const char* what;
    float x, y;
    Rgb colour;
};

// Polls screenshots until every spot shows its colour; on failure, says what each spot showed.
inline ::testing::AssertionResult showsSpots(const Client& client, const std::vector<Spot>& spots, double seconds = 10.0)
{
    Screenshot shot;
    auto all = [&] {
        if (!shot.take()) {
            return false;
        }
        for (const Spot& spot : spots) {
            if (!near(shot.at(client, spot.x, spot.y), spot.colour)) {
                return false;
            }
        }
        return true;
    };
    if (waitFor(all, seconds)) {
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    for (const Spot& spot : spots) {
        failure << spot.what << " at (" << spot.x << ", " << spot.y << ") is " << shot.at(client, spot.x, spot.y)
                << ", want " << spot.colour << "; ";
    }
    return failure;
}

inline int field(const std::string& text, const std::string& name)
{
    const size_t at = text.find(name);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + name.size());
}

inline Client clientOf(const std::string& id)
{
    const std::string info = run("xwininfo -id " + id);
    return Client{field(info, "Absolute upper-left X:"), field(info, "Absolute upper-left Y:"), field(info, "Width:"),
                  field(info, "Height:")};
}

// A left click at a design point: press and release with a pause between, as a finger would.
inline void click(const Client& client, float designX, float designY)
{
    std::system(("xdotool mousemove --sync " + std::to_string(client.px(designX)) + " " +
                 std::to_string(client.py(designY)) + " mousedown 1 sleep 0.1 mouseup 1")
                    .c_str());
}

// Openbox for the whole program, so windows are decorated, minimised and restored as on a desktop.
class DemoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!std::getenv("DISPLAY") || !hasTool("openbox") || !hasTool("xdotool") || !hasTool("xprop") ||
            !hasTool("xwininfo") || !hasTool("import")) {
            return;
        }
        windowManager = new Process();
        const fs::path logs = fs::temp_directory_path() / ("qx-demo-openbox-" + std::to_string(getpid()));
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
            GTEST_SKIP() << "needs Xvfb, openbox, xdotool, xprop, xwininfo and ImageMagick's import";
        }
        home = fs::temp_directory_path() / ("qx-demo-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        fs::create_directories(home);
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }

    fs::path storeFile() const { return home / "qxplayer" / kTitle / "UserDefault.xml"; }

    // Writes store entries before a run, as the player's store writes them.
    void writeStore(const std::vector<std::pair<std::string, std::string>>& texts)
    {
        cocos2d::CCFileUtils::sharedFileUtils()->setWritablePath((home / "qxplayer").string());
        cocos2d::CCUserDefault* store = cocos2d::CCUserDefault::sharedUserDefault();
        store->setStoreName(kTitle);
        for (const auto& entry : texts) {
            store->setStringForKey(entry.first.c_str(), entry.second);
        }
        ASSERT_TRUE(store->flush());
        cocos2d::CCUserDefault::purgeSharedUserDefault();
        cocos2d::CCFileUtils::sharedFileUtils()->setWritablePath("");
    }

    // Starts the demo (run `n` of this test) and waits for its window; `client` is then set.
    ::testing::AssertionResult startDemo(Process& player, int n)
    {
        const char* binary = std::getenv("QX_TEST_PLAYER") ? std::getenv("QX_TEST_PLAYER") : QXPLAYER_BINARY;
        if (!player.start({binary}, QX_DEMO_DIR, home / ("run" + std::to_string(n)),
                          {"XDG_DATA_HOME=" + home.string(), "SDL_AUDIODRIVER=dummy"})) {
            return ::testing::AssertionFailure() << "cannot start " << QXPLAYER_BINARY;
        }
        if (!waitFor([&] { return player.logged("[QXPlayer] window open"); })) {
            return ::testing::AssertionFailure() << "no window: " << player.log();
        }
        if (!waitFor([&] { return !(windowId = run(std::string("xdotool search --name '^") + kTitle + "$' | head -1")).empty(); })) {
            return ::testing::AssertionFailure() << "no window with the title";
        }
        // Openbox places and decorates the window: wait until it has settled at its size.
        if (!waitFor([&] {
                client = clientOf(windowId);
                return client.width > 0 && client.height > 0 && client.x > 0 && client.y > 0;
            })) {
            return ::testing::AssertionFailure() << "the window has no place";
        }
        return ::testing::AssertionSuccess();
    }

    // Waits until the demo has loaded its data and opened the main menu.
    ::testing::AssertionResult reachMenu(Process& player)
    {
        if (!waitFor([&] { return player.logged("End loading XML"); }, 30.0)) {
            return ::testing::AssertionFailure() << "loading never ended: " << player.log();
        }
        return showsSpots(client, {{"menu backdrop", 60, 600, {40, 70, 140}}});
    }

    static Process* windowManager;
    static bool ready;
    fs::path home;
    std::string windowId;
    Client client;
};

inline Process* DemoTest::windowManager = nullptr;
inline bool DemoTest::ready = false;

} // namespace demo_e2e
