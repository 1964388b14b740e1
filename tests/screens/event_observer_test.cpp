// Event observers: each event's condition, the one-time events, and what the link keeps.
#include "controls_support.h"
#include "model/catalog/QXModelObjectUi.h"
#include "model/flow/QXModelLevelSection.h"
#include "screens/objects/QXPControlObjects.h"
#include "screens/objects/QXPObjectEventObserver.h"

using namespace cocos2d;

namespace qxscreens {
namespace {

// Runs event observers over a small graph in which "Menu" links to "Over", and reads most results
// from the key of the current UI. Some tests put the observer model on a screen that is shown and
// let frames drive it. Others hang the model on a screen that is not shown and call update by
// hand, so that the test alone decides when the condition is looked at. The link followed and the
// play count belong to the current UI, not to the screen that holds the model.
class EventObserverTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        registerControlObjects();
        menu = uiScreen("Menu");
        menuNode = node("QXNodeUI", menu);
        overNode = node("QXNodeUI", uiScreen("Over"));
        startGraph(menuNode);
        link(menuNode, "Over", overNode);
    }

    // The model's name is the link key followed when the event fires, so it must match a link of
    // the current UI's node. The default limit serves events that compare no score.
    QXModelObjectEventObserver* observer(QXModelScreen* screen, const char* event, float limit = 1000.0f)
    {
        auto* model = make<QXModelObjectEventObserver>("QXModelObjectEventObserver");
        model->nameAttribute()->setValue("Over");
        setEnum(model, "Event Type", event);
        setFloat(model, "Limit Number", limit);
        screen->addChild(model);
        return model;
    }
    // "Load" is the start node's link to the menu. The push only moves the flow; runCurrent then
    // puts the matching node on the director.
    void openMenu()
    {
        flow()->pushUi("Load", false);
        runCurrent();
    }
    bool wentOver() const { return flow()->currentUiKey() == "Over"; }

    QXModelScreen* menu = nullptr;
    QXNode* menuNode = nullptr;
    QXNode* overNode = nullptr;
};

TEST_F(EventObserverTest, ScoreEventsFireOnTheFrameTheirValueReachesTheLimit)
{
    // Lambdas without captures convert to plain function pointers, so each row can name its own
    // record field. The cast to int loses nothing for the whole values 9 and 10 used here.
    struct Case {
        const char* event;
        void (*set)(QXPScoreRecord&, float);
        const char* logLine;
    } cases[] = {
        {"kScoreSessionDistance", [](QXPScoreRecord& r, float v) { r.distance.current = v; }, "session distance limit"},
        {"kScoreSessionPoints", [](QXPScoreRecord& r, float v) { r.points.current = static_cast<int>(v); },
         "session points limit"},
        {"kScoreSessionCoins", [](QXPScoreRecord& r, float v) { r.coins.current = static_cast<int>(v); },
         "session coins limit"},
        {"kScoreTotalDistance", [](QXPScoreRecord& r, float v) { r.distance.total = v; }, "total distance limit"},
        {"kScoreTotalPoints", [](QXPScoreRecord& r, float v) { r.points.total = static_cast<int>(v); },
         "total points limit"},
        {"kScoreTotalCoins", [](QXPScoreRecord& r, float v) { r.coins.total = static_cast<int>(v); },
         "total coins limit"},
        {"kScoreBestDistance", [](QXPScoreRecord& r, float v) { r.distance.best = v; }, "best distance limit"},
        {"kScoreBestPoints", [](QXPScoreRecord& r, float v) { r.points.best = static_cast<int>(v); },
         "best points limit"},
        {"kScoreBestCoins", [](QXPScoreRecord& r, float v) { r.coins.best = static_cast<int>(v); },
         "best coins limit"},
    };
    // With the models on this screen the menu's own frames run no observer, and each case has just
    // the one made in the loop.
    auto* unused = uiScreen("Unused");
    openMenu();
    for (const Case& c : cases) {
        QXPObjectEventObserver* watching = QXPObjectEventObserver::create(observer(unused, c.event, 10.0f));
        // On a menu the current scene's record is the whole-game record.
        c.set(*scoreRecordForKey(""), 9.0f);
        watching->update(0.0f);
        EXPECT_FALSE(wentOver()) << c.event;
        // The comparison includes the limit: with a limit of 10, a value of 9 stays on the menu
        // and exactly 10 leaves it.
        c.set(*scoreRecordForKey(""), 10.0f);
        log.clear();
        watching->update(0.0f);
        EXPECT_TRUE(wentOver()) << c.event;
        EXPECT_TRUE(logged(std::string("[QXPObjectEventObserver] an event observer got ") + c.logLine)) << c.event;
        // Returns to "Menu" for the next case, whose "Over" link and first negative check both
        // depend on it.
        flow()->back();
        runCurrent();
    }
}

