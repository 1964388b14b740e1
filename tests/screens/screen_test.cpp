// The screen base: UI objects by class, the animation tracks, navigation after the close track,
// ads, the highlight and coin powerups.
#include "screens_fixture.h"

#include "model/attributes/QXPAttributeFloat.h"
#include "model/catalog/QXModelAssetPowerup.h"
#include "model/catalog/QXModelObjectButtonKinds.h"
#include "model/catalog/QXModelObjectUnlocker.h"
#include "model/resources/QXModelSound.h"

// Runs screens built from models in memory and compares their nodes, timers and counters with what
// the models ask for. Tests that look at built objects finish the Menu model first and then call
// show(), because a screen turns its model's children into nodes as it is built. From there time
// moves in two ways: frames() runs the whole loop in steps of 1/30 s, while a test that needs
// exact times unschedules the screen and calls update() itself. Services, log and platform calls
// are recorded by the fixture, so effects outside the node tree can be checked too.
USING_NS_CC;
using namespace qxscreens;

namespace {

class Screen : public ScreensTest {
protected:
    // A UI screen of key "Menu" as the current entry; built and running after `show`.
    void SetUp() override
    {
        ScreensTest::SetUp();
        menu = uiScreen("Menu");
        menuNode = node("QXNodeUI", menu);
        startGraph(menuNode);
    }
    QXPScreen* show()
    {
        // Follows the "Load" link from the start node to Menu. The push only picks the next
        // screen; runCurrent() makes it the running one, so running() must be read after both.
        flow()->pushUi("Load", false);
        runCurrent();
        return running();
    }
    QXModel* child(const char* className, int zDepth = 0)
    {
        // The cast lets one helper serve models that are not QXModelObject: those are added to
        // Menu as well, just without a z depth.
        QXModel* model = controller()->createModel(className);
        if (auto* object = dynamic_cast<QXModelObject*>(model))
            object->setZDepth(zDepth);
        menu->addChild(model);
        return model;
    }
    static FakeObject* fake(QXPScreen* screen, QXModel* model)
    {
        // Gives null both when the model has no node and when its node is not a FakeObject, so
        // callers check the result before they read its calls.
        return dynamic_cast<FakeObject*>(screen->objectForModel(model));
    }

    QXModelScreen* menu = nullptr;
    QXNode* menuNode = nullptr;
};

TEST_F(Screen, UiObjectsAreBuiltByClassUnderTheUiRoot)
{
    QXModelObjectButton* play = button(menu, "kNoAction", "Play", "QXModelObjectButton", 4);
    QXModel* image = child("QXModelObjectImage", 7);
    QXModel* label = child("QXModelObjectLabel", -2);
    QXModel* unknown = child("QXModelObjectEventObserver");  // no creator registered
    auto* unlocker = static_cast<QXModelObjectUnlocker*>(child("QXModelObjectUnlocker"));
    // The attributes are filled through dictionaries, and the ASSERT below confirms that the
    // choice was accepted; otherwise the later check of the lock map would fail for a misleading
    // reason.
    unlocker->attribute(QXModelObjectUnlocker::kUnlockType)->initWithDictionary(dictWith("selectedStringValue", "kButtonUnlock"));
    unlocker->attribute(QXModelObjectUnlocker::kObject)->initWithDictionary(dictWith("selectedStringValue", "Gate"));
    ASSERT_EQ(unlocker->unlockType(), "kButtonUnlock");

    QXPScreen* screen = show();
    ASSERT_NE(screen, nullptr);
    CCNode* root = screen->uiRoot();
    EXPECT_EQ(root->getParent(), screen);
    EXPECT_EQ(root->getZOrder(), 2000);
    // Five models give three children: the image, the label and the menu that wraps the button.
    // The observer and the unlocker add no node.
    EXPECT_EQ(root->getChildrenCount(), 3u);

    auto* item = dynamic_cast<FakeButton*>(screen->objectForModel(play));
    ASSERT_NE(item, nullptr);
    // A cocos2d menu item takes touches only through a CCMenu parent, so the button gets a menu of
    // its own. The model's z depth 4 must sit on that menu, since it is the menu that is sorted
    // among the root's children.
    CCNode* container = item->getParent();
    EXPECT_NE(dynamic_cast<CCMenu*>(container), nullptr);
    EXPECT_EQ(container->getParent(), root);
    EXPECT_EQ(container->getTag(), 100);
    EXPECT_EQ(container->getZOrder(), 4);
    EXPECT_EQ(container->getChildrenCount(), 1u);
    // CCMenu centres itself by default. With anchor and position at zero, the button's coordinates
    // mean the same as those of objects placed straight under the root.
    EXPECT_TRUE(container->getAnchorPoint().equals(CCPointZero));
    EXPECT_TRUE(container->getPosition().equals(CCPointZero));

    ASSERT_NE(fake(screen, image), nullptr);
    EXPECT_EQ(fake(screen, image)->getParent(), root);
    EXPECT_EQ(fake(screen, image)->getZOrder(), 7);
    ASSERT_NE(fake(screen, label), nullptr);
    EXPECT_EQ(fake(screen, label)->getZOrder(), -2);
    EXPECT_GE(fake(screen, label)->calls.zeroUpdates, 1);  // a label shows its text at once
    EXPECT_EQ(screen->objectForModel(unknown), nullptr);
    EXPECT_EQ(screen->objectForModel(unlocker), nullptr);
    // The map holds the button item itself and not its menu, so its size equals the root's child
    // count only because each menu here has one item.
    EXPECT_EQ(screen->objects().size(), 3u);
    // The unlocker acted while the screen was built.
    const bool* gate = QXLockMap::shared().find("Gate");
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(*gate);

    // The object map is ordered by model id.
    std::vector<unsigned int> order;
    for (const auto& entry : screen->objects())
        order.push_back(entry.first);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));

    // Removal has to drop the map entry and the node together; an entry left behind would point to
    // a node that is no longer in the tree.
    screen->removeObjectForModel(image);
    EXPECT_EQ(screen->objectForModel(image), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 2u);
}

