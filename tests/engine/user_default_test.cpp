/*
 * Runs CCUserDefault, a key and value store kept in an XML file, against real files in a temporary
 * folder. Setters change memory only and flush() writes; reopen() drops the shared object and
 * loads the same path again, so values read after it came from disk. Failures are provoked for
 * real: a file-size limit, a folder in the file's place, damaged contents and a child process
 * killed in mid-save. A store pointer is stale after each reopen(), so tests must take the new
 * one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "cocos2d.h"
#include "platform/CCUserDefault.h"

USING_NS_CC;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as no
// bytes.
std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The stream closes when the function returns, so a store opened next
// sees all the bytes.
void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/qx-userdefault-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_path = (m_dir / "store.xml").string();
        // Installed before reopen(), so messages from the first load are recorded too.
        setDebugLogSink([this](const char* line) { m_log.push_back(line); });
        reopen();
    }

    void TearDown() override
    {
        // The store goes first, while its folder and the log sink still exist.
        CCUserDefault::purgeSharedUserDefault();
        setDebugLogSink(nullptr);
        // With an error code remove_all does not throw, so a failed clean-up does not fail the
        // test.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    // A fresh store object on the same file, as at the next start of the program.
    CCUserDefault* reopen()
    {
        // Values not yet flushed are lost with the old object, and pointers to it must not be used
        // again.
        CCUserDefault::purgeSharedUserDefault();
        CCUserDefault* store = CCUserDefault::sharedUserDefault();
        store->setFilePath(m_path);
        return store;
    }

    // Matches the marker anywhere in the file name and looks only at the top level of the test
    // folder.
    std::vector<fs::path> filesWith(const std::string& marker) const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            if (entry.path().filename().string().find(marker) != std::string::npos) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    bool logged(const std::string& part) const
    {
        for (const std::string& line : m_log) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    fs::path m_dir;
    std::string m_path;
    std::vector<std::string> m_log;
};

TEST_F(UserDefaultTest, AnyKeyAndValueTextRoundTrips)
{
    std::string everyByte;
    // Starts at 1 because keys are passed as C strings, which a zero byte would end. The counter
    // is an int, as a char could not reach 256.
    for (int c = 1; c < 256; ++c) everyByte += static_cast<char>(c);
    // Several of these cannot stand in XML as they are: \x01 is not allowed in XML 1.0, a bare
    // newline in an attribute reads back as a space, and \xff is not valid UTF-8. They survive
    // only if the store escapes them.
    const std::vector<std::string> texts = {
        "", " ", "  leading and trailing  ", "ScreenPlayed-Main_Menu", "Level 1: Forest",
        "a;b;;c", "<e k=\"x\" v=\"y\"/>", "</userDefaults>", "&amp; & &#10; '\"", "]]>",
        "Ébène – 日本語 – 🎮", "tab\there\nline\r\nend", "\x01\x1f\x7f", "100% %41 %zz %",
        "\xff\xfe bad \xc3 utf8 \xed\xa0\x80", everyByte,
    };
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    for (size_t i = 0; i < texts.size(); ++i) {
        // Each text serves as a key and, under a plain key, as a value, so an escaping error on
        // either side shows.
        store->setStringForKey(texts[i].c_str(), texts[i]);
        store->setStringForKey(("value-" + std::to_string(i)).c_str(), texts[i]);
    }
    ASSERT_TRUE(store->flush());

    store = reopen();
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(store->hasKey(texts[i].c_str()));
        EXPECT_EQ(store->getStringForKey(texts[i].c_str()), texts[i]);
        EXPECT_EQ(store->getStringForKey(("value-" + std::to_string(i)).c_str()), texts[i]);
    }
    // A file the store could not read back would have been set aside under such a name.
    EXPECT_TRUE(filesWith("damaged").empty());
}

TEST_F(UserDefaultTest, TypedValuesAndDefaults)
{
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    EXPECT_EQ(store->getStringForKey("absent"), "");
    EXPECT_EQ(store->getStringForKey("absent", "dflt"), "dflt");
    EXPECT_EQ(store->getIntegerForKey("absent"), 0);
    EXPECT_EQ(store->getIntegerForKey("absent", 7), 7);
    EXPECT_FALSE(store->getBoolForKey("absent"));
    EXPECT_TRUE(store->getBoolForKey("absent", true));
    EXPECT_EQ(store->getFloatForKey("absent"), 0.0f);

    // The smallest int, written this way because 2147483648 does not fit an int before the minus
    // is applied.
    store->setIntegerForKey("int", -2147483647 - 1);
    store->setBoolForKey("yes", true);
    store->setBoolForKey("no", false);
    store->setFloatForKey("float", 0.1f);
    store->setDoubleForKey("double", 1.0 / 3.0);
    store->setStringForKey("intText", "  42abc");
    store->setStringForKey("bigText", "99999999999");
    store->setStringForKey("boolText", "1");
    ASSERT_TRUE(store->flush());

    store = reopen();
    EXPECT_EQ(store->getIntegerForKey("int"), -2147483647 - 1);
    EXPECT_EQ(store->getStringForKey("yes"), "true");
    EXPECT_TRUE(store->getBoolForKey("yes", false));
    EXPECT_FALSE(store->getBoolForKey("no", true));
    // Exact equality requires enough digits in the text: nine significant digits for any float,
    // seventeen for any double.
    EXPECT_EQ(store->getFloatForKey("float"), 0.1f);
    EXPECT_EQ(store->getDoubleForKey("double"), 1.0 / 3.0);
    // Leading blanks are skipped and reading stops at the first letter, so "  42abc" gives 42.
    EXPECT_EQ(store->getIntegerForKey("intText"), 42);
    // 99999999999 is beyond the int range and is held at the largest int rather than wrapping
    // round.
    EXPECT_EQ(store->getIntegerForKey("bigText"), 2147483647);
    // The key exists, so the default of true is not used, and "1" does not count as true.
    EXPECT_FALSE(store->getBoolForKey("boolText", true));

    store->removeKey("int");
    // Removal also stays in memory until a flush.
    ASSERT_TRUE(store->flush());
    EXPECT_FALSE(reopen()->hasKey("int"));
}

TEST_F(UserDefaultTest, SettersWriteNothingUntilFlush)
{
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    store->setIntegerForKey("coins", 5);
    EXPECT_FALSE(fs::exists(m_path));
    // The 5 was never flushed, so it went with the old object.
    EXPECT_EQ(reopen()->getIntegerForKey("coins"), 0);
}

TEST_F(UserDefaultTest, FlushCreatesTheFolderAndLeavesNoTemporaryFile)
{
    m_path = (m_dir / "deeper" / "still" / "store.xml").string();
    CCUserDefault* store = reopen();
    store->setStringForKey("k", "v");
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(reopen()->getStringForKey("k"), "v");
    EXPECT_TRUE(filesWith(".tmp").empty());
}

// A write that fails half-way (the file-size limit stands in for a full disk) must leave the
// previous store byte for byte.
TEST_F(UserDefaultTest, FailingWriteKeepsThePreviousFileWhole)
{
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    store->setStringForKey("progress", "old");
    ASSERT_TRUE(store->flush());
    const std::string before = readBytes(m_path);

    store->setStringForKey("progress", "new");
    // Makes the new file far larger than the 4096 bytes allowed below, so the write must stop
    // part-way.
    store->setStringForKey("padding", std::string(100000, 'x'));
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is lowered. An ordinary process may raise that again up to the hard
    // limit, which makes the restore possible.
    struct rlimit small = old;
    small.rlim_cur = 4096;
    // By default this signal ends the process at the limit; ignored, the write returns an error
    // that flush() can report.
    sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool flushed = store->flush();
    // Limit and signal are put back before the first check, because they apply to everything the
    // process writes, test output included.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);

    EXPECT_FALSE(flushed);
    EXPECT_TRUE(logged("flush failed at write"));
    EXPECT_EQ(readBytes(m_path), before);
    EXPECT_TRUE(filesWith(".tmp").empty());

    // The values are still in memory, and the next flush writes them.
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(reopen()->getStringForKey("progress"), "new");
}

TEST_F(UserDefaultTest, FailingRenameKeepsThePreviousFile)
{
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    store->setStringForKey("k", "v");
    // A folder that appears in the store file's place cannot be replaced by a rename.
    fs::create_directories(fs::path(m_path) / "inside");
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(logged("flush failed at rename"));
    EXPECT_TRUE(fs::is_directory(m_path));
    EXPECT_TRUE(filesWith(".tmp").empty());
}

TEST_F(UserDefaultTest, DamagedFilesAreKeptAsideAndTheStoreStartsEmpty)
{
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    store->setStringForKey("coins", "120");
    store->setStringForKey("QXP_Scores", std::string(2000, 's'));
    ASSERT_TRUE(store->flush());
    // A sound file, from which the first two damaged cases are cut.
    const std::string whole = readBytes(m_path);

    struct Case { const char* name; std::string bytes; };
    // The garbage case passes its length because the bytes contain zeros, at which a C string
    // would end.
    const std::vector<Case> cases = {
        {"truncated", whole.substr(0, whole.size() / 2)},
        {"cut before the closing tag", whole.substr(0, whole.rfind("</"))},
        {"empty", ""},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0garbage", 16)},
        {"another document", "<?xml version=\"1.0\"?><plist><dict/></plist>"},
        {"bad escape", "<userDefaults><e k=\"a%G1\" v=\"1\"/></userDefaults>"},
        {"entry without key", "<userDefaults><e v=\"1\"/></userDefaults>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the copy kept by the previous case, so the count of one below belongs to this
        // case.
        for (const fs::path& p : filesWith("damaged")) fs::remove(p);
        m_log.clear();
        writeBytes(m_path, c.bytes);

        store = reopen();
        EXPECT_FALSE(store->hasKey("coins"));
        EXPECT_EQ(store->getIntegerForKey("coins"), 0);
        std::vector<fs::path> aside = filesWith("damaged");
        ASSERT_EQ(aside.size(), 1u);
        // The copy set aside must hold the damaged bytes unchanged, and the store's own path must
        // be free again.
        EXPECT_EQ(readBytes(aside[0]), c.bytes);
        EXPECT_FALSE(fs::exists(m_path));
        EXPECT_TRUE(logged("damaged store"));

        // Play goes on with a fresh store; the damaged copy stays.
        store->setStringForKey("coins", "1");
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(reopen()->getStringForKey("coins"), "1");
        // Loading the fresh file sets nothing further aside.
        EXPECT_EQ(filesWith("damaged").size(), 1u);
    }
}

TEST_F(UserDefaultTest, MissingFileIsAFreshStoreWithoutComplaint)
{
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    EXPECT_FALSE(store->hasKey("anything"));
    // With no change made, flush() reports success without touching the disk.
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(fs::exists(m_path));  // nothing changed, nothing written
    EXPECT_TRUE(m_log.empty());
}

// A child process flushes in a loop and is killed at a random moment of a flush cycle. Each
// time, the file must read back whole and consistent: every entry of one generation, never
// older than before.
TEST_F(UserDefaultTest, KillDuringFlushLeavesOldOrNewFileWhole)
{
    // Thirty values of about 2000 bytes make some 60 kB per save, which gives a kill a real chance
    // to land inside the writing.
    const int kEntries = 30;
    const std::string payload(2000, 'p');
    // The fixed seed repeats the draws, but the moments of the kills still depend on the measured
    // cycle time.
    std::mt19937 random(12345);
    int lastGeneration = 0;
    int killsDuringFlush = 0;
    for (int round = 0; round < 200; ++round) {
        int ticks[2];
        // The child sends one byte after each flush, which tells the parent how many saves are
        // complete.
        ASSERT_EQ(pipe(ticks), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // With the child's read end closed, its write fails if the parent goes away, instead
            // of blocking on a full pipe.
            close(ticks[0]);
            CCUserDefault* store = reopen();
            int generation = store->getIntegerForKey("generation");
            for (;;) {
                ++generation;
                // Every value carries the generation number, so a file mixing two saves would be
                // noticed.
                const std::string value = std::to_string(generation) + ":" + payload;
                for (int i = 0; i < kEntries; ++i) {
                    store->setStringForKey(("entry <" + std::to_string(i) + ">").c_str(), value);
                }
                store->setIntegerForKey("generation", generation);
                store->flush();
                if (write(ticks[1], "x", 1) != 1) _exit(1);
            }
        }
        // Without this the parent would hold the pipe open itself, and a read after the child's
        // early death would wait for ever instead of returning 0.
        close(ticks[1]);
        // Time one cycle, then kill at a uniformly random point of the next.
        char tick;
        ASSERT_EQ(read(ticks[0], &tick, 1), 1);
        auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(read(ticks[0], &tick, 1), 1);
        auto cycle = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start).count();
        // The remainder gives 0 to cycle inclusive: a cycle of 800 microseconds waits 0 to 800.
        // The added 1 also avoids dividing by zero when the cycle measures 0.
        usleep(static_cast<useconds_t>(random() % (cycle + 1)));
        kill(child, SIGKILL);
        int status = 0;
        // Collecting the child ends its process entry, so the next load can tell that the owner of
        // the temporary is gone.
        waitpid(child, &status, 0);
        close(ticks[0]);
        // Confirms that the child died by a signal and not through its own _exit(1).
        ASSERT_TRUE(WIFSIGNALED(status));

        // Counted before reopen(), because loading removes these files. One that is left means the
        // kill came after the temporary was made and before it took the store's place.
        killsDuringFlush += static_cast<int>(filesWith(".tmp").size());

        SCOPED_TRACE(round);
        CCUserDefault* store = reopen();
        int generation = store->getIntegerForKey("generation");
        // The killed save's temporary is gone: the folder holds the store and nothing else.
        std::vector<fs::path> left;
        for (const auto& entry : fs::directory_iterator(m_dir)) left.push_back(entry.path());
        ASSERT_EQ(left, std::vector<fs::path>{fs::path(m_path)});
        // Two bytes were read from the pipe, so at least two saves of this round were complete
        // before the kill.
        ASSERT_GE(generation, lastGeneration + 2);
        const std::string expected = std::to_string(generation) + ":" + payload;
        for (int i = 0; i < kEntries; ++i) {
            ASSERT_EQ(store->getStringForKey(("entry <" + std::to_string(i) + ">").c_str()), expected);
        }
        lastGeneration = generation;
    }
    // Some kills must have hit a flush in progress, or the test proved nothing.
    EXPECT_GT(killsDuringFlush, 0);
}

// Temporaries of the store's own pattern are removed at load when their process is gone; those
// of a running process and files of any other name stay.
TEST_F(UserDefaultTest, LoadRemovesOnlyTheStaleTemporariesOfTheStore)
{
    pid_t gone = fork();
    ASSERT_GE(gone, 0);
    // _exit leaves without running the exit handlers or flushing the output buffers copied from
    // the parent.
    if (gone == 0) _exit(0);
    // Once collected, the child's id belongs to no running process, which makes it fit for the
    // stale name.
    waitpid(gone, nullptr, 0);
    // The pattern is the store path, the process id and .tmp, for example store.xml.4242.tmp.
    const std::string stale = m_path + "." + std::to_string(gone) + ".tmp";
    // In turn: the id of a living process, no number at all, a number with a letter after it, and
    // a temporary of another store.
    const std::vector<std::string> kept = {
        m_path + "." + std::to_string(getppid()) + ".tmp", m_path + ".notes.tmp",
        m_path + ".12x.tmp", (m_dir / "other.xml.1.tmp").string()};
    for (const std::string& path : kept) writeBytes(path, "keep");
    writeBytes(stale, std::string(4096, 'x'));
    writeBytes(m_path, "<userDefaults><e k=\"a\" v=\"1\"/></userDefaults>");

    EXPECT_EQ(reopen()->getStringForKey("a"), "1");
    EXPECT_FALSE(fs::exists(stale));
    for (const std::string& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_TRUE(logged("removed the temporary of an interrupted save"));
}

TEST(UserDefaultFileName, StoreNamesAreSafeFileNames)
{
    struct Case { const char* in; const char* out; };
    // In the path example each slash becomes an underscore, giving ".._.._etc_passwd"; the leading
    // dots are then dropped, which leaves "_.._etc_passwd". A name with nothing left after such
    // trimming becomes the fallback.
    const std::vector<Case> cases = {
        {"My Game", "My Game"}, {"../../etc/passwd", "_.._etc_passwd"}, {"..", "fallback"},
        {"", "fallback"}, {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"}, {"tab\there", "tab_here"},
        {".hidden", "hidden"}, {"Jeu d'été", "Jeu d'été"}, {"bad\xff", "bad_"}, {"  . ", "fallback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(CCUserDefault::safeFileName(c.in, "fallback"), c.out);
    }
    // Long names are cut at a character boundary.
    std::string longName;
    // Each é takes two bytes in UTF-8, so the name is 200 bytes long. A cut to an odd size would
    // split one.
    for (int i = 0; i < 100; ++i) longName += "é";
    std::string cut = CCUserDefault::safeFileName(longName, "x");
    EXPECT_LE(cut.size(), 96u);
    EXPECT_EQ(cut.size() % 2, 0u);
}

TEST(UserDefaultFileName, StoreNameSelectsAFolderInTheWritablePath)
{
    char pattern[] = "/tmp/qx-writable-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path writable = pattern;
    CCFileUtils::sharedFileUtils()->setWritablePath(writable.string());
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    store->setStoreName("Space/Hopper");
    // The slash was replaced, so the name makes one folder and not two nested ones.
    EXPECT_EQ(store->getFilePath(), (writable / "Space_Hopper" / "UserDefault.xml").string());
    EXPECT_TRUE(fs::is_directory(writable / "Space_Hopper"));
    store->setStoreName("");
    EXPECT_EQ(store->getFilePath(), (writable / "default" / "UserDefault.xml").string());
    // A name of dots alone leaves nothing usable, so the store goes to the folder "default" and
    // not to the parent folder.
    store->setStoreName("..");
    EXPECT_EQ(store->getFilePath(), (writable / "default" / "UserDefault.xml").string());

    // A folder that cannot be made (a file stands in its way): the working folder.
    writeBytes(writable / "blocked", "x");
    // The writable path now names a plain file, so no folder can be made beneath it.
    CCFileUtils::sharedFileUtils()->setWritablePath((writable / "blocked").string());
    store->setStoreName("Game");
    EXPECT_EQ(store->getFilePath(), "UserDefault.xml");
    CCUserDefault::purgeSharedUserDefault();
    // The file utilities are shared by the whole process, so the path of the folder removed below
    // must not stay set.
    CCFileUtils::sharedFileUtils()->setWritablePath("");
    std::error_code ignored;
    fs::remove_all(writable, ignored);
}

}  // namespace