TEST_F(EventObserverTest, TheScreenDrivesItsObserversEveryFrame)
{
    // The model must be on the menu before openMenu, because the screen makes its observers from
    // the models it finds when it is built.
    observer(menu, "kScoreSessionCoins", 10.0f);
    openMenu();
    scoreRecordForKey("")->coins.current = 9;
    frame();
    EXPECT_FALSE(wentOver());
    scoreRecordForKey("")->coins.current = 10;
    frame();
    EXPECT_TRUE(wentOver());
}

TEST_F(EventObserverTest, AnObserverWithoutCurrentUiScreenOrWithAnUnknownEventDoesNothing)
{
    // A limit of 0 is met by an empty score, so the missing UI screen is what holds the first
    // update back.
    auto* model = observer(menu, "kScoreSessionCoins", 0.0f);
    QXPObjectEventObserver* lone = QXPObjectEventObserver::create(model);
    lone->update(0.1f);  // no UI screen yet
    EXPECT_FALSE(wentOver());
    // Changed before the menu opens, so the observer built by the screen also sees the unknown
    // event.
    setEnum(model, "Event Type", "kSomethingElse");
    openMenu();
    frames(3);
    EXPECT_FALSE(wentOver());
}

TEST_F(EventObserverTest, SecondPlayCountsShowingsAndRedirectsOnceTheCountIsReached)
{
    auto* model = observer(uiScreen("Unused"), "kSecondPlay");
    // With 2 plays, the first and second showings raise the count to 1 and 2, and the third finds
    // 2 and redirects.
    setFloat(model, "Plays Before Redirect", 2.0f);
    openMenu();
    for (int showing = 1; showing <= 2; ++showing) {
        // An observer disarms on its first update, so each showing needs a new one. The count
        // outlives it in the settings, under the current UI's key.
        QXPObjectEventObserver* seen = QXPObjectEventObserver::create(model);
        seen->update(0.0f);
        EXPECT_FALSE(seen->armed());
        seen->update(0.0f);  // one-time: a second frame counts nothing
        EXPECT_EQ(QXPSettingsController::sharedInstance()->screenPlayedCount("Menu"), showing);
        EXPECT_FALSE(wentOver());
    }
    QXPObjectEventObserver::create(model)->update(0.0f);
    EXPECT_TRUE(wentOver());
    // The redirecting showing is not counted itself, so the count stays at 2.
    EXPECT_EQ(QXPSettingsController::sharedInstance()->screenPlayedCount("Menu"), 2);
}

TEST_F(EventObserverTest, LastSceneFiresOnlyAtTheWorldsLastSection)
{
    std::vector<QXModelLevelSection*> sections;
    // Sections 0, 1 and 3 belong to parent 5. Section 3 is the last of that world although a
    // section of parent 6 follows it in the list.
    for (int parent : {5, 5, 6, 5, 6}) {
        auto* section = make<QXModelLevelSection>("QXModelLevelSection");
        section->setParentScreenId(parent);
        sections.push_back(section);
    }
    auto* model = observer(uiScreen("Unused"), "kLastScene");
    openMenu();
    struct Case {
        // A checkpoint of 0 names no section and fires nothing. The firing case stands last, so
        // the two before it run with the menu still current.
        int checkpoint;
        bool fires;
    } cases[] = {{0, false}, {static_cast<int>(sections[1]->id()), false}, {static_cast<int>(sections[3]->id()), true}};
    for (const Case& c : cases) {
        flow()->setCheckpointSectionId(c.checkpoint);
        log.clear();
        QXPObjectEventObserver* seen = QXPObjectEventObserver::create(model);
        seen->update(0.0f);
        // The observer is spent after one look whether or not the event fired.
        EXPECT_FALSE(seen->armed());
        EXPECT_EQ(logged("Got \"Last Scene\" event in observer"), c.fires) << c.checkpoint;
    }
}

