// The screen-flow navigator over small graphs built in code.
#include "screens_fixture.h"

#include "model/flow/QXModelLevelSection.h"
#include "runtime/QXPGameplayValues.h"
#include "runtime/QXPInputScreen.h"

// Walks the navigator through a small graph and checks what it keeps: the history of UI keys with
// a current position, the scene key and the cached node. pushUi and switchTo follow a named link
// from where the flow stands, while navigate takes target keys and answers with a number telling
// the caller what to build. These calls only move the state; a node is built when currentNode is
// next asked for one. Leaving for another scene or a plain UI also settles the scores, and each
// newly built node clears snapshots and switch states.
USING_NS_CC;
using namespace qxscreens;

namespace {

class Navigator : public ScreensTest {
protected:
    // start -Load-> A; A -toB-> B; B -toC-> C; A -play-> scene "World" whose "UI" is HUD;
    // HUD -menu-> A.
    void SetUp() override
    {
        ScreensTest::SetUp();
        a = node("QXNodeUI", uiScreen("A"));
        b = node("QXNodeUI", uiScreen("B"));
        c = node("QXNodeUI", uiScreen("C"));
        hud = node("QXNodeUI", uiScreen("HUD"));
        world = node("QXNodeScene", sceneScreen("World"));
        other = node("QXNodeScene", sceneScreen("Other"));
        // Gives the start node its "Load" link to A, which most tests follow first.
        startGraph(a);
        link(a, "toB", b);
        link(a, "toC", c);
        link(b, "toC", c);
        link(a, "play", world);
        link(world, "UI", hud);
        link(hud, "menu", a);
        // "Other" is given no UI link, so entering it leaves the flow without a current UI.
        link(hud, "next", other);
    }

    // The whole history, including entries ahead of the current position, so after back its last
    // item is not the current UI.
    std::vector<std::string> stack() const { return flow()->uiStack(); }

    QXNode* a = nullptr;
    QXNode* b = nullptr;
    QXNode* c = nullptr;
    QXNode* hud = nullptr;
    QXNode* world = nullptr;
    QXNode* other = nullptr;
};

TEST_F(Navigator, AFreshNavigatorShowsTheLoadingScreenAndLeavesItBehind)
{
    EXPECT_EQ(stack(), std::vector<std::string>{"QXPScreenStart"});
    CCScene* scene = flow()->currentNode();
    ASSERT_NE(scene, nullptr);
    // A node that shows only a UI carries its screen as the child with tag 0.
    auto* loading = dynamic_cast<QXPScreenUi*>(scene->getChildByTag(0));
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->isLoading());
    EXPECT_EQ(flow()->currentUiScreen(), loading);
    EXPECT_EQ(flow()->currentNode(), scene);  // cached

    ASSERT_TRUE(flow()->pushUi("Load", false));
    // The loading screen's entry is replaced, not pushed down, so back can never return to it.
    EXPECT_EQ(stack(), std::vector<std::string>{"A"});
    // The push drops the loading node, and the next request builds one for A.
    EXPECT_EQ(flow()->cachedNode(), nullptr);
    auto* menu = dynamic_cast<QXPScreenUi*>(flow()->currentNode()->getChildByTag(0));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isLoading());
    EXPECT_EQ(menu->model()->key(), "A");
}