TEST_F(Screen, ModelListedTwiceKeepsBothObjectsAndMapsTheSecond)
{
    QXModel* image = child("QXModelObjectImage");
    // The same model pointer is added again, so both entries share one id. The map can keep one
    // node per id, and the later one replaces the earlier, which stays on screen.
    menu->addChild(image);
    QXPScreen* screen = show();
    EXPECT_EQ(screen->uiRoot()->getChildrenCount(), 2u);
    EXPECT_EQ(screen->objectForModel(image), screen->uiRoot()->getChildren()->objectAtIndex(1));
}

TEST_F(Screen, TracksFollowTheModelsFrameCounts)
{
    // The three counts are the open, idle and close frames, played as tracks 0, 1 and 2 at 30
    // frames per second: 3 open frames last 0.1 s and 6 idle frames 0.2 s.
    menu->setFrames(3, 6, 0);
    QXModel* image = child("QXModelObjectImage");
    QXModelObjectButton* play = button(menu, "kNoAction");
    QXPScreen* screen = show();
    FakeObject* picture = fake(screen, image);
    FakeButton* item = fakeFor(play);
    ASSERT_TRUE(picture && item);
    EXPECT_EQ(screen->animationTrack(), 0);
    EXPECT_EQ(picture->calls.tracks, std::vector<int>{0});

    // Without this the scheduler would add its own time to the updates below, and the switch at
    // exactly 0.1 s could not be pinned down.
    screen->unscheduleUpdate();  // drive the frames by hand
    screen->update(0.05f);
    EXPECT_EQ(screen->animationTrack(), 0);
    screen->update(0.05f);  // 3 frames = 0.1 s
    EXPECT_EQ(screen->animationTrack(), 1);
    EXPECT_EQ(picture->calls.tracks, (std::vector<int>{0, 1}));
    EXPECT_EQ(item->calls.tracks, (std::vector<int>{0, 1}));
    // The clock starts again at zero on a track change, so the idle time below is counted from the
    // switch and not from the opening.
    EXPECT_EQ(screen->animationTime(), 0.0f);
    const int timers = picture->calls.resetTimers;

    // The idle track does not restart unless it loops.
    screen->update(0.25f);
    EXPECT_EQ(picture->calls.tracks.size(), 2u);
    // The flag is read on each update, so it takes effect on a screen that is already running. The
    // clock stands at 0.25 s, past the end at 0.2 s, and an update of zero length is enough to
    // restart track 1.
    menu->setLoopIdleAnimation(true);
    screen->update(0.0f);  // 0.25 s past 6 / 30 s
    EXPECT_EQ(picture->calls.tracks, (std::vector<int>{0, 1, 1}));
    EXPECT_GT(picture->calls.resetTimers, timers);
    EXPECT_GT(item->calls.resetTimers, 0);

    // Objects are driven by their screen.
    const float before = picture->calls.updated;
    screen->update(0.02f);
    EXPECT_NEAR(picture->calls.updated - before, 0.02f, 1e-5f);
}

