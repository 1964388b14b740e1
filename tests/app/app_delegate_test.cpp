// The application delegate: launch, the deferred loading driven by the loading screen, the
// first scene, and the trips to the background.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/QXPAppDelegate.h"
#include "../screens/screens_fixture.h"

// The helpers below nest: text() gives a leaf, inner() a keyed dict, and entry() an unnamed dict
// for the ROOT array. A test builds a whole model entry by joining their results.
USING_NS_CC;
using namespace qxscreens;
namespace fs = std::filesystem;

namespace {

// Plist text for hand-written entries.
std::string text(const std::string& key, const std::string& value)
{
    // The key and value go in as they are, with no XML escaping, so a value must not hold
    // characters such as & or <.
    return "<key>" + key + "</key><string>" + value + "</string>";
}
std::string inner(const std::string& key, const std::string& items)
{
    return "<key>" + key + "</key><dict>" + items + "</dict>";
}
std::string entry(const std::string& items)
{
    return "<dict>" + items + "</dict>";
}
// The target is the id of a node, not of a screen. loadLink(61) points at node 61, and that node's
// own connections entry names its screen through modelId.
std::string loadLink(unsigned int target)
{
    return inner("Load", text("connectedModelId", std::to_string(target)) + text("attributeName", "Load") +
                             text("isAction", "true"));
}

class AppDelegate : public ScreensTest {
protected:
    // The resource root is set to the folder that write() fills, so a relative name such as
    // data/QXModelScreen.0.attributes.xml finds the file the test has just written. The scene
    // builder is replaced too, so that opening a scene gives a FakeScene the tests can inspect.
    void SetUp() override
    {
        ScreensTest::SetUp();
        QXPScreenFlow::setGameplaySceneBuilder(&FakeScene::build);
        CCFileUtils::sharedFileUtils()->setResourceRoot(m_dir.string());
        fs::create_directories(m_dir / "data");
        fs::copy_file(QX_TEST_DIR "/screens/fixtures/Default.png", m_dir / "Default.png");
    }
    // Also called in the middle of a test by the design size cases, so it must leave the fixture
    // ready for another SetUp. Clearing the pointer makes a second call harmless, and deleting
    // null is fine when no launch took place. The starter is dropped because a test's lambda may
    // hold this fixture.
    void TearDown() override
    {
        delete app;
        app = nullptr;
        QXPAppDelegate::setPlatformServicesStarter(nullptr);
        ScreensTest::TearDown();
    }

    // Opening the stream truncates the file, so a second write under the same name replaces the
    // first. The scene test relies on this to change the start node's link.
    void write(const std::string& name, const std::vector<std::string>& entries)
    {
        std::ofstream out(m_dir / "data" / name);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>ROOT</key><array>";
        for (const std::string& e : entries)
            out << e;
        out << "</array></dict></plist>\n";
    }

    // What the process entry does before the loop: the general settings, then the launch.
    void launch(const char* orientation = "QXPScreenOrientationLandscape", int adjustment = 0)
    {
        write("QXModelGeneralSettings.0.attributes.xml",
              {entry(text("className", "QXModelGeneralSettings") + text("id", "1") + text("orientation", orientation) +
                     text("screenAdjustment", std::to_string(adjustment)))});
        // The settings must be in the controller before the launch, because the design size and
        // policy depend on them. This load also logs a line of its own, ahead of the ones logged
        // while the loading screen draws.
        controller()->loadData("data/QXModelGeneralSettings.0.attributes.xml", 0);
        app = new QXPAppDelegate();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
    }

