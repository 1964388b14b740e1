/*
 * The tests run the settings store against a temporary folder, a fake clock and a fake catalog, so
 * that no real progress or time is involved. The store keeps items, characters, refill timers and
 * flags itself, and its save also writes the shared score, checkpoint and lock tables into
 * CCUserDefault. A restart is simulated by dropping the singletons and tables while the file
 * stays, then fetching and loading a new store. The order matters: a store that was fetched but
 * not loaded refuses to save, and a pointer from before the restart can't be used after it. Refill
 * tests move the clock and run the scheduler by hand, as the two are independent.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "base/CCClock.h"
#include "director/CCDirector.h"
#include "base/CCScheduler.h"
#include "host/store/QXPCheckpointRecord.h"
#include "host/store/QXPLockStates.h"
#include "host/store/QXPProgressCatalog.h"
#include "host/store/QXPScoreRecord.h"
#include "host/store/QXPSettingsController.h"
#include "model/QXModelServices.h"
#include "platform/CCUserDefault.h"

USING_NS_CC;
namespace fs = std::filesystem;

namespace {

// Game data that a test can change at any moment, since the methods read the fields when they are
// called. The character count is the size of freeCharacters, so the two can't disagree; at()
// throws if the store asks for an index outside that range.
class FakeCatalog : public QXPProgressCatalog {
public:
    std::string applicationName() override { return name; }
    std::string editorVersionText() override { return version; }
    int characterCount() override { return static_cast<int>(freeCharacters.size()); }
    bool isCharacterFree(int index) override { return freeCharacters.at(index); }
    std::vector<Refill> refillablePowerups() override { return refills; }

    std::string name = "Sky Hopper";
    std::string version = "1.4.2";
    std::vector<bool> freeCharacters;
    std::vector<Refill> refills;
};

// Installs pointers to its own clock, catalog and log in global places. They must be taken out
// again before the fixture dies, which is what TearDown does.
class SettingsControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X letters, so this must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/qx-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        CCFileUtils::sharedFileUtils()->setWritablePath(m_dir.string());
        ccSetClock(&m_clock);
        QXPSettingsController::setCatalog(&m_catalog);
        setDebugLogSink([this](const char* line) { m_log.push_back(line); });
        // Comes last, so that singletons left by an earlier test are gone and the next ones are
        // created with this folder, clock and catalog in place.
        forgetEverything();
    }

    void TearDown() override
    {
        // Drops the store while the catalog and clock are still installed, before the lines below
        // take them away.
        forgetEverything();
        QXPSettingsController::setCatalog(nullptr);
        ccSetClock(nullptr);
        setDebugLogSink(nullptr);
        CCFileUtils::sharedFileUtils()->setWritablePath("");
        // With an error code remove_all doesn't throw, so a failed clean-up can't fail the test.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    // As a new run of the program: nothing in memory, the store file stays.
    void forgetEverything()
    {
        QXPSettingsController::purgeSharedInstance();
        CCUserDefault::purgeSharedUserDefault();
        clearScoreRecords();
        clearCheckpointRecords();
        QXLockMap::shared().clear();
    }

    // Fetching the store doesn't load it; tests about a store that hasn't loaded call
    // sharedInstance() directly instead. Call this again after forgetEverything, as the old
    // pointer is stale by then.
    QXPSettingsController* loadedStore()
    {
        QXPSettingsController* store = QXPSettingsController::sharedInstance();
        store->load();
        return store;
    }

    // Asks the current CCUserDefault, which may answer from memory. To prove that a value reached
    // the file, a test has to purge that object first.
    std::string stored(const char* key) { return CCUserDefault::sharedUserDefault()->getStringForKey(key); }

    // Compares whole lines, so the prefix and spacing of a message are part of what is tested.
    bool logged(const std::string& line) const
    {
        for (const std::string& l : m_log) {
            if (l == line) return true;
        }
        return false;
    }

    fs::path m_dir;
    CCFakeClock m_clock{1.0e9};
    FakeCatalog m_catalog;
    std::vector<std::string> m_log;
};

TEST_F(SettingsControllerTest, FreshInstallStartsFromTheGameDefaults)
{
    // Characters 1 and 3 are free and 0 is not. As 0 is the selected one on a fresh install, it
    // has to be playable all the same.
    m_catalog.freeCharacters = {false, true, false, true};
    m_catalog.refills = {{7, 3}, {9, 1}};
    QXPSettingsController* store = loadedStore();

    EXPECT_TRUE(store->isCharacterUnlocked(0));  // selected, so playable even when not free
    EXPECT_TRUE(store->isCharacterUnlocked(1));
    EXPECT_FALSE(store->isCharacterUnlocked(2));
    EXPECT_TRUE(store->isCharacterUnlocked(3));
    EXPECT_FALSE(store->isCharacterUnlocked(4));  // no such character
    EXPECT_FALSE(store->isCharacterUnlocked(-1));
    EXPECT_EQ(store->selectedCharacter(), 0);
    EXPECT_EQ(store->inventoryCountForId(7), 3);
    EXPECT_EQ(store->inventoryCountForId(9), 1);
    EXPECT_TRUE(logged("[QXPSettingsController] - refill - 3"));
    EXPECT_TRUE(logged("[QXPSettingsController] - load complete"));
}

TEST_F(SettingsControllerTest, StoreThatHasNotLoadedWritesNothing)
{
    QXPSettingsController* store = loadedStore();
    scoreRecordForKey("")->coins.total = 40;
    store->save();
    // Stops the test here if the first save failed, since the last check compares with this same
    // text.
    ASSERT_EQ(stored("QXP_Scores"), "<qxp_score_global>:0 0 0 0 0 0 0 40 0");

    // Launch discards the store; the fresh one must not overwrite the progress with defaults.
    QXPSettingsController::purgeSharedInstance();
    clearScoreRecords();
    m_log.clear();
    EXPECT_FALSE(QXPSettingsController::sharedInstance()->save());
    EXPECT_TRUE(logged("[QXPSettingsController] - save while not loaded  = reset - issue prevented"));
    CCUserDefault::purgeSharedUserDefault();
    // The file is chosen by the application name. No load has run since the purge to set it, so
    // the test does, and the read then comes from the file that the first save wrote.
    CCUserDefault::sharedUserDefault()->setStoreName(m_catalog.name);
    EXPECT_EQ(stored("QXP_Scores"), "<qxp_score_global>:0 0 0 0 0 0 0 40 0");
}

// A save whose file cannot be written says so, and the caller can tell; a later save that can
// write carries the progress kept in memory.
TEST_F(SettingsControllerTest, FailedWriteIsReportedNotCompleted)
{
    QXPSettingsController* store = loadedStore();
    const std::string path = CCUserDefault::sharedUserDefault()->getFilePath();
    // A folder where the save's temporary goes makes the write fail even for root.
    const fs::path blocker = path + "." + std::to_string(getpid()) + ".tmp";
    // The folder has the file's path with the process id and ".tmp" added, which must match the
    // temporary name used by the save. A folder can't be opened for writing, so the save fails
    // before the real file is touched.
    fs::create_directories(blocker);
    scoreRecordForKey("")->coins.total = 12;
    m_log.clear();
    EXPECT_FALSE(store->save());
    EXPECT_TRUE(logged("[QXPSettingsController] - save failed"));
    EXPECT_FALSE(logged("[QXPSettingsController] - save complete"));
    EXPECT_FALSE(fs::exists(path));

    fs::remove(blocker);
    m_log.clear();
    EXPECT_TRUE(store->save());
    EXPECT_TRUE(logged("[QXPSettingsController] - save complete"));
    // Reads the coins back from the file, as the table in memory held the 12 all along and would
    // prove nothing.
    forgetEverything();
    loadedStore();
    EXPECT_EQ(scoreRecordForKey("")->coins.total, 12);
}

TEST_F(SettingsControllerTest, SaveAndLoadCarryEveryKey)
{
    m_catalog.freeCharacters = {true, false, false};
    QXPSettingsController* store = loadedStore();
    store->setInventoryCountForId(7, 1);
    store->setInventoryCountForId(12, 4);
    // Five minutes and a limit of 3. With the clock at 1000000000 this is stored as
    // "7:3:300:1000000000": item, limit, interval in seconds, start time.
    store->startRefill(7, 5, 3);
    store->unlockCharacter(2);
    store->setSelectedCharacter(2);
    store->setRemoveAds(true);
    store->setFullscreen(true);
    store->effectsMuted = true;
    scoreRecordForKey("World 1")->points.best = 77;
    checkpointRecordForKey("World 1")->sectionId = 5;
    lockedStateForName("Level 2: Cave") = false;
    store->save();

    EXPECT_EQ(stored("EW_Version"), "1.4.2");
    EXPECT_EQ(stored("QXP_RefillPowerup_0"), "7:3:300:1000000000");
    EXPECT_EQ(stored("QXP_RefillPowerup_count"), "1");
    EXPECT_EQ(stored("QXP_Inventory_0"), "7:1");
    EXPECT_EQ(stored("QXP_Inventory_1"), "12:4");
    EXPECT_EQ(stored("QXP_Character_2"), "2:1");
    EXPECT_EQ(stored("QXP_Characters_count"), "3");
    EXPECT_EQ(stored("QXP_LockStates"), "Level 2: Cave:0");
    EXPECT_EQ(stored("QQX_Checkpoints"), "World 1:0 0 0 0 0 5");
    EXPECT_EQ(stored("QXP_muteBackgroundSound"), "false");
    EXPECT_TRUE(logged("[QXPSettingsController] - save complete"));

    forgetEverything();
    // A game update with another editor version keeps the progress.
    m_catalog.version = "2.0.0";
    int notified = 0;
    // Registered only after the restart, so that the one call counted comes from the load. It
    // refers to a local and is removed as soon as the load is done.
    addLockListener(this, [&] { ++notified; });
    store = loadedStore();
    removeLockListeners(this);

    EXPECT_EQ(notified, 1);
    EXPECT_EQ(store->inventoryCountForId(7), 1);
    EXPECT_EQ(store->inventoryCountForId(12), 4);
    // Ends the test if the timer is missing, because at() in the next lines would throw.
    ASSERT_EQ(store->refillTimers().count(7u), 1u);
    EXPECT_EQ(store->refillTimers().at(7).interval, 300);
    EXPECT_EQ(store->refillTimers().at(7).start, 1000000000);
    EXPECT_TRUE(store->isCharacterUnlocked(2));
    EXPECT_FALSE(store->isCharacterUnlocked(1));
    EXPECT_EQ(store->selectedCharacter(), 2);
    EXPECT_TRUE(store->isRemoveAds());
    EXPECT_TRUE(store->isFullscreen());
    EXPECT_TRUE(store->effectsMuted);
    EXPECT_FALSE(store->musicMuted);
    EXPECT_EQ(scoreRecordForKey("World 1")->points.best, 77);
    EXPECT_EQ(checkpointRecordForKey("World 1")->sectionId, 5);
    EXPECT_FALSE(lockedStateForName("Level 2: Cave"));
    EXPECT_TRUE(logged("REFILL 0: 7:3:300:1000000000"));
    EXPECT_TRUE(logged("load invenotory: QXP_Inventory_1 = 12:4"));
}

TEST_F(SettingsControllerTest, CountsBoundWhatIsRead)
{
    QXPSettingsController* store = loadedStore();
    // Fills the keys QXP_Inventory_0 to QXP_Inventory_4. The second run saves them again
    // unchanged, so a reload must neither lose nor add entries.
    for (unsigned id = 1; id <= 5; ++id) store->setInventoryCountForId(id, 1);
    store->save();
    forgetEverything();
    store = loadedStore();
    store->save();  // the same five

    forgetEverything();
    // Rewrites the file by hand to look like a shorter save over a longer one: two new entries, a
    // count of 2, and the old entries behind them.
    CCUserDefault* defaults = CCUserDefault::sharedUserDefault();
    defaults->setStoreName(m_catalog.name);
    defaults->setStringForKey("QXP_Inventory_0", "20:2");
    defaults->setStringForKey("QXP_Inventory_1", "21:3");
    defaults->setIntegerForKey("QXP_Inventory_count", 2);
    defaults->flush();
    store = loadedStore();
    // Keys 2 to 4 remain from the longer save but are not read back.
    EXPECT_EQ(stored("QXP_Inventory_4"), "5:1");
    EXPECT_EQ(store->inventoryCountForId(20), 2);
    EXPECT_EQ(store->inventoryCountForId(21), 3);
    // Item 5 still has its key in the file, but the key's index, 4, is past the count.
    EXPECT_EQ(store->inventoryCountForId(5), 0);

    // A count far beyond the stored keys reads what is there and stops.
    forgetEverything();
    defaults = CCUserDefault::sharedUserDefault();
    defaults->setStoreName(m_catalog.name);
    // Trusting this number would mean two billion lookups or a huge allocation; reading has to end
    // at the first key that is absent.
    defaults->setIntegerForKey("QXP_Characters_count", 2000000000);
    defaults->setStringForKey("QXP_Character_0", "3:1");
    defaults->setStringForKey("QXP_RefillPowerup_0", "8:2");  // missing fields read as 0
    defaults->setIntegerForKey("QXP_RefillPowerup_count", 1);
    defaults->flush();
    store = loadedStore();
    // The catalog has no characters in this test, so a stored character isn't dropped for being
    // outside the catalog's range.
    EXPECT_TRUE(store->isCharacterUnlocked(3));
    ASSERT_EQ(store->refillTimers().count(8u), 1u);
    EXPECT_EQ(store->refillTimers().at(8).maxCount, 2);
    EXPECT_EQ(store->refillTimers().at(8).interval, 0);
}

TEST_F(SettingsControllerTest, RefillTimersTickOverSimulatedSeconds)
{
    QXPSettingsController* store = loadedStore();
    // The timers look at the clock, but only when the scheduler ticks. Advancing the clock alone
    // makes a timer due without giving a unit, and a tick alone gives nothing before the time is
    // up.
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    store->setInventoryCountForId(7, 1);
    store->startRefill(7, 5, 3);
    // Ignored, because a timer for this item is running already: the remaining time is 300
    // seconds, not 60.
    store->startRefill(7, 1, 3);  // one timer per item
    EXPECT_EQ(store->refillSecondsLeft(7), 300);

    m_clock.advance(299.0);
    scheduler->update(1.0f);
    EXPECT_EQ(store->inventoryCountForId(7), 1);
    EXPECT_EQ(store->refillSecondsLeft(7), 1);
    m_clock.advance(1.0);
    // The timer is due but no tick has run, so the display value is 0 while the stock is still 1.
    EXPECT_EQ(store->refillSecondsLeft(7), 0);
    scheduler->update(1.0f);
    EXPECT_EQ(store->inventoryCountForId(7), 2);
    EXPECT_EQ(store->refillSecondsLeft(7), 300);  // a new timer from now
    m_clock.advance(300.0);
    scheduler->update(1.0f);
    EXPECT_EQ(store->inventoryCountForId(7), 3);
    // The stock has reached its limit of 3, so this time no new timer follows.
    EXPECT_EQ(store->refillTimers().count(7u), 0u);
    EXPECT_EQ(store->refillSecondsLeft(7), 0);

    // Closed for an hour with a due timer: the first tick adds one unit only.
    store->setInventoryCountForId(7, 0);
    store->startRefill(7, 5, 3);
    // Twelve intervals of 300 seconds fit into the hour, yet the stock only goes from 0 to 1. The
    // tick starts the next timer from the present, which the following case relies on.
    m_clock.advance(3600.0);
    EXPECT_EQ(store->refillSecondsLeft(7), 0);  // never negative
    scheduler->update(1.0f);
    EXPECT_EQ(store->inventoryCountForId(7), 1);

    // A purchase filled the stock while the timer ran: the due timer just ends.
    store->setInventoryCountForId(7, 3);
    m_clock.advance(300.0);
    scheduler->update(1.0f);
    EXPECT_EQ(store->inventoryCountForId(7), 3);
    EXPECT_EQ(store->refillTimers().count(7u), 0u);

    // No timer at all when the stock is already full.
    store->startRefill(7, 5, 3);
    EXPECT_EQ(store->refillTimers().count(7u), 0u);
}

TEST_F(SettingsControllerTest, RefillStartTimesBeyond2038And2106Survive)
{
    QXPSettingsController* store = loadedStore();
    // Too large for 32 unsigned bits: cut to that size it would become 5000000000 - 4294967296 =
    // 705032704, and the stored text would show it.
    const double later = 5000000000.0;  // the year 2128
    m_clock.setWallSeconds(later);
    store->startRefill(7, 5, 3);
    store->save();
    EXPECT_EQ(stored("QXP_RefillPowerup_0"), "7:3:300:5000000000");
    forgetEverything();
    store = loadedStore();
    EXPECT_EQ(store->refillSecondsLeft(7), 300);
}

TEST_F(SettingsControllerTest, ScreenPlayedCountsAreFlushedAtOnce)
{
    // Deliberately not loaded. Counting screens writes straight to the defaults and doesn't depend
    // on the guard that stops save().
    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    store->incrementScreenPlayed("Main Menu");
    store->incrementScreenPlayed("Main Menu");
    // Accents, XML signs and the separators of the other texts must neither break the file nor
    // change which count is found again.
    store->incrementScreenPlayed("Écran <1>: fin;");
    EXPECT_EQ(store->screenPlayedCount("Main Menu"), 2);

    forgetEverything();
    // The screen name becomes part of the key, with its space turned into an underscore.
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("ScreenPlayed-Main_Menu"), 2);
    EXPECT_EQ(QXPSettingsController::sharedInstance()->screenPlayedCount("Écran <1>: fin;"), 1);
}

TEST_F(SettingsControllerTest, ResetKeepsRecordsAndFlags)
{
    // Every piece of state is moved away from its default below, so that a value found at its
    // default after the reset was put there by the reset.
    m_catalog.freeCharacters = {false, true};
    m_catalog.refills = {{7, 3}};
    QXPSettingsController* store = loadedStore();
    store->unlockCharacter(0);
    store->setSelectedCharacter(1);
    store->setInventoryCountForId(7, 0);
    store->setInventoryCountForId(8, 5);
    store->startRefill(7, 5, 3);
    store->setRemoveAds(true);
    scoreRecordForKey("")->coins.total = 9;

    store->reset();
    EXPECT_EQ(store->selectedCharacter(), 0);
    // Not free, but selected again after the reset, and so playable by the same rule as on a fresh
    // install.
    EXPECT_TRUE(store->isCharacterUnlocked(0));
    EXPECT_TRUE(store->refillTimers().empty());
    // Refilled to the catalog's 3, whereas item 8, which the catalog doesn't list, drops to 0.
    EXPECT_EQ(store->inventoryCountForId(7), 3);
    EXPECT_EQ(store->inventoryCountForId(8), 0);
    EXPECT_TRUE(store->isRemoveAds());
    EXPECT_EQ(scoreRecordForKey("")->coins.total, 9);
}

// The services and the store must act on the same state: a flag set on the store is read through
// the services, and an unlock made through the services shows on the store.
TEST_F(SettingsControllerTest, ModelLayerReachesTheStore)
{
    m_catalog.freeCharacters = {true, false, false};
    QXPSettingsController* store = loadedStore();
    const QXModelServices& services = QXModelServices::shared();
    EXPECT_FALSE(services.callAdsRemoved());
    store->setRemoveAds(true);
    EXPECT_TRUE(services.callAdsRemoved());
    services.callUnlockCharacter(2);
    EXPECT_TRUE(store->isCharacterUnlocked(2));
    // Empties the log so that the completion line found below can only come from the services'
    // call.
    m_log.clear();
    services.callSaveProgress();
    EXPECT_TRUE(logged("[QXPSettingsController] - save complete"));
}

}  // namespace
