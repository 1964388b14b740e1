// UI screens: navigation through buttons after the close track, the button function handlers,
// the character unlock and the loading screen.
#include "screens_fixture.h"

#include "model/catalog/QXModelAssetCharacter.h"

// Drives UI screens by clicking their buttons and then checks where the navigator, the running
// scene and the stored records end up. The fixture builds one small graph of Menu, Levels, HUD,
// PauseMenu and the scene World; tests add buttons to those models before the screen opens. A
// click goes to the button's handler, which may wait for the close track, and the new screen runs
// only after a further frame. Most tests set the close frames to 0 so that a click acts at once.
// Scene calls land in the scene's log and service calls in platform, both emptied after opening so
// that exact comparisons hold.
USING_NS_CC;
using namespace qxscreens;

namespace {

class ScreenUi : public ScreensTest {
protected:
    // start -Load-> Menu (close frames 15); Menu -Levels-> Levels; Menu -Play-> scene "World"
    // whose "UI" is HUD; HUD -Pause-> PauseMenu.
    void SetUp() override
    {
        ScreensTest::SetUp();
        menu = uiScreen("Menu", 15);
        levels = uiScreen("Levels", 0);
        hud = uiScreen("HUD", 0);
        pauseMenu = uiScreen("PauseMenu", 0);
        menuNode = node("QXNodeUI", menu);
        levelsNode = node("QXNodeUI", levels);
        hudNode = node("QXNodeUI", hud);
        pauseNode = node("QXNodeUI", pauseMenu);
        worldNode = node("QXNodeScene", sceneScreen("World"));
        startGraph(menuNode);
        link(menuNode, "Levels", levelsNode);
        link(menuNode, "Play", worldNode);
        // The link named "UI" is what makes HUD the interface of World: startWorld() names no
        // screen when it creates the overlay.
        link(worldNode, "UI", hudNode);
        link(hudNode, "Pause", pauseNode);
    }

    void openMenu()
    {
        // Opens Menu with whatever buttons and frame counts the models have now, so a test changes
        // them before this call.
        flow()->pushUi("Load", false);
        runCurrent();
        platform.clear();  // the opening's ad calls
    }
    // Yields an empty key when nothing runs or the screen has no model, so a failed switch shows
    // up as a plain mismatch and not as a crash.
    std::string runningKey() const { return running() && running()->model() ? running()->model()->key() : ""; }

    // Starts the scene "World" with its HUD overlay, as the world does.
    FakeScene* startWorld()
    {
        flow()->setScene("World");
        runCurrent();
        auto* scene = dynamic_cast<FakeScene*>(running());
        // create() takes no key and uses the navigator's current UI, so World must be the current
        // scene by now for the overlay to become HUD.
        QXPScreenUi* overlay = QXPScreenUi::create();
        scene->addOverlay(overlay);
        scene->ui = overlay;
        frame();
        // Drops the calls made while the scene started, so that each test compares only what its
        // own clicks caused.
        scene->log.clear();
        return scene;
    }
    FakeButton* overlayButton(FakeScene* scene, QXModel* model)
    {
        // The running screen is the scene here, so the button is looked up in the overlay, which
        // has an object map of its own.
        return dynamic_cast<FakeButton*>(scene->ui->objectForModel(model));
    }