    // A start screen (id 50) whose node (60) links "Load" to the node (61) of the screen
    // `firstId` with the key; with linkLoad false the start node links nothing.
    void writeGame(unsigned int firstId, const std::string& firstKey, bool linkLoad = true)
    {
        // Three attribute files and two connection files are written here. With the settings file
        // from launch() a full load therefore reads six files, the number the tests count.
        write("QXModelScreen.0.attributes.xml",
              {entry(text("className", "QXModelScreen") + text("id", "50") + text("key", "QXPScreenStart")),
               entry(text("className", "QXModelScreen") + text("id", std::to_string(firstId)) + text("key", firstKey))});
        write("QXNodeUIStart.0.attributes.xml", {entry(text("className", "QXNodeUIStart") + text("id", "60"))});
        write("QXNodeUIStart.0.connections.xml",
              {entry(text("id", "60") + text("modelId", "50") + (linkLoad ? loadLink(61) : "") +
                     text("attributesCount", "4"))});
        write("QXNodeUI.0.attributes.xml", {entry(text("className", "QXNodeUI") + text("id", "61"))});
        write("QXNodeUI.0.connections.xml",
              {entry(text("id", "61") + text("modelId", std::to_string(firstId)) + text("attributesCount", "3"))});
    }

    // Counts lines, not occurrences: a line holding the text twice adds one. Passing an earlier
    // log.size() as `from` limits the count to what was logged since then.
    int countLogged(const std::string& part, size_t from = 0) const
    {
        int n = 0;
        for (size_t i = from; i < log.size(); ++i)
            n += log[i].find(part) != std::string::npos;
        return n;
    }
    // A line that is not there gives log.size(), which is past every real index. On the left of a
    // less-than check a missing line therefore fails the check.
    size_t indexOf(const std::string& part) const
    {
        for (size_t i = 0; i < log.size(); ++i) {
            if (log[i].find(part) != std::string::npos)
                return i;
        }
        return log.size();
    }

    // Runs frames until the line is logged; the number of frames, or -1 after `limit`.
    int framesUntil(const std::string& part, int limit = 500)
    {
        // The frame is drawn before the log is searched, so the result is at least 1 even when the
        // line was there already. That lets callers test for success with a plain "greater than
        // 0".
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (logged(part))
                return i;
        }
        return -1;
    }

    // Owned by the fixture: launch() creates it and TearDown deletes it. Null until launch() is
    // called.
    QXPAppDelegate* app = nullptr;
};

TEST_F(AppDelegate, LoadsOneFilePerDrawFromTheTenthAndOpensTheFirstScreen)
{
    launch();
    QXPScreen* loading = flow()->currentUiScreen();
    ASSERT_NE(loading, nullptr);
    // A data model on the loading placeholder's own id is loaded and found all the same.
    const unsigned int placeholderId = loading->model()->id();
    // The files can be written after the launch because the first nine draws load nothing. The
    // first screen takes the placeholder's id on purpose, to make the two models clash.
    writeGame(placeholderId, "Menu");
    std::vector<std::string> order;
    // The starter writes to the same log as the engine, so its place in the order can be compared
    // by index further down.
    QXPAppDelegate::setPlatformServicesStarter([this]() { log.push_back("platform services"); });

    std::vector<int> filesPerDraw;
    // The limit of 500 draws ends the loop if loading never finishes; the assertion after it then
    // reports the failure.
    while (!logged("End loading XML") && filesPerDraw.size() < 500) {
        // Remembering the log size before the draw gives the number of files loaded by this one
        // draw.
        const size_t before = log.size();
        frame();
        filesPerDraw.push_back(countLogged("load data(", before));
    }
    ASSERT_TRUE(logged("End loading XML"));
    // Index 0 is the first draw, so indexes 0 to 8 are draws one to nine and index 9 is the tenth.
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(filesPerDraw[i], 0) << "draw " << i + 1;
    EXPECT_EQ(filesPerDraw[9], 1);  // the general settings again, at the tenth draw
    for (int files : filesPerDraw)
        EXPECT_LE(files, 1);
    int files = 0;
    for (int n : filesPerDraw)
        files += n;
    EXPECT_EQ(files, 6);  // 4 attribute files, 2 connection files

    // The end of loading in its order.
    const size_t end = indexOf("End loading XML");
    EXPECT_LT(end, indexOf("[QXPSettingsController] - load complete"));
    EXPECT_LT(indexOf("[QXPSettingsController] - load complete"), indexOf("platform services"));
    EXPECT_LT(indexOf("platform services"), indexOf("Start Atlas loading"));
    EXPECT_LT(indexOf("Start Atlas loading"), indexOf("loading screens"));
    EXPECT_TRUE(app->isLoadFinished());

    // The first screen is checked one frame after loading ends, when it has become the running
    // one.
    frame();
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->model()->key(), "Menu");
    EXPECT_EQ(running()->model()->id(), placeholderId);
    // The lookup by key, the lookup by id and the running screen must agree on the loaded model,
    // not on the placeholder that had the same id.
    EXPECT_EQ(QXModelScreen::screenForKey("Menu")->id(), placeholderId);
    EXPECT_EQ(controller()->modelById(placeholderId), running()->model());
    EXPECT_TRUE(QXPSettingsController::sharedInstance()->isLoaded());
}