TEST_F(Screen, NoOpenFramesSwitchToIdleOnTheFirstFrame)
{
    menu->setFrames(0, 0, 0);
    // Looping with an idle track of zero length is the edge case: one update must still return,
    // with the screen on track 1.
    menu->setLoopIdleAnimation(true);
    QXPScreen* screen = show();
    screen->unscheduleUpdate();
    screen->update(1.0f / 60.0f);
    EXPECT_EQ(screen->animationTrack(), 1);
}

TEST_F(Screen, CloseTrackDelaysTheActionByCloseFramesOverThirty)
{
    struct Case {
        int closeFrames;
        int framesBefore;  // frames of 1/30 s that pass without the action
    };
    // 15 close frames last 0.5 s, and 14 steps of 1/30 s reach about 0.47 s, still too early. With
    // 0 close frames there is nothing to wait for and no step is run.
    for (Case c : {Case{0, 0}, Case{15, 14}}) {
        SCOPED_TRACE(c.closeFrames);
        menu->setFrames(0, 40, c.closeFrames);
        QXPScreen* screen = show();
        int runs = 0;
        // The lambda holds a reference to a local of this loop pass, so the action has to run
        // before the pass ends. Both cases check that it did.
        screen->runAfterClose([&runs]() { ++runs; });
        if (c.closeFrames == 0) {
            EXPECT_EQ(runs, 1);  // at once
            EXPECT_NE(screen->animationTrack(), 2);
            continue;
        }
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(screen->animationTrack(), 2);
        frames(c.framesBefore);
        EXPECT_EQ(runs, 0);
        // Two steps make 16 in all, one beyond the 15 needed, so rounding in the summed float time
        // cannot decide the result.
        frames(2);
        EXPECT_EQ(runs, 1);
        frames(30);
        EXPECT_EQ(runs, 1);  // one shot
        EXPECT_EQ(screen->animationTrack(), 2);  // close never ends by itself
    }
}

TEST_F(Screen, AnActionMayCloseAgainOrRemoveItsOwnScreen)
{
    menu->setFrames(0, 40, 3);
    QXPScreen* screen = show();
    std::vector<std::string> runs;
    screen->runAfterClose([&]() {
        runs.push_back("first");
        // Arms the next action from inside the running one. The screen must therefore let go of
        // the old action before it calls it; clearing it afterwards would wipe out the new one.
        screen->runAfterClose([&]() { runs.push_back("second"); });
    });
    // Three close frames take 0.1 s, so five steps are enough for one action but not for two: the
    // second needs a full close track of its own, counted from the moment it was armed.
    frames(5);
    ASSERT_EQ(runs, std::vector<std::string>{"first"});
    EXPECT_TRUE(screen->hasPendingClose());  // the re-armed action survived
    frames(5);
    EXPECT_EQ(runs, (std::vector<std::string>{"first", "second"}));

    // An overlay whose action removes it: the screen stays alive for the call.
    QXPScreenUi* overlay = QXPScreenUi::create();
    // Adding an overlay hides the UI root of the screen below it, and closing the overlay has to
    // bring it back, as the last line of the test checks.
    screen->addOverlay(overlay);
    EXPECT_FALSE(screen->uiRoot()->isVisible());
    bool ran = false;
    overlay->runAfterClose([&]() {
        overlay->close();
        ran = overlay->model() != nullptr;  // still readable after its removal
    });
    frames(5);
    EXPECT_TRUE(ran);
    EXPECT_EQ(screen->getChildrenCount(), 1u);  // only the UI root
    EXPECT_TRUE(screen->uiRoot()->isVisible());
}

