// A whole session of the demo in the real qxplayer under Xvfb and openbox, driven by xdotool:
// the world opens from the menu, its sections stream in, the held move key walks Hopper along
// the first section (demo/README.md) through three coins and the checkpoint into the guard, each
// restart at the checkpoint scrolls the view by the checkpoint's camera point, every life is lost into the game-over screen, the game restarts, the
// coins buy Rocket on the heroes screen, the exit button ends the program; a second run finds
// the coins, the unlocked and selected character and the checkpoint in the store it read.
// Every wait is on a log line, the store file or a screenshot; each stage's screenshot is kept
// under the build directory (QX_SESSION_SHOTS).
#include "demo_harness.h"

namespace demo_e2e {
namespace {

const Rgb kMenu{40, 70, 140};
const Rgb kHeroes{110, 50, 140};
const Rgb kOverlay{25, 30, 45};
const Rgb kPausePanel{60, 60, 70};
const Rgb kGameOver{140, 30, 40};
const Rgb kSky{90, 160, 240};
const Rgb kButton{250, 170, 40};
const Rgb kHopper{90, 200, 90};
const Rgb kHopperDefeated{140, 150, 140};
const Rgb kRocket{240, 120, 60};
const Rgb kGuard{200, 60, 60};
const Rgb kLockedIcon{60, 60, 70};
const Rgb kPadlock{230, 180, 40};
const Rgb kJumpButton{240, 150, 40};

// Design rows where the walkers and the guard show their body colour (clear of eyes and shine).
const float kWalkerRow = 113.0f;
const float kGuardRow = 106.0f;
// The path's coins (design x, in the section), their row, and where the camera first puts the
// section: the start lies left of the object frame, whose left edge is at 0.25 of 1136.
const float kCoins[] = {300.0f, 360.0f, 420.0f};
const float kCoinRow = 117.0f;
const float kFrameLeft = 284.0f;
const float kStartShift = kFrameLeft - 160.0f;
const float kGuardX = 640.0f;

const char kRestored[] = "Restore Camera Positon:";
// A defeated character flashes the scene for its "Camera Flash" (0.3 s).
const char kDefeat[] = "[QXPScreenScene] - flash: 0.300000";
const char kGameOverSeen[] = "[QXPObjectEventObserver] Got Game OVER in observer";
const char kStarted[] = "[start] updaing object creation queue";

Spot face(const char* what, float x, float y) { return Spot{what, x - 65, y + 10, kButton}; }

bool yellow(const Rgb& c) { return c.r > 200 && c.g > 160 && c.b < 160; }

// Mean design x of the pixels of one colour along a design row, or -1 when there is none.
float findAlong(const Screenshot& shot, const Client& client, float row, const Rgb& colour, int tolerance = 14)
{
    double sum = 0.0;
    int n = 0;
    for (int x = client.x; x < client.x + client.width; ++x) {
        if (near(shot.pixel(x, client.py(row)), colour, tolerance)) {
            sum += x;
            ++n;
        }
    }
    return n < 3 ? -1.0f : static_cast<float>((sum / n - client.x) / client.scale());
}

// The store file's value of a key ("" when absent).
std::string storeValue(const std::string& xml, const std::string& key)
{
    const std::string open = "k=\"" + key + "\" v=\"";
    const size_t at = xml.find(open);
    if (at == std::string::npos) {
        return "";
    }
    const size_t from = at + open.size();
    return xml.substr(from, xml.find('"', from) - from);
}

// The in-game currency: the coins total of the whole-game record in the stored score text
// (per value: best, total, then 1 and the saved copy's three fields, or 0).
int storedCoins(const std::string& xml)
{
    std::string text = storeValue(xml, "QXP_Scores");
    const std::string global = "&lt;qxp_score_global&gt;:";
    const size_t at = text.find(global);
    if (at == std::string::npos) {
        return -1;
    }
    text = text.substr(at + global.size());
    text = text.substr(0, text.find(';'));
    std::istringstream in(text);
    double best = 0, total = 0, flag = 0, skip = 0;
    for (int value = 0; value < 3; ++value) {
        if (!(in >> best >> total >> flag)) {
            return -1;
        }
        if (flag == 1) {
            in >> skip >> skip >> skip;
        }
    }
    return static_cast<int>(total);
}

const char kCheckpointStored[] = "World 1:520 120 ";

class DemoSessionTest : public DemoTest {
protected:
    std::string store() const { return readFile(storeFile()); }

