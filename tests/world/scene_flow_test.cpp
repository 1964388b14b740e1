// The gameplay scene among the other screens: which node its links are followed from, what it
// does to the music when it goes, and its resume.
#include "SceneFlowFixture.h"

USING_NS_CC;
using namespace qxflow;

namespace {

// GoogleTest builds a new fixture object for each test, so spare starts as null every time and no
// button model carries over from one test to the next.
class SceneFlow : public SceneFlowTest {
protected:
    // A screen of its own for button models that only a test presses.
    QXModelObjectButton* spareButton(const std::string& name)
    {
        // The screen is made on the first call; later calls in the same test add their buttons to
        // it.
        if (!spare)
            spare = uiScreen("Spare");
        return button(spare, "kScreenFlowButton", name);
    }
    QXModelScreen* spare = nullptr;
};

TEST_F(SceneFlow, TheSceneLeavingStopsItsMusicOnlyWhenTheNextScreenHasNone)
{
    QXModelSound* theme = sound();
    QXModelSound* menuTheme = sound();
    QXModelSound* otherTheme = sound();
    world->setMusic(theme);
    QXModelScreenScene* other = sceneScreen("Other");
    // One link serves both scene rows of the table, because a row changes the music of the target
    // and not the target itself.
    link(hudNode, "Next", node("QXNodeScene", other));

    const struct {
        const char* what;
        bool toScene;
        QXModelSound* nextMusic;
    } cases[] = {
        {"to a menu with music of its own", false, menuTheme},
        {"to a menu with the same music", false, theme},
        {"to a menu without music", false, nullptr},
        {"to a scene with music of its own", true, otherTheme},
        {"to a scene with the same music", true, theme},
    };
    for (const auto& c : cases) {
        // Both possible targets get the row's music, so nothing is left over from the row before,
        // whichever of them is opened.
        menu->setMusic(c.nextMusic);
        other->setMusic(c.nextMusic);
        ASSERT_NE(openWorld(), nullptr) << c.what;
        ASSERT_EQ(musicHeard(), fileOf(theme)) << c.what;
        // The log keeps growing from row to row, so the count is taken once World is open and only
        // the difference after leaving it is compared.
        const int gone = countLogged("QXPScreenScene - deallocated");
        if (c.toScene) {
            ASSERT_TRUE(flow()->switchTo("Next", true, false));
            runCurrent();
        } else {
            openMenu();
        }
        frame();
        // This comes before the music check because a scene that is still alive could stop the
        // sound later, in its teardown. In the rows with the same music, a teardown that stopped
        // it without regard to the next screen would leave silence where theme is expected.
        ASSERT_EQ(countLogged("QXPScreenScene - deallocated"), gone + 1) << c.what << ": the world went";
        EXPECT_EQ(musicHeard(), c.nextMusic ? fileOf(c.nextMusic) : "") << c.what;
    }

    // At the end of the program the navigator still holds the scene: its music stops.
    ASSERT_NE(openWorld(), nullptr);
    ASSERT_EQ(musicHeard(), fileOf(theme));
    // In cocos2d-x end() only sets a flag, and the director purges itself in its next main loop,
    // so a frame has to follow before the music is checked.
    director()->end();
    frame();
    EXPECT_EQ(musicHeard(), "");
}

TEST_F(SceneFlow, LinksAreFollowedFromTheNodeEachCallerNames)
{
    // Every name is linked from both nodes, to different screens.
    auto both = [this](const std::string& name, QXNode* fromScene, QXNode* fromUi) {
        // The two targets have different keys, so the key of whatever opens tells which node the
        // link was followed from.
        link(worldNode, name, fromScene);
        link(hudNode, name, fromUi);
    };
    both("Pause", node("QXNodeUI", uiScreen("ScenePause")), node("QXNodeUI", uiScreen("HudPause")));
    both("Shop", node("QXNodeUI", uiScreen("SceneShop")), node("QXNodeUI", uiScreen("HudShop")));
    both("Next", node("QXNodeScene", sceneScreen("SceneNext")), node("QXNodeScene", sceneScreen("HudNext")));
    QXModelObjectButton* shop = spareButton("Shop");
    QXModelObjectButton* next = spareButton("Next");
    QXModelObjectButton* nowhere = spareButton("Nowhere");

    // In these rows the last argument of jumpToScreen picks the node only when the target is a
    // scene: "Next" gives HudNext with true and SceneNext with false, while "Shop" opens HudShop
    // with either value.
    const struct {
        const char* what;
        // The button rows capture a model pointer, which a plain function pointer could not hold.
        std::function<void(QXPScreenScene*)> act;
        const char* sceneKey;  // of the scene running afterwards
        const char* uiKey;     // of its overlay
        bool paused;
    } cases[] = {
        // The pause button sits on the overlay, whose node holds the link.
        {"pause", [](QXPScreenScene* s) { s->pauseGame(nullptr); }, "World", "HudPause", true},
        {"jump to a UI, pausing", [](QXPScreenScene* s) { s->jumpToScreen("Shop", true, false, true); }, "World",
         "HudShop", true},
        {"jump to a UI, switch flag off", [](QXPScreenScene* s) { s->jumpToScreen("Shop", false, false, false); },
         "World", "HudShop", false},
        {"jump to a scene from the UI node", [](QXPScreenScene* s) { s->jumpToScreen("Next", false, false, true); },
         "HudNext", "HUD", false},
        {"jump to a scene from the scene node",
         [](QXPScreenScene* s) { s->jumpToScreen("Next", false, false, false); }, "SceneNext", "HUD", false},
        // A button of the scene itself pushes from the scene node and the game runs on.
        {"button to a UI", [shop](QXPScreenScene* s) { s->onButtonAction(shop); }, "World", "SceneShop", false},
        {"button to a scene", [next](QXPScreenScene* s) { s->onButtonAction(next); }, "SceneNext", "HUD", false},
        {"button to nowhere", [nowhere](QXPScreenScene* s) { s->onButtonAction(nowhere); }, "World", "HUD", false},
    };
    for (const auto& c : cases) {
        // World is opened again for each row, so a pause or an overlay from the row before cannot
        // decide the result.
        QXPScreenScene* scene = openWorld();
        ASSERT_NE(scene, nullptr) << c.what;
        const int gone = countLogged("QXPScreenScene - deallocated");
        c.act(scene);
        frame();
        // The running scene is fetched anew, since the pointer from before the action may belong
        // to a scene that has been deleted by now.
        QXPScreenScene* now = runningScene();
        ASSERT_NE(now, nullptr) << c.what;
        EXPECT_EQ(now->model()->key(), c.sceneKey) << c.what;
        EXPECT_EQ(flow()->sceneKey(), c.sceneKey) << c.what;
        // Both sides would be char pointers without the std::string, and == would then compare
        // addresses and not text.
        const bool stayed = std::string(c.sceneKey) == "World";
        EXPECT_EQ(countLogged("QXPScreenScene - deallocated"), gone + (stayed ? 0 : 1)) << c.what;
        if (stayed) {
            ASSERT_NE(now->overlayUi(), nullptr) << c.what;
            EXPECT_EQ(now->overlayUi()->model()->key(), c.uiKey) << c.what;
            EXPECT_EQ(now->isPaused(), c.paused) << c.what;
        }
    }
}

TEST_F(SceneFlow, ResumeActsOnTheSceneItself)
{
    QXModelSound* theme = sound();
    QXModelSound* pauseTheme = sound();
    world->setMusic(theme);
    QXModelScreen* pauseMenu = uiScreen("PauseMenu");
    pauseMenu->setMusic(pauseTheme);
    link(hudNode, "Pause", node("QXNodeUI", pauseMenu));

    QXPScreenScene* scene = openWorld();
    ASSERT_NE(scene, nullptr);
    // Pausing opens PauseMenu as the overlay, and with it come pauseTheme and the hiding of the
    // scene's own UI. Those are the effects that resume() has to undo.
    scene->pauseGame(nullptr);
    ASSERT_TRUE(scene->isPaused());
    EXPECT_FALSE(scene->uiRoot()->isVisible()) << "the overlay hid the scene's own UI";
    EXPECT_EQ(musicHeard(), fileOf(pauseTheme));

    scene->resume();
    EXPECT_FALSE(scene->isPaused());
    EXPECT_TRUE(scene->uiRoot()->isVisible());
    EXPECT_EQ(musicHeard(), fileOf(theme)) << "the scene's music, not the overlay's";
    EXPECT_EQ(scene->overlayUi()->model()->key(), "PauseMenu") << "the overlay is left as it is";
    // PauseMenu is still the overlay here, so a few frames run to show that its presence does not
    // pause the scene again.
    frames(3);
    EXPECT_FALSE(scene->isPaused());
}

TEST_F(SceneFlow, AJumpThatRestartsFirstStartsTheOpenedSceneAfresh)
{
    link(hudNode, "Next", node("QXNodeScene", sceneScreen("Level2")));
    for (const bool restartFirst : {false, true}) {
        QXPScreenScene* scene = openWorld();
        ASSERT_NE(scene, nullptr);
        // The record is written in both passes, before the jump. 12 stands apart from the -1 of a
        // forgotten checkpoint, so the two outcomes cannot be confused.
        checkpointRecordForKey("Level2")->sectionId = 12;
        scene->jumpToScreen("Next", false, restartFirst, true);
        frame();
        ASSERT_NE(runningScene(), nullptr);
        ASSERT_EQ(runningScene()->model()->key(), "Level2");
        // A new game there forgets its checkpoint; a plain jump resumes at it.
        EXPECT_EQ(checkpointRecordForKey("Level2")->sectionId, restartFirst ? -1 : 12) << restartFirst;
    }
}

}  // namespace