TEST_F(Navigator, PushBackAndPushAgainDropsTheEntriesAhead)
{
    ASSERT_TRUE(flow()->pushUi("Load", false));
    EXPECT_FALSE(flow()->back());  // first entry
    ASSERT_TRUE(flow()->pushUi("toB", false));
    ASSERT_TRUE(flow()->back());
    EXPECT_EQ(flow()->currentUiKey(), "A");
    EXPECT_EQ(stack(), (std::vector<std::string>{"A", "B"}));  // kept until the next push
    // The history is A, B with the position on A. The push cuts B off and then appends C.
    ASSERT_TRUE(flow()->pushUi("toC", false));
    EXPECT_EQ(stack(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(flow()->currentUiKey(), "C");
}

TEST_F(Navigator, TripsBetweenScreensKeepEachScreenOnceInTheHistory)
{
    link(b, "toA", a);
    ASSERT_TRUE(flow()->pushUi("Load", false));
    // A push removes an earlier entry of the same screen. From A, pushing B gives A, B, and
    // pushing A then gives B, A, so the length stays at two however many rounds are made.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(flow()->pushUi("toB", false));
        ASSERT_TRUE(flow()->pushUi("toA", false));  // a link back
    }
    EXPECT_EQ(stack(), (std::vector<std::string>{"B", "A"}));
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(flow()->pushUi("toB", false));
        // navigate moves the entry in the same way as a link does. The answer 1 means that a new
        // node has to be built.
        ASSERT_EQ(flow()->navigate("", "A", false), 1);  // a back-to button
    }
    EXPECT_EQ(stack(), (std::vector<std::string>{"B", "A"}));
    // Back still leads to the screen seen before.
    ASSERT_TRUE(flow()->back());
    EXPECT_EQ(flow()->currentUiKey(), "B");
    // back left the position on B with A ahead of it, so this push drops A and leaves B, C.
    ASSERT_TRUE(flow()->pushUi("toC", false));
    EXPECT_EQ(stack(), (std::vector<std::string>{"B", "C"}));
}

TEST_F(Navigator, LinksThatLeadNowhereChangeNothing)
{
    ASSERT_TRUE(flow()->pushUi("Load", false));
    // A switch that got as far as settling the scores would set this back to 0, so the 5 shows
    // that the failed calls stopped before it.
    scoreRecordForKey("")->coins.current = 5;
    EXPECT_FALSE(flow()->switchTo("toB", true, false));  // a UI target
    EXPECT_FALSE(flow()->pushUi("play", false));         // a scene target
    EXPECT_FALSE(flow()->pushUi("missing", false));
    EXPECT_FALSE(flow()->pushUi("Load", false));  // A's own output side
    EXPECT_FALSE(flow()->pushUi("", false));
    EXPECT_EQ(flow()->screenModelOfNode("", false), nullptr);
    EXPECT_EQ(stack(), std::vector<std::string>{"A"});
    EXPECT_EQ(flow()->sceneKey(), "");
    EXPECT_EQ(scoreRecordForKey("")->coins.current, 5);
    EXPECT_EQ(flow()->findSceneNode("UI"), nullptr);  // no scene
}

TEST_F(Navigator, SwitchingToASceneShowsItsUiAndSettlesTheScores)
{
    ASSERT_TRUE(flow()->pushUi("Load", false));
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        flow()->setScene("");
        flow()->navigate("", "A", false);
        // Cleared after leaving the scene, since leaving settles scores too, and before the
        // record's address is taken.
        clearScoreRecords();
        QXPScoreRecord* game = scoreRecordForKey("");
        game->coins.current = 7;
        ASSERT_TRUE(flow()->switchTo("play", true, keep));
        EXPECT_EQ(flow()->sceneKey(), "World");
        EXPECT_EQ(stack(), std::vector<std::string>{"HUD"});
        // Keeping commits the 7 and stores a saved copy of it. Dropping returns to the saved copy,
        // and with none stored the value falls to 0.
        EXPECT_EQ(game->coins.current, keep ? 7 : 0);  // committed, or back to no saved copy
        if (keep) {
            ASSERT_TRUE(game->coins.saved);
            EXPECT_EQ(game->coins.saved->current, 7);
        }
    }
    CCScene* scene = flow()->currentNode();
    ASSERT_NE(scene, nullptr);
    // The scene was entered twice but a node was asked for only now, so one build has taken place.
    EXPECT_EQ(FakeScene::builds, 1);
    EXPECT_NE(flow()->currentScreenScene(), nullptr);
    EXPECT_EQ(currentSceneKey(), "World");  // the store's scene key follows the navigator

    // A UI pushed over the running scene keeps the scene's node; back keeps it too.
    ASSERT_TRUE(flow()->pushUi("menu", false));
    // The UI lies over the running scene, so changing it must not discard the node with the game
    // in it.
    EXPECT_EQ(flow()->cachedNode(), scene);
    ASSERT_TRUE(flow()->back());
    EXPECT_EQ(flow()->cachedNode(), scene);
    EXPECT_EQ(flow()->currentUiKey(), "HUD");
    EXPECT_TRUE(flow()->switchTo("next", true, false));
    EXPECT_EQ(flow()->sceneKey(), "Other");
    EXPECT_EQ(flow()->currentUiKey(), "");  // "Other" has no UI link
    // A different scene cannot use the old node, so here the cache is emptied.
    EXPECT_EQ(flow()->cachedNode(), nullptr);
}