// With no link on the start node there is nothing to open. The load must report that once and
// leave the loading screen up, without reading the files again.
TEST_F(AppDelegate, AFinishedLoadIsNeverStartedOverUnderTheLoadingScreen)
{
    launch();
    writeGame(70, "Menu", false);
    ASSERT_GT(framesUntil("End loading XML"), 0);
    const size_t models = controller()->modelCount();
    // Twenty more draws are twice the ten that the first load took to begin, so a load started
    // over with the same wait would show in the counts below.
    frames(20);
    EXPECT_EQ(countLogged("ERROR! Failed to find ScreenScene attached to Start scene"), 1);
    EXPECT_EQ(countLogged("load data("), 7);  // the process entry's settings, then 6 files once
    EXPECT_EQ(controller()->modelCount(), models);
    auto* screen = dynamic_cast<QXPScreenUi*>(running());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isLoading());  // the loading screen stays
    EXPECT_GT(screen->drawnFrames(), 20);
}

TEST_F(AppDelegate, TheStartLinkToASceneOpensTheScene)
{
    launch();
    writeGame(70, "Menu");
    write("QXModelScreenScene.0.attributes.xml",
          {entry(text("className", "QXModelScreenScene") + text("id", "80") + text("key", "World"))});
    write("QXNodeScene.0.attributes.xml", {entry(text("className", "QXNodeScene") + text("id", "81"))});
    write("QXNodeScene.0.connections.xml",
          {entry(text("id", "81") + text("modelId", "80") + text("attributesCount", "4"))});
    // Replaces the connections file from writeGame(), so the start node now links to node 81. That
    // node belongs to model 80, a scene, where node 61 belonged to a UI screen.
    write("QXNodeUIStart.0.connections.xml",
          {entry(text("id", "60") + text("modelId", "50") + loadLink(81) + text("attributesCount", "4"))});
    ASSERT_GT(framesUntil("End loading XML"), 0);
    frame();
    EXPECT_NE(dynamic_cast<FakeScene*>(running()), nullptr);
    EXPECT_EQ(flow()->sceneKey(), "World");
}

TEST_F(AppDelegate, DesignSizeAndPolicyFollowOrientationAndAdjustment)
{
    struct Case {
        const char* orientation;
        int adjustment;
        ResolutionPolicy policy;
        float designWidth;
    };
    // Adjustment 1 fixes the height and 2 fixes the width, while 0 and the unlisted 7 both end in
    // no border. What sets 7 apart is the logged complaint. The design width follows the
    // orientation alone: 1136 for landscape, 640 for portrait.
    for (Case c : {Case{"QXPScreenOrientationLandscape", 1, kResolutionFixedHeight, 1136},
                   Case{"QXPScreenOrientationPortrait", 2, kResolutionFixedWidth, 640},
                   Case{"QXPScreenOrientationLandscape", 0, kResolutionNoBorder, 1136},
                   Case{"QXPScreenOrientationPortrait", 7, kResolutionNoBorder, 640}}) {
        SCOPED_TRACE(c.adjustment);
        // The first TearDown closes the SetUp made by the test framework, and the framework's own
        // TearDown closes the last SetUp here, so the calls stay paired.
        TearDown();  // a fresh process for each
        SetUp();
        launch(c.orientation, c.adjustment);
        EXPECT_EQ(view->resolutionPolicy(), c.policy);
        EXPECT_EQ(view->getDesignResolutionSize().width, c.designWidth);
        EXPECT_EQ(logged("unknown screen adjustment 7"), c.adjustment == 7);
        EXPECT_TRUE(logged("[QXPAppDelegate] loading time: "));
    }
}