    QXModelScreen* menu = nullptr;
    QXModelScreen* levels = nullptr;
    QXModelScreen* hud = nullptr;
    QXModelScreen* pauseMenu = nullptr;
    QXNode* menuNode = nullptr;
    QXNode* levelsNode = nullptr;
    QXNode* hudNode = nullptr;
    QXNode* pauseNode = nullptr;
    QXNode* worldNode = nullptr;
};

TEST_F(ScreenUi, FlowButtonsBackAndBackToActAfterTheCloseTrack)
{
    QXModelObjectButton* toLevels = button(menu, "kNoAction", "Levels");
    QXModelObjectButton* back = button(levels, "kBackButton");
    QXModelObjectButton* backTo = button(levels, "kBackToButton");
    levels->setFrames(0, 40, 0);
    QXNodeUI::refreshUINodes();  // Back To choices from the graph: Menu leads to Levels
    // Has to follow the refresh: the value must be one of the choices, and Menu is among them only
    // once the graph has been read.
    backTo->backToAttribute()->setValue("Menu");
    ASSERT_EQ(backTo->backToScreen(), "Menu");
    openMenu();
    ASSERT_EQ(runningKey(), "Menu");

    fakeFor(toLevels)->click();
    // 14 steps reach about 0.47 s, so Menu still runs its close track. The 3 steps after that pass
    // 0.5 s and leave room for the scene switch.
    frames(14);  // 15 close frames = 0.5 s
    EXPECT_EQ(runningKey(), "Menu");
    EXPECT_EQ(running()->animationTrack(), 2);
    frames(3);
    EXPECT_EQ(runningKey(), "Levels");
    // The stack lists the screens from the oldest to the current one, which makes its last entry
    // the current UI.
    EXPECT_EQ(flow()->uiStack(), (std::vector<std::string>{"Menu", "Levels"}));

    fakeFor(back)->click();  // no close frames: at once, shown at the next switch point
    frame();
    EXPECT_EQ(runningKey(), "Menu");
    EXPECT_EQ(flow()->currentUiKey(), "Menu");

    // The keypad's back key waits for the close track as the back button does.
    fakeFor(toLevels)->click();
    frames(17);
    ASSERT_EQ(runningKey(), "Levels");
    fakeFor(backTo)->click();
    frame();
    EXPECT_EQ(runningKey(), "Menu");
    // Going back to Menu takes it from the bottom of the stack and puts it on top, so {Menu,
    // Levels} becomes {Levels, Menu}. A second Menu entry would make later back steps visit it
    // twice.
    EXPECT_EQ(flow()->uiStack(), (std::vector<std::string>{"Levels", "Menu"}));  // each screen once
    EXPECT_EQ(flow()->checkpointSectionId(), 0);

    // Back now leads to Levels, the entry below Menu after the reordering. Menu has 15 close
    // frames again, so the change shows only after step 14.
    static_cast<QXPScreenUi*>(running())->keyBackClicked();
    EXPECT_TRUE(logged("[QXPScreenUi] keyBackClicked"));
    frames(14);
    EXPECT_EQ(flow()->currentUiKey(), "Menu");
    frames(3);
    EXPECT_EQ(flow()->currentUiKey(), "Levels");
}

TEST_F(ScreenUi, SceneFlowButtonsRestartUnlessTheyResumeACheckpoint)
{
    menu->setFrames(0, 40, 0);
    struct Case {
        const char* className;
        const char* function;
        bool restarted;
        int checkpointAfter;
    };
    // The plain button restarts the scene and clears the checkpoint. The checkpoint button enters
    // without a restart and uses the checkpoint up. The lock button restarts too but leaves the
    // checkpoint as it was.
    for (Case c : {Case{"QXModelObjectButton", "kNoAction", true, 0},
                   Case{"QXModelObjectButton", "kStartCheckpointButton", false, 0},
                   Case{"QXModelObjectLockButton", "kNoAction", true, 33}}) {
        SCOPED_TRACE(c.className + std::string(" ") + c.function);
        // Removes the button of the previous case, so that Menu holds only the one under test when
        // it is built again.
        menu->children()->removeAllObjects();
        QXModelObjectButton* play = button(menu, c.function, "Play", c.className);
        flow()->setScene("");
        flow()->navigate("", "Menu", false);
        runCurrent();
        // Set after the navigation, so that only the button action can change it. A value other
        // than 0 tells a kept checkpoint from a cleared one.
        flow()->setCheckpointSectionId(33);
        auto* ui = static_cast<QXPScreenUi*>(running());
        // Calls the action directly, without a click or a close track; the frame after it lets the
        // scene switch take place.
        ui->onButtonAction(play);
        frame();
        auto* scene = dynamic_cast<FakeScene*>(running());
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(flow()->sceneKey(), "World");
        // The log may be empty when no restart happened, and back() on an empty vector is
        // undefined, so the size is tested first.
        const bool restarted = !scene->log.empty() && scene->log.back() == "restart(0)";
        EXPECT_EQ(restarted, c.restarted);
        EXPECT_EQ(flow()->checkpointSectionId(), c.checkpointAfter);
    }
}

TEST_F(ScreenUi, OverlayHandlersReachTheRunningScene)
{
    hud->setFrames(0, 40, 6);
    QXModelObjectButton* pause = button(hud, "kPauseButton");
    QXModelObjectButton* restart = button(hud, "kRestartButton");
    QXModelObjectButton* checkpoint = button(hud, "kRestartCheckpointButton");
    QXModelObjectButton* back = button(hud, "kBackButton");
    QXModelObjectButton* toPause = button(hud, "kNoAction", "Pause");
    FakeScene* scene = startWorld();

    overlayButton(scene, pause)->click();
    // 6 close frames last 0.2 s: 5 steps stay below that and 8 go beyond it. The later clicks run
    // all 8 at once.
    frames(5);
    EXPECT_TRUE(scene->log.empty());  // waits for the close track
    frames(3);
    EXPECT_EQ(scene->log, std::vector<std::string>{"pause(button)"});

    scene->log.clear();
    overlayButton(scene, restart)->click();
    frames(8);
    // The restart button passes 1, while a flow button entering a scene passes 0, as the test
    // above expects.
    EXPECT_EQ(scene->log, std::vector<std::string>{"restart(1)"});

    scene->log.clear();
    // This switch belongs to no screen. Its state disappears all the same, so restarting from a
    // checkpoint clears the states of all switches and not just those of the HUD.
    QXModel* switchModel = controller()->createModel("QXModelObjectButtonSwitch");
    QXPSwitchStates::set(switchModel, true);
    overlayButton(scene, checkpoint)->click();
    frames(8);
    // The order counts: animations are reset first, then the game over is reported with 0, and
    // going back comes last.
    EXPECT_EQ(scene->log, (std::vector<std::string>{"resetAnimations", "gameOver(0)", "goBack"}));
    EXPECT_EQ(QXPSwitchStates::size(), 0u);

    scene->log.clear();
    overlayButton(scene, back)->click();
    frames(8);
    EXPECT_EQ(scene->log, std::vector<std::string>{"goBack"});

    // A flow button to a UI node opens it over the running scene.
    scene->log.clear();
    static_cast<QXPScreenUi*>(scene->ui)->navigateTo("Pause", 0, true, 0, false);
    // The scene is paused before its UI is refreshed, and it stays the running scene: only the
    // current UI key changes to PauseMenu.
    EXPECT_EQ(scene->log, (std::vector<std::string>{"setPaused(1)", "refreshUi"}));
    EXPECT_EQ(flow()->currentUiKey(), "PauseMenu");
    (void)toPause;
}

TEST_F(ScreenUi, OnlyPauseButtonsWithoutASceneDoNothing)
{
    menu->setFrames(0, 40, 0);
    QXModelObjectButton* pause = button(menu, "kPauseButton");
    QXModelObjectButton* restart = button(menu, "kRestartButton");
    openMenu();
    // Both handlers look for a running scene and find a UI screen instead. They must leave it as
    // it is rather than fail on a missing scene.
    fakeFor(pause)->click();
    fakeFor(restart)->click();
    frame();
    EXPECT_EQ(runningKey(), "Menu");
}

TEST_F(ScreenUi, ControlButtonsFindTheInputControllerWhenPressed)
{
    menu->setFrames(0, 40, 0);
    QXModelObjectButton* action = button(menu, "kInputControllerActionButton");
    QXModelObjectButton* jump = button(menu, "kCharacterJumpButton");
    QXModelObjectButton* down = button(menu, "kCharacterMoveDownButton");
    openMenu();
    // The button is registered with its model id when the screen is built, before any press.
    EXPECT_TRUE(logged("---------- register button with ID: " + std::to_string(action->id())));
    // selected() is the press and unselected() the release. This button sends 11 for the first and
    // 12 for the second and hands itself over, while jump and down send one number, 5 and 2.
    fakeFor(action)->selected();
    fakeFor(action)->unselected();
    fakeFor(jump)->selected();
    // The controller is looked up at the press: a controller set later is the one reached.
    std::vector<std::string> later;
    // Replaced between the press and the release of jump. The release therefore lands in `later`,
    // and the platform list has "press 5" with no release after it.
    services().actionReleased = [&later](int n, CCObject*) { later.push_back(std::to_string(n)); };
    fakeFor(jump)->unselected();
    fakeFor(down)->selected();
    EXPECT_EQ(platform, (std::vector<std::string>{"press 11 with button", "release 12 with button", "press 5",
                                                  "press 2"}));
    EXPECT_EQ(later, std::vector<std::string>{"5"});
}

TEST_F(ScreenUi, WindowModeResetShareAndExit)
{
    menu->setFrames(0, 40, 0);
    QXModelObjectButton* full = button(menu, "kFullscreen");
    QXModelObjectButton* windowed = button(menu, "kWindowed");
    QXModelObjectButton* reset = button(menu, "kResetButton");
    QXModelObjectButton* share = button(menu, "kShareButton");
    QXModelObjectButton* exit = button(menu, "kExitButton");
    QXPSettingsController::sharedInstance()->load();
    // Set before the screen opens, because the opening decides which of the two buttons is shown:
    // the one for the mode that is not active.
    QXPSettingsController::sharedInstance()->setFullscreen(true);
    openMenu();
    EXPECT_FALSE(fakeFor(full)->isVisible());
    EXPECT_TRUE(fakeFor(windowed)->isVisible());
    fakeFor(windowed)->click();
    EXPECT_TRUE(fakeFor(full)->isVisible());
    EXPECT_FALSE(fakeFor(windowed)->isVisible());
    EXPECT_FALSE(QXPSettingsController::sharedInstance()->isFullscreen());
    fakeFor(full)->click();
    EXPECT_TRUE(QXPSettingsController::sharedInstance()->isFullscreen());

    // Gives each kind of progress a value other than its default, so that the reset can be seen to
    // clear scores, checkpoints and locks.
    scoreRecordForKey("World")->points.best = 80;
    checkpointRecordForKey("World")->sectionId = 4;
    QXLockMap::shared().setLocked("Gate", false);
    std::string asked;
    bool answer = false;
    // The reply is given inside the call, so the outcome can be checked right after the click.
    // `answer` is captured by reference, which lets the same callback refuse first and agree
    // later.
    services().showConfirmation = [&](const std::string&, std::function<void(bool)> reply) {
        asked = "asked";
        reply(answer);
    };
    fakeFor(reset)->click();  // refused: nothing changes
    EXPECT_EQ(asked, "asked");
    EXPECT_EQ(scoreRecordForKey("World")->points.best, 80);
    answer = true;
    // Empties the log so that the "save complete" found below must come from the confirmed reset.
    log.clear();
    fakeFor(reset)->click();
    EXPECT_EQ(scoreRecordForKey("World")->points.best, 0);
    EXPECT_EQ(checkpointRecordForKey("World")->sectionId, 0);
    EXPECT_TRUE(QXLockMap::shared().empty());
    EXPECT_TRUE(logged("save complete"));

    fakeFor(share)->click();
    EXPECT_TRUE(logged("Share Button Action"));
    fakeFor(exit)->click();
    // The exact list also shows that reset and share make no platform call of their own.
    EXPECT_EQ(platform, (std::vector<std::string>{"windowed", "fullscreen", "exit"}));
}

TEST_F(ScreenUi, CharacterUnlockSpendsCoinsOnlyOnCharactersSoldForCoins)
{
    menu->setFrames(0, 40, 0);
    auto character = [](const char* method, const char* price) {
        QXModel* made = controller()->createModel("QXModelAssetCharacter");
        made->attributeNamed("Purchase Method")->initWithDictionary(dictWith("selectedStringValue", method));
        made->attributeNamed("Price")->initWithDictionary(dictWith("value", price));
        return made;
    };
    // Characters are numbered from 0 in the order of creation: free is 0, the one for 150 coins is
    // 1, the one for 100 is 2 and the in-app purchase is 3.
    character("kFree", "0");
    character("kInGameCurrency", "150");
    character("kInGameCurrency", "100");
    character("kInAppPurchase", "0");  // its hidden price must not make it free
    QXModelObjectButton* unlock = button(menu, "kUnlockCharacter");
    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    store->load();
    // A reference into the stored record, so the checks after the click read the changed balance
    // without fetching it again.
    QXPScoreValue<int>& coins = scoreRecordForKey("")->coins;
    coins.total = 100;
    coins.current = 100;
    openMenu();
    // Shown because 100 coins can buy character 2. Character 1 costs too much, and character 3
    // does not count although its price reads 0.
    EXPECT_TRUE(fakeFor(unlock)->isVisible());
    fakeFor(unlock)->click();
    EXPECT_TRUE(store->isCharacterUnlocked(2));
    EXPECT_FALSE(store->isCharacterUnlocked(3));
    EXPECT_EQ(store->selectedCharacter(), 2);
    // The price is taken from both the total and the current coins. With 0 left nothing can be
    // bought, so the button hides itself.
    EXPECT_EQ(coins.total, 0);
    EXPECT_EQ(coins.current, 0);
    EXPECT_FALSE(fakeFor(unlock)->isVisible());

    // The fake's click() works on a hidden button as well, which lets the test reach the refusal.
    // At 0 coins a price of 0 would be affordable, so this also guards character 3.
    fakeFor(unlock)->click();  // nothing affordable left
    EXPECT_EQ(platform.back(), "message: Sorry!  You don't have enough currency to unlock this character.");
    EXPECT_FALSE(store->isCharacterUnlocked(3));
}

TEST_F(ScreenUi, TheLoadingScreenCallsTheLoaderFromItsTenthDraw)
{
    int calls = 0;
    // The step is a static of the class, set before the first frame so that no draw can be missed.
    QXPScreenUi::setLoadingStep([&calls]() { ++calls; });
    runCurrent();  // the fresh navigator's loading screen; one frame drawn
    auto* loading = dynamic_cast<QXPScreenUi*>(running());
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(loading->isLoading());
    // One frame was drawn by runCurrent(), so 8 more make 9 and the loader is still idle. The
    // tenth draw calls it for the first time, and each later draw calls it once more.
    frames(8);
    EXPECT_EQ(loading->drawnFrames(), 9);
    EXPECT_EQ(calls, 0);
    frame();
    EXPECT_EQ(calls, 1);
    frames(3);
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(logged("scale X: 1.000000 Y: 1.000000"));
}

TEST_F(ScreenUi, TheSplashImageCoversTheWindow)
{
    // 568 x 320 image; a 4:3 window cuts its sides, a 21:9 one its top and bottom.
    for (CCSize frameSize : {CCSize(1024, 768), CCSize(1680, 720), CCSize(1136, 640)}) {
        SCOPED_TRACE(frameSize.width);
        // With no border, the view scales by the larger of the two ratios: 1024 x 768 gives
        // max(0.90, 1.2) = 1.2, so the splash at scale 2 covers about 1363 x 768 pixels.
        view->setFrameSize(frameSize.width, frameSize.height);
        view->setDesignResolutionSize(1136, 640, kResolutionNoBorder);
        director()->setOpenGLView(view);
        // The loading screen sizes its splash when it is built, so the navigator is thrown away
        // and made anew for each window, after the director has taken over the view.
        QXPScreenFlow::purgeSharedScreenFlow();
        CCScene* scene = flow()->currentNode();
        auto* loading = dynamic_cast<QXPScreenUi*>(scene->getChildByTag(0));
        ASSERT_NE(loading, nullptr);
        CCNode* splash = loading->splashImage();
        ASSERT_NE(splash, nullptr);
        const float shownWidth = 568.0f * splash->getScale() * view->getScaleX();
        // The horizontal scale serves for the height too, since this resolution policy scales both
        // axes alike.
        const float shownHeight = 320.0f * splash->getScale() * view->getScaleX();
        EXPECT_GE(shownWidth + 0.5f, frameSize.width);
        EXPECT_GE(shownHeight + 0.5f, frameSize.height);
        // One side must fit the window exactly. Without this check, a splash far too large would
        // also pass as covering it.
        EXPECT_TRUE(std::fabs(shownWidth - frameSize.width) < 0.5f || std::fabs(shownHeight - frameSize.height) < 0.5f);
        const CCSize win = director()->getWinSize();
        const CCPoint offset = director()->contentOffset();
        // The content is shifted by the director's offset, so the splash's own x is half the
        // window width minus that offset; only then does it appear centred.
        EXPECT_FLOAT_EQ(splash->getPositionX(), win.width / 2 - offset.x);
    }
}

}  // namespace

namespace {

// Through the real platform services the confirmation is answered yes inside the request.
TEST_F(ScreenUi, TheResetIsConfirmedByThePlatformServices)
{
    menu->setFrames(0, 40, 0);
    QXModelObjectButton* reset = button(menu, "kResetButton");
    QXPSettingsController::sharedInstance()->load();
    openMenu();
    // Swapped in after the screen has opened, which is enough because the reset handler fetches
    // the services when it is clicked. No frame is run before the check, so the reply has to
    // arrive within the click.
    services() = QXPScreenServices::wired();
    scoreRecordForKey("World")->points.best = 80;
    fakeFor(reset)->click();
    EXPECT_EQ(scoreRecordForKey("World")->points.best, 0);
}

}  // namespace