    // Takes a screenshot and keeps it as stage `name` for whoever looks at the run afterwards.
    void keep(const std::string& name)
    {
        const fs::path dir = QX_SESSION_SHOTS;
        fs::create_directories(dir);
        std::system(("import -window root '" + (dir / (name + ".png")).string() + "' 2>/dev/null").c_str());
    }

    void focus() { std::system(("timeout 5 xdotool windowfocus --sync " + windowId + " 2>/dev/null").c_str()); }
    void keyDown(const char* key) { std::system((std::string("xdotool keydown ") + key).c_str()); }
    void keyUp(const char* key) { std::system((std::string("xdotool keyup ") + key).c_str()); }
    // A restart forgets held keys: press the move key again for the new character.
    void pressRightAgain()
    {
        keyUp("Right");
        focus();
        keyDown("Right");
    }
    void TearDown() override
    {
        keyUp("Right");
        DemoTest::TearDown();
    }
};

TEST_F(DemoSessionTest, PlaysLosesRestartsBuysAndTheNextRunFindsItAll)
{
    std::error_code ignored;
    fs::remove_all(QX_SESSION_SHOTS, ignored);
    Process player;
    ASSERT_TRUE(startDemo(player, 1));
    ASSERT_TRUE(reachMenu(player)) << player.log();
    keep("01-menu");

    // The world opens from the menu: the overlay over the sky, the first two sections streamed
    // in, Hopper placed and then held at the object frame's left edge by the camera.
    click(client, 568, 330);
    ASSERT_TRUE(waitFor([&] { return player.logged("character created"); }, 15.0)) << player.log();
    EXPECT_TRUE(player.logged(kStarted));
    // Sections stream over frames: the second may be logged after the character.
    EXPECT_TRUE(waitFor([&] { return player.count("add level section: ") >= 2u; }, 15.0)) << player.log();
    EXPECT_EQ(player.count("add level section: "), 2u) << player.log();
    Screenshot shot;
    float hopper0 = -1.0f, guard0 = -1.0f;
    ASSERT_TRUE(waitFor([&] {
        if (!shot.take()) {
            return false;
        }
        hopper0 = findAlong(shot, client, kWalkerRow, kHopper);
        guard0 = findAlong(shot, client, kGuardRow, kGuard);
        return std::abs(hopper0 - kFrameLeft) < 6.0f && std::abs(guard0 - (kGuardX + kStartShift)) < 6.0f &&
               near(shot.at(client, 700, 630), kOverlay) && near(shot.at(client, 150, 480), kSky);
    }, 15.0)) << "Hopper at " << hopper0 << ", the guard at " << guard0 << ", overlay " << shot.at(client, 700, 630)
              << ", sky " << shot.at(client, 150, 480);
    for (float x : kCoins) {
        EXPECT_TRUE(yellow(shot.at(client, x + kStartShift, kCoinRow))) << "coin at " << x;
    }
    keep("02-world-opened");

    // Holding Right walks Hopper along the path: it moves on screen towards the frame's right
    // edge, collects the coins (powerups: their rewards go to the store) and the checkpoint,
    // which the store keeps.
    focus();
    keyDown("Right");
    float hopper = -1.0f, guard = -1.0f;
    EXPECT_TRUE(waitFor([&] {
        if (player.count(kDefeat) > 0 || !shot.take()) {
            return false;
        }
        hopper = findAlong(shot, client, kWalkerRow, kHopper);
        return hopper > hopper0 + 150.0f;
    }, 15.0)) << "Hopper at " << hopper << " (from " << hopper0 << ")";
    keep("03-walking");
    ASSERT_TRUE(waitFor([&] {
        const std::string s = store();
        return storedCoins(s) >= 30 && storeValue(s, "QQX_Checkpoints").find(kCheckpointStored) == 0;
    }, 20.0)) << store() << player.log();
    EXPECT_EQ(storedCoins(store()), 30);
    ASSERT_TRUE(shot.take());
    for (float x : kCoins) {
        EXPECT_FALSE(yellow(shot.at(client, x + kStartShift, kCoinRow))) << "coin at " << x << " still drawn";
    }
    keep("04-coins-and-checkpoint");
    ASSERT_TRUE(waitFor([&] { return player.count(kDefeat) == 1; }, 10.0)) << player.log();

    // Three lives: the first two defeats restart the level at the checkpoint. The camera starts
    // at the checkpoint's restore point and then holds Hopper at the frame's left edge, so the
    // whole view has scrolled by 360 pixels: the guard is drawn 360 pixels left of its place at
    // the start, Hopper in front of it. The third defeat ends the game, and the overlay's
    // observer opens game over.
    for (size_t restart = 1; restart <= 2; ++restart) {
        ASSERT_TRUE(waitFor([&] { return player.count(kRestored) == restart; }, 15.0)) << player.log();
        EXPECT_TRUE(player.logged("Restore Camera Positon: -360.000000 0.000000"));
        EXPECT_TRUE(waitFor([&] {
            if (!shot.take()) {
                return false;
            }
            hopper = findAlong(shot, client, kWalkerRow, kHopper);
            guard = findAlong(shot, client, kGuardRow, kGuard);
            return std::abs(hopper - kFrameLeft) < 6.0f && std::abs(guard - (guard0 - 360.0f)) < 6.0f;
        }, 10.0)) << "restart " << restart << ": Hopper at " << hopper << ", the guard at " << guard << " (from "
                  << guard0 << ")";
        // The on-screen jump control stays drawn all game long.
        EXPECT_TRUE(showsSpots(client, {{"jump button", 1036, 90, kJumpButton}}, 2.0));
        keep("05-restart-" + std::to_string(restart) + "-at-the-checkpoint");
        pressRightAgain();
        ASSERT_TRUE(waitFor([&] { return player.count(kDefeat) == restart + 1; }, 15.0)) << player.log();
    }
    ASSERT_TRUE(waitFor([&] { return player.logged(kGameOverSeen); }, 10.0)) << player.log();
    keyUp("Right");
    EXPECT_TRUE(showsSpots(client, {{"game over backdrop", 60, 600, kGameOver}, face("Again", 568, 300),
                                    face("Menu", 568, 230)}))
        << player.log();
    EXPECT_EQ(player.count(kRestored), 2u);
    EXPECT_EQ(storedCoins(store()), 30);
    keep("06-game-over");

    // Again: a new game from the start, the checkpoint forgotten, the coins back on the path.
    click(client, 568, 300);
    ASSERT_TRUE(waitFor([&] { return player.count(kStarted) == 2; }, 15.0)) << player.log();
    EXPECT_TRUE(waitFor([&] { return storeValue(store(), "QQX_Checkpoints").find("World 1:0 0 ") == 0; }, 10.0))
        << store();
    ASSERT_TRUE(waitFor([&] {
        if (!shot.take()) {
            return false;
        }
        hopper = findAlong(shot, client, kWalkerRow, kHopper);
        return std::abs(hopper - kFrameLeft) < 6.0f && near(shot.at(client, 700, 630), kOverlay) &&
               yellow(shot.at(client, kCoins[0] + kStartShift, kCoinRow));
    }, 15.0)) << "Hopper at " << hopper;
    keep("07-restarted");

    // The same walk again: three more coins, the checkpoint stored again, one life spent.
    focus();
    keyDown("Right");
    ASSERT_TRUE(waitFor([&] { return player.count(kRestored) == 3; }, 25.0)) << player.log();
    keyUp("Right");
    EXPECT_EQ(storedCoins(store()), 60) << store();
    EXPECT_EQ(storeValue(store(), "QQX_Checkpoints").find(kCheckpointStored), 0u) << store();

    // Pause (P), quit to the menu, and buy Rocket (20 coins) on the heroes screen.
    focus();
    EXPECT_TRUE(waitFor([&] {
        std::system("xdotool key --delay 60 p");
        return showsSpots(client, {{"pause panel", 300, 160, kPausePanel}}, 1.0);
    }, 10.0)) << player.log();
    keep("08-paused");
    click(client, 568, 220);
    ASSERT_TRUE(showsSpots(client, {{"menu backdrop", 60, 600, kMenu}, face("Heroes", 568, 260)})) << player.log();
    click(client, 568, 260);
    ASSERT_TRUE(showsSpots(client, {{"heroes backdrop", 1080, 600, kHeroes}, {"Rocket locked", 568, 166, kLockedIcon},
                                    {"Hopper selected", 568, 344, kHopper}, {"padlock", 683, 280, kPadlock}}))
        << player.log();
    keep("09-heroes-rocket-locked");
    click(client, 568, 160);
    ASSERT_TRUE(waitFor([&] { return storeValue(store(), "QXP_Character_1") == "1:1"; }, 10.0)) << store();
    EXPECT_EQ(storedCoins(store()), 40) << store();
    EXPECT_EQ(storeValue(store(), "QXP_selectedCharacter"), "1");
    EXPECT_TRUE(showsSpots(client, {{"button: Rocket", 568, 166, kRocket}, {"Rocket in the middle", 568, 344, kRocket},
                                    {"no padlock", 683, 280, kHeroes}}));
    keep("10-heroes-rocket-bought");

    // Back to the menu; the exit button ends the program.
    click(client, 120, 580);
    ASSERT_TRUE(showsSpots(client, {{"menu backdrop", 60, 600, kMenu}, face("Exit", 568, 120)})) << player.log();
    click(client, 568, 120);
    EXPECT_EQ(player.wait(10.0), 0) << player.log();
    EXPECT_NE(readFile(player.out).find("Doing exit..."), std::string::npos);
    const std::string left = store();
    EXPECT_EQ(storedCoins(left), 40);
    EXPECT_EQ(storeValue(left, "QXP_Character_1"), "1:1");
    EXPECT_EQ(storeValue(left, "QQX_Checkpoints").find(kCheckpointStored), 0u) << left;

    // The second run reads the store: when it goes to the background it writes the coins, the
    // character and the checkpoint back as it holds them (the store file is written only when
    // something changed, so the sound is muted first), shows Rocket unlocked and plays Rocket.
    Process second;
    ASSERT_TRUE(startDemo(second, 2));
    ASSERT_TRUE(reachMenu(second)) << second.log();
    EXPECT_TRUE(second.logged("load character: QXP_Character_1 = 1:1")) << second.log();
    fs::remove(storeFile(), ignored);
    click(client, 1070, 580);
    EXPECT_TRUE(showsSpots(client, {{"sound off", 1056, 594, {180, 80, 80}}}));
    ASSERT_EQ(std::system(("timeout 10 xdotool windowminimize --sync " + windowId).c_str()), 0);
    ASSERT_TRUE(waitFor([&] { return storedCoins(store()) >= 0; }, 10.0)) << second.log();
    const std::string reread = store();
    EXPECT_EQ(storedCoins(reread), 40) << reread;
    EXPECT_EQ(storeValue(reread, "QXP_Character_1"), "1:1") << reread;
    EXPECT_EQ(storeValue(reread, "QXP_selectedCharacter"), "1") << reread;
    EXPECT_EQ(storeValue(reread, "QQX_Checkpoints").find(kCheckpointStored), 0u) << reread;
    ASSERT_EQ(std::system(("timeout 10 xdotool windowactivate --sync " + windowId + " 2>/dev/null").c_str()), 0);
    ASSERT_TRUE(showsSpots(client, {{"menu backdrop", 60, 600, kMenu}})) << second.log();
    click(client, 568, 260);
    EXPECT_TRUE(showsSpots(client, {{"heroes backdrop", 1080, 600, kHeroes}, {"button: Rocket", 568, 166, kRocket},
                                    {"Rocket in the middle", 568, 344, kRocket}, {"no padlock", 683, 280, kHeroes}}))
        << second.log();
    keep("11-second-run-heroes");
    click(client, 120, 580);
    ASSERT_TRUE(showsSpots(client, {{"menu backdrop", 60, 600, kMenu}})) << second.log();
    click(client, 568, 330);
    ASSERT_TRUE(waitFor([&] { return second.logged("character created"); }, 15.0)) << second.log();
    float rocket = -1.0f;
    EXPECT_TRUE(waitFor([&] {
        if (!shot.take()) {
            return false;
        }
        rocket = findAlong(shot, client, kWalkerRow, kRocket);
        return std::abs(rocket - kFrameLeft) < 6.0f && findAlong(shot, client, kWalkerRow, kHopper) < 0.0f;
    }, 15.0)) << "Rocket at " << rocket;
    keep("12-second-run-plays-rocket");
    kill(second.pid, SIGTERM);
    EXPECT_EQ(second.wait(), 0) << second.log();
}

} // namespace
} // namespace demo_e2e
