/*
 * The tests write scores, checkpoints and lock states to text, read the text back and compare it
 * with the live records. The three tables are shared by the whole process and handed out by key,
 * so a lookup can also create an entry. The fixture therefore empties them before a test starts.
 * Most tests fill records through the returned pointers, compare the exact saved string, then load
 * it and look the same keys up again. Loading updates records that already exist, so a pointer
 * held across a load stays usable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/DebugLog.h"
#include "host/store/QXPCheckpointRecord.h"
#include "host/store/QXPLockStates.h"
#include "host/store/QXPScoreRecord.h"

namespace {

// Gives a test empty tables, no running scene and a log sink that collects lines in m_log. Tests
// may leave records behind, as SetUp clears them for the next one.
class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearScoreRecords();
        clearCheckpointRecords();
        resetLockStates();
        setCurrentSceneKeySource(nullptr);
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed; a later log line would otherwise write into a dead m_log.
        setDebugLogSink([this](const char* line) { m_log.push_back(line); });
    }
    void TearDown() override
    {
        setDebugLogSink(nullptr);
        setCurrentSceneKeySource(nullptr);
    }
    std::vector<std::string> m_log;
};

// Expects the values 1.5 2, 3 4 and 5 6, which both layouts in the version test spell out, and no
// saved copy in any of the three scores.
void expectPlainRecord(const QXPScoreRecord& r)
{
    EXPECT_FLOAT_EQ(r.distance.best, 1.5f);
    EXPECT_FLOAT_EQ(r.distance.total, 2.0f);
    EXPECT_EQ(r.points.best, 3);
    EXPECT_EQ(r.points.total, 4);
    EXPECT_EQ(r.coins.best, 5);
    EXPECT_EQ(r.coins.total, 6);
    EXPECT_FALSE(r.distance.saved || r.points.saved || r.coins.saved);
}

TEST_F(RecordsTest, ScoreLayoutFollowsTheStoredVersion)
{
    struct Case { const char* name; const char* stored; const char* current; const char* text; bool logsChange; };
    // The current layout has three numbers for each score: best, total and a flag for a saved
    // copy. The older one has no flags, so "1.5 2 3 4 5 6" and "1.5 2 0 3 4 0 5 6 0" must give the
    // same record. Read with the wrong layout, the older text would take the 3 as the distance
    // flag and shift what follows.
    const std::vector<Case> cases = {
        {"same version", "1.4.2", "1.4.2", "K:1.5 2 0 3 4 0 5 6 0", false},
        {"empty version, older layout", "", "1.4.2", "K:1.5 2 3 4 5 6", false},
        {"empty version, current layout after all", "", "1.4.2", "K:1.5 2 0 3 4 0 5 6 0", false},
        {"no version on either side", "", "", "K:1.5 2 0 3 4 0 5 6 0", false},
        {"another editor version is still read", "1.3.0", "2.0.1", "K:1.5 2 0 3 4 0 5 6 0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScoreRecords();
        m_log.clear();
        loadScoresForVersion(c.stored, c.current, c.text, false);
        expectPlainRecord(*scoreRecordForKey("K"));
        EXPECT_EQ(!m_log.empty(), c.logsChange);
    }
}

TEST_F(RecordsTest, ScoreTextWithSavedCopiesRoundTrips)
{
    QXPScoreRecord* r = scoreRecordForKey("K");
    r->distance.best = 120.5f;
    r->distance.total = 300.0f;
    r->distance.current = 80.0f;
    r->distance.saved = std::make_unique<QXPScoreValue<float>>();
    r->distance.saved->current = 80.0f;
    r->points.best = 15;
    r->points.total = 40;
    r->coins.best = 3;
    r->coins.total = 9;
    // A flag of 1 is followed by the copy's current, best and total. Distance becomes "120.5 300 1
    // 80 0 0", while points and coins end in a plain 0. The running distance of 80 shows only
    // because the copy holds it.
    const std::string text = saveScores();
    EXPECT_EQ(text, "K:120.5 300 1 80 0 0 15 40 0 3 9 0");

    clearScoreRecords();
    loadScoresForVersion("1.0.0", "1.0.0", text, false);
    EXPECT_EQ(saveScores(), text);
    r = scoreRecordForKey("K");
    ASSERT_TRUE(r->distance.saved);
    EXPECT_FLOAT_EQ(r->distance.saved->current, 80.0f);
    EXPECT_FALSE(r->points.saved);
}

TEST_F(RecordsTest, WholeGameRecordIsWrittenUnderItsOwnKey)
{
    // Coins come last in the text, so their total of 250 is the eighth number, between the best
    // value and the flag.
    scoreRecordForKey("")->coins.total = 250;
    EXPECT_EQ(saveScores(), "<qxp_score_global>:0 0 0 0 0 0 0 250 0");
    clearScoreRecords();
    loadScoresForVersion("1", "1", "<qxp_score_global>:0 0 0 0 0 0 0 250 0", false);
    EXPECT_EQ(scoreRecordForKey("")->coins.total, 250);
    // No scene runs, so the scene record is the whole-game record.
    EXPECT_EQ(currentSceneScoreRecord(), scoreRecordForKey(""));
}

// Record texts are kept between saves; every change of a value, however small, shows in the next.
TEST_F(RecordsTest, EachSaveShowsTheChangesSinceTheLast)
{
    QXPScoreRecord* r = scoreRecordForKey("W");
    QXPCheckpointRecord* c = checkpointRecordForKey("W");
    EXPECT_EQ(saveScores(), "W:0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(saveCheckpoints(), "W:0 0 0 0 0 0");
    // Negative zero equals zero under ==, so a plain comparison of values would miss this change
    // and give back the kept text. The save must still turn the 0 into -0.
    r->distance.best = -0.0f;
    r->coins.current = 9;  // the running value is not stored
    c->levelValue = -0.0f;
    EXPECT_EQ(saveScores(), "W:-0 0 0 0 0 0 0 0 0");
    EXPECT_EQ(saveCheckpoints(), "W:0 0 0 0 -0 0");
    // Gives all three scores a saved copy, so the three flags turn to 1. The running coin value of
    // 9, left out of the save before, now appears as the first number of the coin copy.
    r->saveValues();
    EXPECT_EQ(saveScores(), "W:-0 0 1 0 0 0 0 0 1 0 0 0 0 0 1 9 0 0");
    // The change sits inside the copy, not in the record itself, and must still renew the kept
    // text.
    r->coins.saved->total = 3;
    c->sectionId = -1;
    EXPECT_EQ(saveScores(), "W:-0 0 1 0 0 0 0 0 1 0 0 0 0 0 1 9 0 3");
    EXPECT_EQ(saveCheckpoints(), "W:0 0 0 0 -0 -1");
    // The loaded text has flags of 0, so the copies made by saveValues are dropped even though the
    // record itself stays in the table.
    loadScoresForVersion("1", "1", "W:7 0 0 0 0 0 0 0 0", true);
    EXPECT_EQ(saveScores(), "W:7 0 0 0 0 0 0 0 0");
}

TEST_F(RecordsTest, ReloadKeepsRunningValuesAndTheRecordAddress)
{
    QXPScoreRecord* running = scoreRecordForKey("World");
    running->distance.current = 50.0f;
    running->coins.current = 7;
    scoreRecordForKey("Gone")->points.best = 1;
    // The stored best and total are 10 and 40 for distance, 2 and 5 for coins. The running values
    // of 50 and 7 exceed them, so both numbers of each pair are raised: a best or total is never
    // left below the run in progress.
    loadScoresForVersion("1", "1", "World:10 40 0 0 0 0 2 5 0", false);

    EXPECT_EQ(scoreRecordForKey("World"), running);
    EXPECT_FLOAT_EQ(running->distance.current, 50.0f);
    EXPECT_FLOAT_EQ(running->distance.best, 50.0f);  // raised to the running value
    EXPECT_FLOAT_EQ(running->distance.total, 50.0f);
    EXPECT_EQ(running->coins.current, 7);
    EXPECT_EQ(running->coins.best, 7);
    EXPECT_EQ(running->coins.total, 7);
    EXPECT_EQ(saveScores().find("Gone"), std::string::npos);  // the table was replaced

    // With keep, running values restart at 0 and other keys stay.
    scoreRecordForKey("Other");
    loadScoresForVersion("1", "1", "World:10 40 0 0 0 0 2 5 0", true);
    EXPECT_FLOAT_EQ(running->distance.current, 0.0f);
    EXPECT_FLOAT_EQ(running->distance.best, 10.0f);
    EXPECT_NE(saveScores().find("Other"), std::string::npos);
}

TEST_F(RecordsTest, MalformedNumbersStopTheirRecord)
{
    // K stops at "x": the 1.5 read before it stays and the later numbers remain 0. L follows and
    // is read in full, so the damage doesn't spread. The load must also get through the rest,
    // which has an empty entry, one with no name and one with no colon.
    loadScoresForVersion("1", "1", "K:1.5 x 0 3 4 0 5 6 0;L:2 3 0 4 5 0 6 7 0;;:1 2 0;nocolon", false);
    QXPScoreRecord* k = scoreRecordForKey("K");
    EXPECT_FLOAT_EQ(k->distance.best, 1.5f);
    EXPECT_FLOAT_EQ(k->distance.total, 0.0f);
    EXPECT_EQ(k->coins.total, 0);
    EXPECT_EQ(scoreRecordForKey("L")->coins.total, 7);
    // Non-finite numbers never get in.
    loadScoresForVersion("1", "1", "K:inf nan 0 1e99 0 0 0 0 0", false);
    EXPECT_FLOAT_EQ(scoreRecordForKey("K")->distance.best, 0.0f);
}

TEST_F(RecordsTest, SaveAndRestoreValues)
{
    QXPScoreRecord r;
    r.distance.current = 12.5f;
    r.points.current = 3;
    r.restoreValues();  // never saved: everything goes to 0
    EXPECT_FLOAT_EQ(r.distance.current, 0.0f);
    EXPECT_EQ(r.points.current, 0);

    r.distance.current = 12.5f;
    r.coins.current = 4;
    r.coins.best = 9;
    r.saveValues();
    ASSERT_TRUE(r.coins.saved);
    EXPECT_EQ(r.coins.saved->current, 4);
    EXPECT_EQ(r.coins.saved->best, 0);  // only the current value is committed
    // Values moved on after the save must be thrown away by the restore, which brings back 12.5
    // and 4.
    r.distance.current = 99.0f;
    r.coins.current = 8;
    r.restoreValues();
    EXPECT_FLOAT_EQ(r.distance.current, 12.5f);
    EXPECT_EQ(r.coins.current, 4);

    // Copies are deep, chain included.
    r.coins.saved->saved = std::make_unique<QXPScoreValue<int>>();
    r.coins.saved->saved->current = 1;
    // The copy gets its own chain of saved values. If the two records shared it, the 2 written
    // through the copy would show up in r.
    QXPScoreRecord copy = r;
    copy.coins.saved->saved->current = 2;
    EXPECT_EQ(r.coins.saved->saved->current, 1);
    copy = QXPScoreRecord();
    EXPECT_FALSE(copy.coins.saved);
}

TEST_F(RecordsTest, CheckpointTextKeepsOrderAndValues)
{
    QXPCheckpointRecord* a = checkpointRecordForKey("Zeta");
    a->checkpointPoint = cocos2d::CCPoint(1.5f, 2.0f);
    a->cameraPoint = cocos2d::CCPoint(3.0f, -4.0f);
    a->levelValue = 5.25f;
    a->sectionId = 7;
    checkpointRecordForKey("Alpha")->sectionId = 12;
    const std::string text = saveCheckpoints();
    // Each entry lists the checkpoint point, the camera point, the level value and the section.
    // Zeta comes before Alpha because entries keep the order in which they were first asked for,
    // not the order of their names.
    EXPECT_EQ(text, "Zeta:1.5 2 3 -4 5.25 7;Alpha:0 0 0 0 0 12");

    // An entry that the text doesn't name; the equal save after the load shows that loading
    // replaced the table.
    checkpointRecordForKey("Stale");
    loadCheckpoints(text);
    EXPECT_EQ(saveCheckpoints(), text);
    EXPECT_FLOAT_EQ(checkpointRecordForKey("Zeta")->cameraPoint.y, -4.0f);

    // Unlike the score lookup, which falls back to the whole-game record, this one gives null
    // while no scene runs, so callers must test for it.
    EXPECT_EQ(currentCheckpointRecord(), nullptr);
    setCurrentSceneKeySource([] { return std::string("Alpha"); });
    ASSERT_NE(currentCheckpointRecord(), nullptr);
    EXPECT_EQ(currentCheckpointRecord()->sectionId, 12);
}

TEST_F(RecordsTest, LockStatesRoundTripAndTellListenersInOrder)
{
    // The lookup returns a reference into the map and adds a name it hasn't met as locked. That is
    // why Gate, only looked up, is saved as 1.
    lockedStateForName("Door") = false;
    lockedStateForName("Gate");
    EXPECT_EQ(lockStatesString(), "Door:0;Gate:1");

    std::vector<std::string> calls;
    // Only the addresses of these two matter: they tell which listeners belong together when they
    // are removed.
    int ownerA = 0, ownerB = 0;
    addLockListener(&ownerA, [&] { calls.push_back("A"); });
    addLockListener(&ownerB, [&] { calls.push_back("B"); });
    addLockListener(&ownerA, [&] { calls.push_back("A2"); });
    addLockListener(&ownerB, nullptr);  // unset callables are not entered

    // Any number but 0 counts as locked here, so "Three:7" is written back as 1.
    loadLockStates("One:1;Two:0;Three:7");
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "A2"}));
    EXPECT_EQ(lockStatesString(), "One:1;Two:0;Three:1");
    EXPECT_FALSE(QXLockMap::shared().contains("Door"));

    calls.clear();
    loadLockStates("");
    EXPECT_EQ(QXLockMap::shared().size(), 0u);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "A2"}));

    // Removes both callables of this owner, A and A2, and leaves B in place. The reset that
    // follows shows that resetting tells listeners just as loading does.
    removeLockListeners(&ownerA);
    calls.clear();
    resetLockStates();
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
    // The callables refer to locals of this test. Left registered, they would run in the next
    // SetUp, whose reset tells the listeners.
    removeLockListeners(&ownerB);
}

// Names come from the data: colons, semicolons and backslashes must not split or merge records.
TEST_F(RecordsTest, NamesWithSeparatorsRoundTripInEveryText)
{
    // A trailing backslash is the hardest of these: written as it is, it would escape the colon
    // after it and join the name to its value.
    const std::vector<std::string> names = {
        "Level 1: Forest", "a;b", "back\\slash", "trailing\\", "both :;\\; mixed", "Écran 2",
    };
    for (const std::string& name : names) {
        scoreRecordForKey(name)->points.best = 5;
        checkpointRecordForKey(name)->sectionId = 3;
        lockedStateForName(name) = false;
    }
    const std::string scores = saveScores(), checkpoints = saveCheckpoints(), locks = lockStatesString();
    // Only scores are cleared by hand; the checkpoint and lock loads replace their tables
    // themselves.
    clearScoreRecords();
    loadScoresForVersion("1", "1", scores, false);
    loadCheckpoints(checkpoints);
    loadLockStates(locks);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(scoreRecordForKey(name)->points.best, 5);
        EXPECT_EQ(checkpointRecordForKey(name)->sectionId, 3);
        // Has to come before the lookup in the next line, which would add a missing name.
        EXPECT_TRUE(QXLockMap::shared().contains(name));
        EXPECT_FALSE(lockedStateForName(name));
    }
    // A name split at a separator would leave extra entries, which the lookups above can't notice.
    EXPECT_EQ(QXLockMap::shared().size(), names.size());

    // Texts written before names were escaped read as before.
    loadLockStates("Level 1: Forest:0;Plain:1");
    // The name keeps its own colon, since the state is what follows the last one: "Level 1:
    // Forest" and 0.
    EXPECT_FALSE(lockedStateForName("Level 1: Forest"));
    EXPECT_TRUE(lockedStateForName("Plain"));
}

}  // namespace
