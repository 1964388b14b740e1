// A damaged player store at start-up of the real qxplayer in the demo's folder, in each way the
// store's own tests damage it: the game opens its first screen, a damaged file is kept aside
// byte for byte, an interrupted save's temporary is cleared, and nonsense values are read as far
// as they go. The runs go side by side, each with a store folder of its own.
#include "demo_harness.h"

#include <memory>

namespace demo_e2e {
namespace {

enum class Outcome {
    KeptAside,  // the file is moved aside whole and the game starts from the defaults
    Read,       // the file is read (what it holds is used) and stays in place
};

struct StoreCase {
    const char* name;
    std::string bytes;
    Outcome outcome;
    const char* readLine = nullptr;  // a log line that shows what was read
    bool staleTemporary = false;     // a dead process's "<store>.<pid>.tmp" lies beside it
};

void writeBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<fs::path> filesIn(const fs::path& dir)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        found.push_back(entry.path());
    }
    return found;
}

pid_t deadProcess()
{
    const pid_t gone = fork();
    if (gone == 0) {
        _exit(0);
    }
    waitpid(gone, nullptr, 0);
    return gone;
}

using DamagedStoreTest = DemoTest;

TEST_F(DamagedStoreTest, GameStartsAndTheDamagedFileIsKeptAside)
{
    // A whole store as the player writes it: one unlocked character and music muted.
    writeStore({{"QXP_Characters_count", "1"}, {"QXP_Character_0", "2:1"}, {"QXP_muteBackgroundSound", "true"},
                {"QXP_Scores", std::string(2000, 's')}});
    const std::string whole = readFile(storeFile());
    ASSERT_NE(whole.find("QXP_Character_0"), std::string::npos);
    fs::remove_all(home / "qxplayer");

    const std::vector<StoreCase> cases = {
        {"truncated", whole.substr(0, whole.size() / 2), Outcome::KeptAside},
        {"cut before the closing tag", whole.substr(0, whole.rfind("</")), Outcome::KeptAside},
        {"empty", "", Outcome::KeptAside},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0garbage", 16), Outcome::KeptAside},
        {"another document", "<?xml version=\"1.0\"?><plist><dict/></plist>", Outcome::KeptAside},
        {"bad escape", "<userDefaults><e k=\"a%G1\" v=\"1\"/></userDefaults>", Outcome::KeptAside},
        {"entry without key", "<userDefaults><e v=\"1\"/></userDefaults>", Outcome::KeptAside},
        {"temporary of an interrupted save", whole, Outcome::Read, "characters count: 1", true},
        {"counts and records out of range",
         "<userDefaults><e k=\"QXP_Characters_count\" v=\"2000000000\"/><e k=\"QXP_Character_0\" v=\"2:1\"/>"
         "<e k=\"QXP_Inventory_count\" v=\"-7\"/><e k=\"QXP_RefillPowerup_count\" v=\"1\"/>"
         "<e k=\"QXP_RefillPowerup_0\" v=\"8\"/><e k=\"QXP_selectedCharacter\" v=\"-99\"/>"
         "<e k=\"QXP_Scores\" v=\"World 1:inf nan 0 1e99 0 0 0 0 0;;:1 2 0;nocolon\"/>"
         "<e k=\"QXP_LockStates\" v=\";;=;Bonus Stage=maybe;\"/></userDefaults>",
         Outcome::Read, "characters count: 2000000000"},
    };

    // Start every case at once, each on its own store.
    std::vector<std::unique_ptr<Process>> players;
    std::vector<fs::path> stores;
    std::vector<fs::path> temporaries;
    const char* binary = std::getenv("QX_TEST_PLAYER") ? std::getenv("QX_TEST_PLAYER") : QXPLAYER_BINARY;
    for (size_t i = 0; i < cases.size(); ++i) {
        const fs::path data = home / ("case" + std::to_string(i));
        stores.push_back(data / "qxplayer" / kTitle / "UserDefault.xml");
        writeBytes(stores.back(), cases[i].bytes);
        temporaries.emplace_back();
        if (cases[i].staleTemporary) {
            temporaries.back() = stores.back().string() + "." + std::to_string(deadProcess()) + ".tmp";
            writeBytes(temporaries.back(), std::string(4096, 'x'));
        }
        players.push_back(std::make_unique<Process>());
        ASSERT_TRUE(players.back()->start({binary}, QX_DEMO_DIR, data / "logs",
                                          {"XDG_DATA_HOME=" + data.string(), "SDL_AUDIODRIVER=dummy"}));
    }

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        Process& player = *players[i];
        // The first screen: the main menu opens once the data is read.
        const bool started = waitFor([&] {
            const std::string log = player.log();
            const size_t end = log.find("End loading XML");
            return end != std::string::npos && log.find("[Menu] banner:", end) != std::string::npos;
        }, 90.0);
        ASSERT_TRUE(started) << player.log();
        kill(player.pid, SIGTERM);
        EXPECT_EQ(player.wait(30.0), 0) << player.log();

        const fs::path folder = stores[i].parent_path();
        std::vector<fs::path> aside;
        for (const fs::path& p : filesIn(folder)) {
            const std::string name = p.filename().string();
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
            if (name.find("UserDefault.xml.damaged-") == 0) {
                aside.push_back(p);
            }
        }
        if (cases[i].outcome == Outcome::KeptAside) {
            ASSERT_EQ(aside.size(), 1u) << player.log();
            EXPECT_EQ(readFile(aside[0]), cases[i].bytes);
            EXPECT_TRUE(player.logged("damaged store")) << player.log();
            EXPECT_TRUE(player.logged("characters count: 0")) << player.log();
            // Whatever the run saved is a whole store again.
            if (fs::exists(stores[i])) {
                EXPECT_NE(readFile(stores[i]).find("</userDefaults>"), std::string::npos);
            }
        } else {
            EXPECT_TRUE(aside.empty()) << player.log();
            EXPECT_FALSE(player.logged("damaged store")) << player.log();
            EXPECT_TRUE(player.logged(cases[i].readLine)) << player.log();
            EXPECT_TRUE(fs::exists(stores[i]));
        }
        if (cases[i].staleTemporary) {
            EXPECT_FALSE(fs::exists(temporaries[i]));
            EXPECT_TRUE(player.logged("removed the temporary of an interrupted save")) << player.log();
        }
    }
}

} // namespace
} // namespace demo_e2e