TEST_F(Screen, PlainButtonsActAfterTheCloseTrack)
{
    menu->setFrames(0, 40, 6);
    QXModelObjectButton* play = button(menu, "kNoAction", "Play");
    QXModelObjectButton* restore = button(menu, "kRestorePurchasesButton");
    show();
    FakeButton* item = fakeFor(play);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(fakeFor(restore), nullptr);
    item->click();
    // The click starts the close track at once, but the button's action stays pending until the 6
    // close frames, 0.2 s, have passed. The 8 steps below cover that.
    EXPECT_EQ(running()->animationTrack(), 2);
    EXPECT_TRUE(running()->hasPendingClose());
    fakeFor(restore)->click();  // bound to its own handler, acts at once and closes nothing
    frames(8);
    EXPECT_FALSE(running()->hasPendingClose());
}

TEST_F(Screen, HighlightChangesOnlyTheLookAndSkipsWhatCannotBePressed)
{
    // Origin at (500, 100); above it buttons at across offsets 50 and 150, a hidden and a
    // disabled one nearer still.
    QXModelObjectButton* origin = button(menu, "kNoAction", "", "QXModelObjectButton", 1);
    // Created with z depth 9 against 1 for the origin and 0 for the others, which makes it the
    // default button whatever the order of creation.
    QXModelObjectButton* near = button(menu, "kNoAction", "", "QXModelObjectButton", 9);
    QXModelObjectButton* wide = button(menu, "kNoAction");
    QXModelObjectButton* hidden = button(menu, "kNoAction");
    QXModelObjectButton* disabled = button(menu, "kNoAction");
    show();
    fakeFor(origin)->setPosition(500, 100);
    fakeFor(near)->setPosition(550, 300);
    fakeFor(wide)->setPosition(700, 200);
    fakeFor(hidden)->setPosition(500, 150);
    // Hides the parent and not the item, so the item's own visible flag stays true. The search has
    // to look at the menu as well to skip this button.
    fakeFor(hidden)->getParent()->setVisible(false);  // its menu
    fakeFor(disabled)->setPosition(500, 160);
    fakeFor(disabled)->setEnabled(false);
    int activated = 0;
    // A local struct cannot use the test's local variables directly, so it reaches the count
    // through a pointer.
    struct Counter : CCObject {
        int* count;
        void hit(CCObject*) { ++*count; }
    } counter;
    counter.count = &activated;
    fakeFor(near)->setTarget(&counter, menu_selector(Counter::hit));

    QXPScreen* screen = running();
    screen->hilightDefaultButton();  // the highest z depth
    EXPECT_EQ(screen->highlightedItem(), fakeFor(near));
    // The highlight is carried by the item's selected look, so the test moves it by hand: off
    // here, and onto the origin below. The qualified calls go straight to the base class and pass
    // by any override in FakeButton, which keeps the press and release counts at zero.
    fakeFor(near)->CCMenuItemSprite::unselected();

    fakeFor(origin)->CCMenuItemSprite::selected();
    // In these calls 12 moves up and 13 moves down. The hidden and the disabled button are the
    // closest ones above the origin, yet the highlight passes over both.
    screen->moveHighlight(12);
    EXPECT_EQ(screen->highlightedItem(), fakeFor(near));
    screen->moveHighlight(13);
    EXPECT_EQ(screen->highlightedItem(), fakeFor(origin));
    screen->moveHighlight(13);  // nothing below: unchanged
    EXPECT_EQ(screen->highlightedItem(), fakeFor(origin));
    // Moving the highlight must not count as a press on any button, or walking through a menu with
    // keys would trigger what a press triggers.
    for (QXModelObjectButton* model : {origin, near, wide, hidden, disabled}) {
        EXPECT_EQ(fakeFor(model)->presses, 0);
        EXPECT_EQ(fakeFor(model)->releases, 0);
    }

    screen->moveHighlight(12);
    // Activation is a full press: selected, unselected and then the target's callback, once each.
    screen->activateHighlightedButton();
    EXPECT_EQ(fakeFor(near)->presses, 1);
    EXPECT_EQ(fakeFor(near)->releases, 1);
    EXPECT_EQ(activated, 1);

    fakeFor(near)->setEnabled(false);  // a disabled highlight is not pressed
    screen->activateHighlightedButton();
    EXPECT_EQ(fakeFor(near)->presses, 1);
}