TEST_F(EventObserverTest, GameOverFollowsTheSceneAndTotalPointsLeaveTheScoresRolledBack)
{
    QXModelScreen* hud = uiScreen("HUD");
    QXNode* hudNode = node("QXNodeUI", hud);
    QXNode* world = node("QXNodeScene", sceneScreen("World"));
    QXNode* next = node("QXNodeScene", sceneScreen("World2"));
    link(menuNode, "Play", world);
    link(world, "UI", hudNode);
    link(hudNode, "Over", overNode);
    link(hudNode, "Next", next);
    QXModelObjectEventObserver* over = observer(hud, "kGameOver");
    setBool(over, "Pause Current World", false);
    openMenu();
    flow()->switchTo("Play", true, false);
    runCurrent();
    auto* scene = dynamic_cast<FakeScene*>(running());
    ASSERT_NE(scene, nullptr);
    // The test hangs the HUD overlay on the fake scene by hand. The game-over observer sits on the
    // HUD model and gets its frames through this overlay.
    QXPScreenUi* overlay = QXPScreenUi::create();
    scene->addOverlay(overlay);
    scene->ui = overlay;
    frame();
    EXPECT_FALSE(wentOver());
    scene->gameOver = true;
    // Emptied so that the first entry afterwards is what the firing observer asked of the scene.
    scene->log.clear();
    frame();
    EXPECT_TRUE(wentOver());
    EXPECT_TRUE(logged("[QXPObjectEventObserver] Got Game OVER in observer"));
    // "Pause Current World" off resumes the scene under the new UI.
    EXPECT_EQ(scene->log.front(), "setPaused(0)");

    // Score links: total points roll the scene's scores back, total coins keep them.
    for (const char* event : {"kScoreTotalPoints", "kScoreTotalCoins"}) {
        QXPScoreRecord* record = scoreRecordForKey("World");
        // The copy is saved before the current points become 3, so a rollback brings them to 0
        // while a commit leaves 3.
        record->saveValues();
        record->points.current = 3;
        record->points.total = 50;
        record->coins.total = 50;
        auto* model = observer(uiScreen("Unused"), event, 10.0f);
        // Replaces the "Over" set by the helper, so the event follows the HUD's link to another
        // scene.
        model->nameAttribute()->setValue("Next");
        // On the first pass this leaves "Over" for "HUD". On the second, setScene has already made
        // "HUD" the first entry, and back changes nothing.
        flow()->back();
        ASSERT_EQ(flow()->currentUiKey(), "HUD");
        QXPObjectEventObserver::create(model)->update(0.0f);
        EXPECT_EQ(flow()->sceneKey(), "World2") << event;
        EXPECT_EQ(scoreRecordForKey("World")->points.current, std::string(event) == "kScoreTotalPoints" ? 0 : 3)
            << event;
        // The event moved the flow to "World2", so the next pass needs "World" built again, with a
        // new overlay.
        flow()->setScene("World");
        runCurrent();
        scene = dynamic_cast<FakeScene*>(running());
        overlay = QXPScreenUi::create();
        scene->addOverlay(overlay);
        scene->ui = overlay;
        // Keeps the HUD's game-over observer quiet during the frame, so "HUD" is still current
        // when the next pass begins.
        scene->gameOver = false;
        frame();
    }
}

}  // namespace
}  // namespace qxscreens