TEST_F(Navigator, NavigateAnswersWhatTheCallerMustBuild)
{
    ASSERT_TRUE(flow()->pushUi("Load", false));
    ASSERT_TRUE(flow()->switchTo("play", true, false));
    // Builds the "World" node, so the calls below have a running scene to keep or to drop.
    flow()->currentNode();

    EXPECT_EQ(flow()->navigate("World", "HUD", false), 0);       // already there
    EXPECT_EQ(flow()->navigate("World", "A", false), 2);         // scene stays, UI changes
    EXPECT_EQ(stack(), (std::vector<std::string>{"HUD", "A"}));
    // With the scene already current, an empty UI key stands for the scene's root UI, here "HUD".
    EXPECT_EQ(flow()->navigate("World", "", false), 2);          // back to the scene's own UI
    EXPECT_EQ(flow()->currentUiKey(), "HUD");
    EXPECT_EQ(flow()->navigate("World", "", false), 0);
    // Two empty keys ask for no move, even while a scene is running.
    EXPECT_EQ(flow()->navigate("", "", false), 0);

    QXPScoreRecord* world = scoreRecordForKey("World");
    world->points.current = 40;
    world->saveValues();
    // 40 is saved and 90 is not, so leaving without keeping the scores goes back to 40.
    world->points.current = 90;
    EXPECT_EQ(flow()->navigate("", "B", false), 1);  // to a pure UI: the scene's run is dropped
    EXPECT_EQ(world->points.current, 40);
    EXPECT_EQ(flow()->sceneKey(), "");
    // The scene's history of "HUD" and "A" goes with the scene, and B starts a new one.
    EXPECT_EQ(stack(), std::vector<std::string>{"B"});
    EXPECT_EQ(flow()->cachedNode(), nullptr);

    EXPECT_EQ(flow()->navigate("Other", "C", true), 1);  // a scene that does not run yet
    EXPECT_EQ(flow()->sceneKey(), "Other");
    // The UI named in the call becomes the only entry, although "Other" has no UI link of its own.
    EXPECT_EQ(stack(), std::vector<std::string>{"C"});
}

TEST_F(Navigator, EveryNewNodeStartsWithoutSnapshotsOrSwitchStates)
{
    QXModel* switchModel = controller()->createModel("QXModelObjectButtonSwitch");
    // Set before a node exists, to show that the first build wipes it.
    QXPSwitchStates::set(switchModel, true);
    flow()->currentNode();
    EXPECT_EQ(snapshotResets(), 1);
    EXPECT_FALSE(QXPSwitchStates::has(switchModel));

    QXPSwitchStates::set(switchModel, true);
    flow()->currentNode();  // cached: nothing new
    EXPECT_EQ(snapshotResets(), 1);
    EXPECT_TRUE(QXPSwitchStates::isOn(switchModel));

    // Neither move builds a node, so the two together add a single reset, made by the currentNode
    // call that follows.
    ASSERT_TRUE(flow()->pushUi("Load", false));
    ASSERT_TRUE(flow()->switchTo("play", true, false));
    flow()->currentNode();
    EXPECT_EQ(snapshotResets(), 2);
    EXPECT_EQ(QXPSwitchStates::size(), 0u);
}