TEST_F(Screen, AdsCountOpeningsAcrossScreensOfOneModel)
{
    menu->attribute(QXModelScreen::kAdBannerFreq)->initWithDictionary(dictWith("value", "3"));
    menu->attribute(QXModelScreen::kAdInterstitialFreq)->initWithDictionary(dictWith("value", "2"));
    menu->attribute(QXModelScreen::kAdInterstitial)->initWithDictionary(dictWith("selectedStringValue", "kAdMob"));
    menu->setFrames(0, 40, 0);
    QXPScreen* screen = show();  // opening 1
    for (int i = 0; i < 2; ++i) {
        QXPScreenUi* again = QXPScreenUi::create();
        // The parent is running, so addChild() enters the new node at once, and entering is what
        // counts as an opening. The counters live in the model, so new nodes carry on the same
        // count.
        screen->addChild(again);  // openings 2 and 3, each a new node of the model
    }
    int banners = 0, interstitials = 0;
    for (const std::string& call : platform) {
        // rfind with position 0 tests for a prefix only, and the comparison adds 1 or 0 to the
        // count.
        banners += call.rfind("banner ", 0) == 0;
        interstitials += call.rfind("interstitial ", 0) == 0;
    }
    // With three openings, a banner frequency of 3 is met once, at opening 3, and an interstitial
    // frequency of 2 once, at opening 2.
    EXPECT_EQ(banners, 1);
    EXPECT_EQ(interstitials, 1);
    EXPECT_TRUE(logged("[Menu] banner: "));

    // An interstitial other than "kNoAds" hides the UI for half a second.
    QXPScreen* fourth = QXPScreenUi::create();
    fourth->unscheduleUpdate();
    fourth->onEnter();
    EXPECT_FALSE(fourth->uiRoot()->isVisible());
    fourth->update(0.3f);
    EXPECT_FALSE(fourth->uiRoot()->isVisible());
    // The total is now 0.6 s, past the half second. The update of zero length after it allows for
    // the UI coming back one frame after the time has run out.
    fourth->update(0.3f);
    fourth->update(0.0f);
    EXPECT_TRUE(fourth->uiRoot()->isVisible());
    fourth->onExit();

    // After skipNextInterstitial the next opening counts the banner only.
    const int counter = menu->interstitialOpenCounter();
    QXPScreen* fifth = QXPScreenUi::create();
    // Has to be called before onEnter(), because the opening is counted there.
    fifth->skipNextInterstitial();
    fifth->onEnter();
    EXPECT_EQ(menu->interstitialOpenCounter(), counter);
    fifth->onExit();
}

TEST_F(Screen, CoinPowerupsCreditTheWholeGameAndNothingForNoModel)
{
    QXPScreen* screen = show();
    // Must return without touching the model pointer. The coin checks at the end expect exactly
    // one credit.
    screen->activatePowerup(nullptr, false);  // a purchase without a powerup model
    auto* coin = static_cast<QXModelAssetPowerup*>(controller()->createModel("QXModelAssetPowerup"));
    coin->attributeNamed("Powerup Type")->initWithDictionary(dictWith("selectedStringValue", "kPowerupCoin"));
    coin->attributeNamed("Reward Coins")->initWithDictionary(dictWith("value", "5"));
    coin->attributeNamed("Reward Points")->initWithDictionary(dictWith("value", "20"));
    ASSERT_EQ(coin->powerupType(), "kPowerupCoin");
    // Loading comes before the credit, so that values read from the store cannot replace the coins
    // just earned.
    QXPSettingsController::sharedInstance()->load();
    screen->activatePowerup(coin, false);
    QXPScoreRecord* game = scoreRecordForKey("");
    // One credit of 5 raises the current, total and best coins together, and the points go into
    // the same record. The log line shows that the result is also saved.
    EXPECT_EQ(game->coins.current, 5);
    EXPECT_EQ(game->coins.total, 5);
    EXPECT_EQ(game->coins.best, 5);
    EXPECT_EQ(game->points.current, 20);
    EXPECT_TRUE(logged("save complete"));
}

}  // namespace

