// The demo's heroes screen: the character selector browsed by a drag, Rocket (20 coins) bought
// there or with the "Unlock Rocket" button, and the choice kept in the store and used by the
// next run of the program. Coins are put in the store before the run.
#include "demo_harness.h"

namespace demo_e2e {
namespace {

const Rgb kHeroes{110, 50, 140};
const Rgb kHopper{90, 200, 90};
const Rgb kRocket{240, 120, 60};
const Rgb kLockedIcon{60, 60, 70};
const Rgb kRing{255, 220, 60};
const Rgb kPadlock{230, 180, 40};
const Rgb kButton{250, 170, 40};
const Rgb kBlack{0, 0, 0};

// The selector sits at (568, 340) with pages 220 apart: the current page in the middle, the
// one before it at 348 and the one after at 788. Its unlock and suggestion buttons lie on the
// middle. The "Unlock Rocket" button is a 100 x 100 black square at (568, 160) with Rocket's
// look on it. The selected look is a ring of radius 23.
const float kMiddle = 568, kPagesY = 340, kBefore = 348, kAfter = 788;
const float kUnlockX = 568, kUnlockY = 160;
const float kRingOffset = 22;

// Where the world shows the hero at its start (see demo_minimise_test.cpp).
const float kHeroX = 284, kHeroY = 117;

// The whole-game score record with this coin total (the 8th number), nothing else.
std::string coinsRecord(int coins)
{
    return "<qxp_score_global>:0 0 0 0 0 0 0 " + std::to_string(coins) + " 0";
}

// The whole-game coin total in a store file, -1 without one. Each of the record's three values
// (distance, points, coins) is best, total and a flag, with three more numbers when it is set.
int storedCoins(const std::string& store)
{
    const std::string head = "&lt;qxp_score_global&gt;:";
    const size_t at = store.find(head);
    if (at == std::string::npos) {
        return -1;
    }
    std::istringstream in(store.substr(at + head.size()));
    long long best = 0, total = 0, copy = 0, saved = 0;
    for (int value = 0; value < 3; ++value) {
        if (!(in >> best >> total >> copy)) {
            return -1;
        }
        if (copy != 0) {
            in >> saved >> saved >> saved;
        }
    }
    return static_cast<int>(total);
}

// A press at one design point, moves in ten steps along the row, the release at the other.
void drag(const Client& client, float fromX, float y, float toX)
{
    std::string command = "xdotool mousemove --sync " + std::to_string(client.px(fromX)) + " " +
                          std::to_string(client.py(y)) + " mousedown 1";
    for (int i = 1; i <= 10; ++i) {
        const float x = fromX + (toX - fromX) * i / 10.0f;
        command += " mousemove --sync " + std::to_string(client.px(x)) + " " + std::to_string(client.py(y)) + " sleep 0.03";
    }
    command += " mouseup 1";
    std::system(command.c_str());
}

std::vector<Spot> ringAt(const char* what, float x, float y)
{
    return {{what, x - kRingOffset, y, kRing}, {what, x + kRingOffset, y, kRing}};
}

std::vector<Spot> operator+(std::vector<Spot> a, const std::vector<Spot>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class DemoHeroesTest : public DemoTest {
protected:
    ::testing::AssertionResult openHeroes(Process& player, int run)
    {
        ::testing::AssertionResult started = startDemo(player, run);
        if (!started) {
            return started;
        }
        ::testing::AssertionResult menu = reachMenu(player);
        if (!menu) {
            return menu << player.log();
        }
        click(client, 568, 260);
        return showsSpots(client, {{"heroes backdrop", 1080, 600, kHeroes}});
    }

    bool storeHolds(const std::string& entry) const
    {
        return readFile(storeFile()).find(entry) != std::string::npos;
    }
};

TEST_F(DemoHeroesTest, SelectorBrowsedRocketBoughtAndTheNextRunPlaysIt)
{
    writeStore({{"QXP_Scores", coinsRecord(50)}});
    Process player;
    ASSERT_TRUE(openHeroes(player, 1)) << player.log();

    // Hopper, free and selected, in the middle; Rocket locked after it, and suggested (the
    // pulsing padlock) as it is affordable; the unlock button shows Rocket's locked look.
    ASSERT_TRUE(showsSpots(client, ringAt("Hopper selected", kMiddle, kPagesY) +
                                       std::vector<Spot>{{"suggestion", kMiddle, kPagesY, kPadlock},
                                                         {"Rocket locked", kAfter, kPagesY, kLockedIcon},
                                                         {"button square", kUnlockX - 40, kUnlockY - 40, kBlack},
                                                         {"button: Rocket locked", kUnlockX, kUnlockY, kLockedIcon}}))
        << player.log();

    // A drag to the left brings Rocket's page to the middle: its UNLOCK button shows, Hopper
    // moves before it in its regular look.
    drag(client, 610, 380, 430);
    ASSERT_TRUE(showsSpots(client, {{"UNLOCK", kMiddle - 65, kPagesY + 10, kButton},
                                    {"Hopper regular", kBefore, kPagesY, kHopper},
                                    {"nothing after Rocket", kAfter, kPagesY, kHeroes}}))
        << player.log();

    // UNLOCK pays 20 of the 50 coins: Rocket is selected, the suggestion is gone, the unlock
    // button shows the selected look, and the store has it all at once.
    click(client, kMiddle - 28, kPagesY);
    EXPECT_TRUE(showsSpots(client, ringAt("Rocket selected", kMiddle, kPagesY) + ringAt("button: selected", kUnlockX, kUnlockY) +
                                       std::vector<Spot>{{"no suggestion, no UNLOCK", kMiddle, kPagesY, kHeroes},
                                                         {"Hopper regular", kBefore, kPagesY, kHopper}}))
        << player.log();
    EXPECT_TRUE(waitFor([&] {
        return storedCoins(readFile(storeFile())) == 30 && storeHolds("k=\"QXP_selectedCharacter\" v=\"1\"") &&
               storeHolds("k=\"QXP_Character_1\" v=\"1:1\"");
    }, 5.0)) << readFile(storeFile());
    EXPECT_FALSE(player.logged("not enought coins to unlock"));
    kill(player.pid, SIGTERM);
    ASSERT_EQ(player.wait(), 0) << player.log();

    // The next run opens the selector on Rocket and plays it.
    Process second;
    ASSERT_TRUE(openHeroes(second, 2)) << second.log();
    EXPECT_TRUE(showsSpots(client, ringAt("Rocket selected", kMiddle, kPagesY) + ringAt("button: selected", kUnlockX, kUnlockY) +
                                       std::vector<Spot>{{"Hopper regular", kBefore, kPagesY, kHopper},
                                                         {"nothing after Rocket", kAfter, kPagesY, kHeroes}}))
        << second.log();
    click(client, 120, 580);
    ASSERT_TRUE(showsSpots(client, {{"menu backdrop", 60, 600, {40, 70, 140}}})) << second.log();
    click(client, 568, 330);
    EXPECT_TRUE(showsSpots(client, {{"Rocket at the start", kHeroX, kHeroY, kRocket}})) << second.log();
    kill(second.pid, SIGTERM);
    EXPECT_EQ(second.wait(), 0) << second.log();
    EXPECT_EQ(storedCoins(readFile(storeFile())), 30) << "no second charge: " << readFile(storeFile());
}

// The unlock button pays only when the coins suffice; then the selector follows the choice.
TEST_F(DemoHeroesTest, UnlockButtonBuysRocketOnlyWithEnoughCoins)
{
    struct Case {
        int coins;
        bool bought;
    };
    int run = 0;
    for (const Case c : {Case{15, false}, Case{25, true}}) {
        SCOPED_TRACE(c.coins);
        std::error_code ignored;
        fs::remove(storeFile(), ignored);
        writeStore({{"QXP_Scores", coinsRecord(c.coins)}});
        Process player;
        ASSERT_TRUE(openHeroes(player, ++run)) << player.log();
        ASSERT_TRUE(showsSpots(client, {{"button: Rocket locked", kUnlockX, kUnlockY, kLockedIcon}})) << player.log();

        click(client, kUnlockX, kUnlockY);
        if (c.bought) {
            EXPECT_TRUE(showsSpots(client, ringAt("button: selected", kUnlockX, kUnlockY) +
                                               ringAt("selector on Rocket", kMiddle, kPagesY) +
                                               std::vector<Spot>{{"Hopper regular", kBefore, kPagesY, kHopper}}))
                << player.log();
            EXPECT_TRUE(waitFor([&] {
                return storedCoins(readFile(storeFile())) == c.coins - 20 && storeHolds("k=\"QXP_selectedCharacter\" v=\"1\"");
            }, 5.0)) << readFile(storeFile());
        } else {
            EXPECT_TRUE(waitFor([&] { return player.logged("not enought coins to unlock"); }, 5.0)) << player.log();
            EXPECT_TRUE(showsSpots(client, ringAt("Hopper still selected", kMiddle, kPagesY) +
                                               std::vector<Spot>{{"button: Rocket locked", kUnlockX, kUnlockY, kLockedIcon},
                                                                 {"Rocket locked", kAfter, kPagesY, kLockedIcon}}))
                << player.log();
        }
        kill(player.pid, SIGTERM);
        EXPECT_EQ(player.wait(), 0) << player.log();
    }
}

} // namespace
} // namespace demo_e2e