TEST_F(Navigator, SceneUiRootAndCheckpointSections)
{
    flow()->setScene("World");
    EXPECT_EQ(stack(), std::vector<std::string>{"HUD"});
    flow()->pushUi("menu", false);
    // Cuts the history of "HUD" and "A" back to the UI that the scene's link names.
    ASSERT_TRUE(flow()->resetToUiRoot());
    EXPECT_EQ(stack(), std::vector<std::string>{"HUD"});
    flow()->setScene("Other");
    // A scene without a UI link has no root to return to, so the call reports false.
    EXPECT_FALSE(flow()->resetToUiRoot());
    EXPECT_EQ(flow()->currentUiKey(), "");

    // Sections 1, 2 in "World", one in "Other" between them, 3 in "World" last.
    auto section = [](int parent) {
        auto* made = static_cast<QXModelLevelSection*>(controller()->createModel("QXModelLevelSection"));
        made->setParentScreenId(parent);
        return static_cast<int>(made->id());
    };
    // A section's parent is the id of the screen model linked to the node, not the id of the node.
    const int w = static_cast<int>(world->linkedModel()->id());
    const int o = static_cast<int>(other->linkedModel()->id());
    // Declarators in one declaration are initialised from left to right, so the sections are
    // created in the order written.
    const int first = section(w), second = section(o), third = section(w), last = section(w);
    (void)second;
    // The section of "Other" that lies between them is skipped.
    EXPECT_EQ(flow()->nextSectionInScene(first), third);
    EXPECT_EQ(flow()->nextSectionInScene(third), last);
    EXPECT_EQ(flow()->nextSectionInScene(last), 0);
    // 0 names no section, and the answer is the same 0 that follows the last one.
    EXPECT_EQ(flow()->nextSectionInScene(0), 0);

    // The model layer's unlockers reach these through the model services.
    flow()->setCheckpointSectionId(first);
    EXPECT_EQ(QXModelServices::shared().callCheckpointSectionId(), first);
    // The services give the navigator's own answer, again passing over the section of "Other".
    EXPECT_EQ(QXModelServices::shared().callNextSectionInScene(first), third);
}

}  // namespace

namespace {

TEST_F(Navigator, TheDirectorsEndTakesTheScreensDownBeforeTheModelsGo)
{
    ASSERT_TRUE(flow()->pushUi("Load", false));
    runCurrent();
    QXPScreen* screen = running();
    ASSERT_NE(screen, nullptr);
    // The extra reference keeps the object readable after the director and the navigator let go of
    // it.
    screen->retain();  // to watch it
    EXPECT_GT(screen->retainCount(), 1u);
    // end only asks the director to shut down; the next frame does the work, so the checks must
    // come after it.
    director()->end();
    frame();
    EXPECT_EQ(flow()->cachedNode(), nullptr);
    EXPECT_EQ(screen->retainCount(), 1u);  // only the test holds it now
    screen->release();
}

}  // namespace

namespace {

TEST_F(Navigator, ANewNodeEndsTheGameplayValuesSnapshotsAndTheInputFindsTheRunningScreen)
{
    QXPScreenFlow::setSnapshotDepthReset(nullptr);  // the gameplay values' own reset
    QXPGameplayValues* values = QXPGameplayValues::instance();
    // Two levels, so that a full reset to 0 differs from merely undoing the latest snapshot, which
    // would leave 1.
    values->saveSnapshot();
    values->saveSnapshot();
    ASSERT_EQ(values->snapshotDepth(), 2);
    ASSERT_TRUE(flow()->pushUi("Load", false));
    // Building and running the menu's node is what triggers the reset; the push alone builds
    // nothing.
    runCurrent();
    EXPECT_EQ(values->snapshotDepth(), 0);
    // The cast gives both sides the same pointer type, adjusted to the input base of the running
    // screen.
    EXPECT_EQ(QXPInputScreen::runningScreen(), static_cast<QXPInputScreen*>(running()));
    // The values are a shared instance, so they are destroyed here to keep their state out of
    // later tests.
    QXPGameplayValues::destroyInstance();
}

}  // namespace