namespace {

TEST_F(Screen, TheLoadingScreenTakesTheMusicOfTheDataScreenOfItsKey)
{
    // No show() here: before any push the navigator's current node is the loading scene, and its
    // screen is the child with tag 0.
    auto* loading = dynamic_cast<QXPScreen*>(flow()->currentNode()->getChildByTag(0));
    ASSERT_NE(loading, nullptr);
    QXModelScreen* placeholder = loading->model();
    EXPECT_EQ(placeholder->music(), nullptr);

    // The data's screen of the same key, read after the loading screen was built.
    auto* data = static_cast<QXModelScreen*>(controller()->createModel("QXModelScreen"));
    data->setKey(kQXPScreenStart);
    // Sets this model apart from the placeholder, which has the same key but was not read from
    // data.
    data->setFromData(true);
    auto* sound = static_cast<QXModelSound*>(controller()->createModel("QXModelSound"));
    data->setMusic(sound);
    // The lookup happens at this call and not when the screen was built. The music found is stored
    // in the placeholder and also becomes the current music.
    loading->playBackgroundMusic();
    EXPECT_EQ(placeholder->music(), sound);
    EXPECT_EQ(QXModelSound::currentMusic(), sound);
}

TEST_F(Screen, RemovedAdsHideTheRemoveAdsButtonsOnly)
{
    QXModelObjectButton* removeAds = button(menu, "kNoAction", "", "QXModelObjectButtonPurchase");
    static_cast<QXModelObjectButtonPurchase*>(removeAds)->attribute(QXModelObjectButtonPurchase::kType)->initWithDictionary(dictWith("selectedStringValue", "kPurchaseRemoveAds"));
    QXModelObjectButton* coins = button(menu, "kNoAction", "", "QXModelObjectButtonPurchase");
    QXModelObjectButton* plain = button(menu, "kNoAction");
    ASSERT_EQ(static_cast<QXModelObjectButtonPurchase*>(removeAds)->purchaseType(), "kPurchaseRemoveAds");
    show();
    int hides = 0;
    // Both callbacks add to one counter, so 2 means that banner and interstitial were each asked
    // to hide. They are set after show(), which works because the services are looked up when
    // used.
    services().hideBanner = [&hides]() { ++hides; };
    services().hideInterstitial = [&hides]() { ++hides; };
    running()->onAdsRemoved();
    EXPECT_EQ(hides, 2);
    EXPECT_TRUE(logged("[Menu] hide ads"));
    EXPECT_FALSE(fakeFor(removeAds)->isVisible());
    // This button has the same purchase class but another type, so the choice must rest on the
    // purchase type and not on the class.
    EXPECT_TRUE(fakeFor(coins)->isVisible());
    EXPECT_TRUE(fakeFor(plain)->isVisible());
}

TEST_F(Screen, ButtonsEnabledAndTheGameOverObserver)
{
    QXModelObjectButton* play = button(menu, "kNoAction");
    QXModel* observer = child("QXModelObjectEventObserver");
    observer->attributeNamed("Event Type")->initWithDictionary(dictWith("selectedStringValue", "kGameOver"));
    observer->nameAttribute()->setValue("Lost");
    // Must come before show(), since the creators are consulted while the screen is built. With
    // one registered, the observer gets a node under the root, and its name is still found as the
    // game over observer.
    QXPUiObjectFactory::registerClass("QXModelObjectEventObserver", QXPUiPlacement::kRoot,
                                      [](QXModel*, QXPScreen*) -> CCNode* { return FakeObject::create(); });
    auto* screen = dynamic_cast<QXPScreenUi*>(show());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->gameOverObserverName(), "Lost");
    screen->setButtonsEnabled(false);
    EXPECT_FALSE(screen->buttonsEnabled());
    // The flag alone is not enough: it has to reach the existing menu items, because CCMenu asks
    // each item whether it is enabled.
    EXPECT_FALSE(fakeFor(play)->isEnabled());
    screen->setButtonsEnabled(true);
    EXPECT_TRUE(fakeFor(play)->isEnabled());
}

}  // namespace