TEST_F(AppDelegate, BackgroundPausesAUnpausedSceneAndSavesAndForegroundComesBack)
{
    launch();
    writeGame(70, "Menu");
    ASSERT_GT(framesUntil("End loading XML"), 0);
    frame();

    app->applicationDidEnterBackground();  // a UI screen: nothing to pause
    EXPECT_FALSE(logged("send game to pause"));
    EXPECT_TRUE(logged("[QXPSettingsController] - save complete"));
    EXPECT_FALSE(director()->isAnimating());
    app->applicationWillEnterForeground();
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_TRUE(logged("[QXPAppDelegate] foreground: effects resumed, music resumed"));

    // The comeback reads the mute flags from the store it reloads.
    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    // The flag is set in memory only. It survives the reload on the way back because entering the
    // background saves the store first.
    store->effectsMuted = true;
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    EXPECT_TRUE(logged("[QXPAppDelegate] foreground: effects muted, music resumed"));
    // The flags are swapped, so the next trip shows that effects and music are read separately.
    store->effectsMuted = false;
    store->musicMuted = true;
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    EXPECT_TRUE(logged("[QXPAppDelegate] foreground: effects resumed, music muted"));
    store->musicMuted = false;

    flow()->setScene("World");
    runCurrent();
    auto* scene = dynamic_cast<FakeScene*>(running());
    ASSERT_NE(scene, nullptr);
    // Cleared so that the log holds just what the trip to the background does to the scene.
    scene->log.clear();
    app->applicationDidEnterBackground();
    EXPECT_EQ(scene->log, std::vector<std::string>{"pause"});
    EXPECT_TRUE(logged("[QXPAppDelegate] send game to pause"));
    platform.clear();
    scene->updateAds();  // the opening after the trip shows no interstitial
    EXPECT_EQ(platform, std::vector<std::string>{"banner kNoAds"});
    // Set by hand to stand for a scene the player had paused before leaving. Such a scene gets no
    // second pause, and coming back must not resume it.
    scene->paused = true;
    scene->log.clear();
    app->applicationDidEnterBackground();  // already paused: left as it is
    EXPECT_TRUE(scene->log.empty());
    app->applicationWillEnterForeground();
    EXPECT_TRUE(scene->paused);
}

}  // namespace

namespace {

// Minimising the window is the trip to the background; focus changes are not.
TEST_F(AppDelegate, MinimiseAndRestoreAreBackgroundAndForeground)
{
    launch();
    writeGame(70, "Menu");
    ASSERT_GT(framesUntil("End loading XML"), 0);
    frame();
    // The messages go in through the view, so the path from the window to the delegate is covered
    // as well. Losing focus comes first, while the director is still animating, so a wrong pause
    // would show.
    QXWindowMessage message;
    message.type = QXWindowMessage::FocusLost;
    view->handleWindowMessage(message);
    EXPECT_TRUE(director()->isAnimating());
    message.type = QXWindowMessage::SizeMinimized;
    view->handleWindowMessage(message);
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_TRUE(logged("[QXPSettingsController] - save complete"));
    message.type = QXWindowMessage::SizeRestored;
    view->handleWindowMessage(message);
    EXPECT_TRUE(director()->isAnimating());
}

}  // namespace
