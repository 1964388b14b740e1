// Buttons of every kind: the factory, press and release, keys, fades and scripted presses,
// powerup and purchase buttons with the store, switches, URL buttons.
#include "buttons_fixture.h"

// Checks what button nodes do with the attributes of their models. A typical test builds a model,
// creates its node through QXPObjectButton::createFromModel, and calls the node directly, with
// selected(), releaseAndActivate(), update() or buyWithCoins() standing in for touches, time and
// payments. Results are read from the node, from a recorder, or from shared state such as the
// inventory, the score record and the lock map. Tests that depend on a screen or a scene open one
// first, since purchases and distances go through it.
USING_NS_CC;
using namespace qxscreens;

namespace {

TEST_F(ButtonsTest, FactoryPicksTheKindByClassAndPlacesTheModel)
{
    struct Case {
        const char* className;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer.
        bool (*isKind)(CCNode*);
    };
    const Case cases[] = {
        {"QXModelObjectButton", [](CCNode* n) { return typeid(*n) == typeid(QXPObjectButton); }},
        {"QXModelObjectButtonControl", [](CCNode* n) { return typeid(*n) == typeid(QXPObjectButton); }},
        {"QXModelObjectButtonSoundControl", [](CCNode* n) { return typeid(*n) == typeid(QXPObjectButton); }},
        {"QXModelObjectButtonPowerup", [](CCNode* n) { return dynamic_cast<QXPObjectButtonPowerup*>(n) != nullptr; }},
        {"QXModelObjectButtonPurchase", [](CCNode* n) { return dynamic_cast<QXPObjectButtonPurchase*>(n) != nullptr; }},
        {"QXModelObjectButtonUrl", [](CCNode* n) { return dynamic_cast<QXPObjectButtonUrl*>(n) != nullptr; }},
        {"QXModelObjectButtonFacebook", [](CCNode* n) { return dynamic_cast<QXPObjectButtonFacebook*>(n) != nullptr; }},
        {"QXModelObjectButtonSwitch", [](CCNode* n) { return dynamic_cast<QXPObjectButtonSwitch*>(n) != nullptr; }},
        {"QXModelObjectLockButton", [](CCNode* n) { return dynamic_cast<QXPObjectButtonLock*>(n) != nullptr; }},
        {"QXModelObjectButtonCharacterUnlock",
         [](CCNode* n) { return dynamic_cast<QXPObjectButtonUnlockCharacter*>(n) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        auto* model = make<QXModelObjectButton>(c.className);
        // The two coordinates differ, and so do the two scales, so a swapped x and y would show
        // up.
        model->setPosition(CCPoint(120, 80));
        model->setRotation(30);
        model->setScale(CCPoint(2, 3));
        QXPObjectButton* button = QXPObjectButton::createFromModel(model, nullptr);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(c.isKind(button));
        EXPECT_EQ(button->model(), model);
        EXPECT_EQ(button->getUserObject(), model);
        EXPECT_EQ(button->getPosition(), CCPoint(120, 80));
        EXPECT_FLOAT_EQ(button->getRotation(), 30);
        EXPECT_FLOAT_EQ(button->getScaleX(), 2);
        EXPECT_FLOAT_EQ(button->getScaleY(), 3);
    }
    // A model whose class has no button kind gives null, not a plain button.
    EXPECT_EQ(QXPObjectButton::createFromModel(make<QXModelScreen>("QXModelScreen"), nullptr), nullptr);
}

TEST_F(ButtonsTest, ImagesFromTheModelOrATransparentSquare)
{
    auto* plain = make<QXModelObjectButton>("QXModelObjectButton");
    QXPObjectButton* bare = QXPObjectButton::createFromModel(plain, nullptr);
    // With no "Image" set, the button still gets a normal image of 100 x 100, which gives it an
    // area to touch. The selected and disabled images stay null.
    auto* square = dynamic_cast<CCSprite*>(bare->getNormalImage());
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->getContentSize(), CCSize(100, 100));
    EXPECT_EQ(bare->getSelectedImage(), nullptr);
    EXPECT_EQ(bare->getDisabledImage(), nullptr);

    auto* pictured = make<QXModelObjectButton>("QXModelObjectButton");
    setSprite(pictured, "Image", container(2));
    QXPObjectButton* button = QXPObjectButton::createFromModel(pictured, nullptr);
    // This reference keeps the button alive when frame() drains the pool further down.
    button->retain();
    auto* normal = dynamic_cast<CCSprite*>(button->getNormalImage());
    auto* selected = dynamic_cast<CCSprite*>(button->getSelectedImage());
    auto* disabled = dynamic_cast<CCSprite*>(button->getDisabledImage());
    ASSERT_TRUE(normal && selected && disabled);
    // Just "Image" was set, yet all three images exist. The selected and disabled ones are
    // darkened, to 128 and 60 of 255.
    EXPECT_EQ(selected->getColor().r, 128);
    EXPECT_EQ(disabled->getColor().r, 60);
    // The images belong to the button alone, as a sprite whose only owner is its parent.
    CCSprite* reference = container(2)->createAnimation(1.0f, true);
    CCNode* holder = new CCNode();
    holder->init();
    holder->addChild(reference);
    // Gives up the creator's reference, which leaves the holder as the owner, just as a button
    // owns its images.
    reference->release();
    frame();  // drains the autorelease pool
    // The counts are compared with a reference sprite and not with 1, because a running animation
    // also retains its target. A higher count here would mean that the button never gave up a
    // reference it created.
    EXPECT_EQ(normal->retainCount(), reference->retainCount());
    EXPECT_EQ(selected->retainCount(), reference->retainCount());
    EXPECT_EQ(disabled->retainCount(), reference->retainCount());
    // Off the stage nothing stops the frame animations: clean up as a screen's removal does.
    holder->cleanup();
    holder->release();
    button->cleanup();
    button->release();

    setSprite(pictured, "Image Selected", container(1));
    QXPObjectButton* two = QXPObjectButton::createFromModel(pictured, nullptr);
    // A selected image of its own is shown in full colour, 255, without the darkening to 128.
    EXPECT_EQ(static_cast<CCSprite*>(two->getSelectedImage())->getColor().r, 255);
    two->cleanup();
}

TEST_F(ButtonsTest, PressAndReleaseCallTheirCallbacksAndPlayTheSoundsOnlyWhenEnabled)
{
    auto* model = make<QXModelObjectButton>("QXModelObjectButton");
    QXModelSound* click = sound();
    QXModelSound* release = sound();
    setSound(model, "Click Sound", click);
    setSound(model, "Release Sound", release);
    QXPObjectButton* button = QXPObjectButton::createFromModel(model, nullptr);
    Recorder* recorder = Recorder::make();
    button->setPressReleaseCallbacks(recorder, menu_selector(Recorder::onPress), menu_selector(Recorder::onRelease));

    // While disabled, neither the callbacks nor the sounds react to a press and a release.
    button->setEnabled(false);
    button->selected();
    button->unselected();
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_FALSE(click->isEffectPlaying());

    button->setEnabled(true);
    button->selected();
    EXPECT_TRUE(click->isEffectPlaying());
    // The press starts the click sound alone; the release sound has to wait for unselected().
    EXPECT_FALSE(release->isEffectPlaying());
    button->unselected();
    EXPECT_TRUE(release->isEffectPlaying());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"press", "release"}));

    // The menu target replaces the callbacks.
    button->setTarget(recorder, menu_selector(Recorder::onActivate));
    button->selected();
    button->releaseAndActivate();
    // The vector grew by "activate" and nothing else, so neither the press nor the release reached
    // the old callbacks.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"press", "release", "activate"}));
}

TEST_F(ButtonsTest, AKeyBoundButtonLeavesTheRegistryUnderTheKeyItRegistered)
{
    auto* model = make<QXModelObjectButton>("QXModelObjectButton");
    setKey(model, 65);
    QXPObjectButton* button = QXPObjectButton::createFromModel(model, nullptr);
    button->retain();
    Recorder* recorder = Recorder::make();
    button->setTarget(recorder, menu_selector(Recorder::onActivate));
    EXPECT_EQ(button->registeredKey(), 65);
    // True means that a button was found under this key. The recorder shows that a key press and
    // its release together activate the button once, the same as a touch.
    EXPECT_TRUE(QXPInputController::pressKeyButtons(65, nullptr));
    EXPECT_TRUE(QXPInputController::releaseKeyButtons(65, nullptr));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"activate"}));

    // The model changes (or is gone) before the button: the registered key still goes.
    setKey(model, 66);
    button->release();
    frame();  // the autorelease pool lets go of it
    // False shows that no entry is left under 65. A leftover entry would point to a destroyed
    // button.
    EXPECT_FALSE(QXPInputController::pressKeyButtons(65, nullptr));

    auto* unbound = make<QXModelObjectButton>("QXModelObjectButton");
    // -1 stands for a button without a key.
    EXPECT_EQ(QXPObjectButton::createFromModel(unbound, nullptr)->registeredKey(), -1);
}

TEST_F(ButtonsTest, AutohideFadesOnceAndAReopenLeavesItFaded)
{
    auto* model = make<QXModelObjectButton>("QXModelObjectButton");
    setFloat(model, "Autohide", 3);
    QXPObjectButton* button = QXPObjectButton::createFromModel(model, nullptr);
    // The limit is 3 seconds of summed update time: 2.9 is still below it, and the next 0.2 brings
    // it to 3.1.
    button->update(2.9f);
    EXPECT_FALSE(button->isFadedOut());
    button->update(0.2f);
    EXPECT_TRUE(button->isFadedOut());
    auto* image = static_cast<CCNode*>(button->getNormalImage());
    // This button has no picture and so no frame animation, which makes the one running action the
    // fade.
    EXPECT_EQ(director()->getActionManager()->numberOfRunningActionsInTarget(image), 1u);
    button->resetTimer();
    // The reset timer passes 3 seconds a second time. The action count staying at 1 shows that a
    // faded button doesn't start another fade.
    button->update(3.5f);
    EXPECT_TRUE(button->isFadedOut());
    EXPECT_EQ(director()->getActionManager()->numberOfRunningActionsInTarget(image), 1u);

    auto* never = make<QXModelObjectButton>("QXModelObjectButton");
    QXPObjectButton* stays = QXPObjectButton::createFromModel(never, nullptr);
    // Without "Autohide" set, no amount of time fades the button.
    stays->update(100.0f);
    EXPECT_FALSE(stays->isFadedOut());
    button->cleanup();  // the fade runs off the stage
}

TEST_F(ButtonsTest, AScriptedPressPressesThenReleasesAndActivatesOnce)
{
    auto* model = make<QXModelObjectButton>("QXModelObjectButton");
    QXPObjectButton* button = QXPObjectButton::createFromModel(model, nullptr);
    Recorder* recorder = Recorder::make();
    button->setTarget(recorder, menu_selector(Recorder::onActivate));
    // "Touch Emulation" works as a held finger: 1 presses the button and 0 lets it go. update()
    // reads it from the model, so changing the attribute is enough.
    setFloat(model, "Touch Emulation", 1.0f);
    button->update(0.1f);
    EXPECT_TRUE(button->isSelected());
    button->update(0.1f);
    // The value is still 1 after a second update, and holding doesn't activate.
    EXPECT_TRUE(recorder->calls.empty());
    setFloat(model, "Touch Emulation", 0.0f);
    button->update(0.1f);
    // An extra update at 0 checks that the release isn't repeated; the recorder must hold a single
    // "activate".
    button->update(0.1f);
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"activate"}));
}

TEST_F(ButtonsTest, UrlAndFacebookButtonsOnlyLogWithoutTheirData)
{
    QXPObjectButton* url = QXPObjectButton::createFromModel(make<QXModelObjectButton>("QXModelObjectButtonUrl"), nullptr);
    QXPObjectButton* page =
        QXPObjectButton::createFromModel(make<QXModelObjectButton>("QXModelObjectButtonFacebook"), nullptr);
    Recorder* recorder = Recorder::make();
    url->setTarget(recorder, menu_selector(Recorder::onActivate));
    page->setTarget(recorder, menu_selector(Recorder::onActivate));
    // Neither button has an address, so activating them writes a log line and stops there, without
    // calling the menu target either.
    url->activate();
    page->activate();
    EXPECT_TRUE(logged("Button URL is empty"));
    EXPECT_TRUE(logged("Facebook button URL and ID is empty"));
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(ButtonsTest, SwitchFlipsPerPressKeepsItsStateAndStaysPutWhileDisabled)
{
    auto* model = make<QXModelObjectButton>("QXModelObjectButtonSwitch");
    ActionLog actions;
    // Both actions go to the same log, with one subscription for each.
    QXPInputController::sharedInputController()->subscribeAction(kActionButtonPressed, &actions, 0);
    QXPInputController::sharedInputController()->subscribeAction(kActionButtonReleased, &actions, 0);
    auto* button = static_cast<QXPObjectButtonSwitch*>(QXPObjectButton::createFromModel(model, nullptr));
    Recorder* recorder = Recorder::make();
    button->setTarget(recorder, menu_selector(Recorder::onActivate));
    EXPECT_TRUE(button->isOn());
    button->selected();
    button->releaseAndActivate();
    EXPECT_FALSE(button->isOn());
    // The switch starts on. Its first press turns it off and sends 12; the press that turns it
    // back on further down sends 11.
    EXPECT_EQ(actions.pressed, (std::vector<int>{12}));
    EXPECT_TRUE(recorder->calls.empty());  // a switch has no menu action

    auto* rebuilt = static_cast<QXPObjectButtonSwitch*>(QXPObjectButton::createFromModel(model, nullptr));
    // The state is kept outside the node: a second node made from the same model starts off, as
    // the first one left it.
    EXPECT_FALSE(rebuilt->isOn());
    rebuilt->selected();
    EXPECT_EQ(actions.pressed, (std::vector<int>{12, 11}));

    rebuilt->setEnabled(false);
    rebuilt->selected();
    // A press while disabled neither flips the state nor sends an action, so the log still ends at
    // 11.
    EXPECT_TRUE(rebuilt->isOn());
    EXPECT_EQ(actions.pressed, (std::vector<int>{12, 11}));

    QXPSwitchStates::clear();
    // With the stored states cleared, a new node from the same model goes back to the default, on.
    EXPECT_TRUE(static_cast<QXPObjectButtonSwitch*>(QXPObjectButton::createFromModel(model, nullptr))->isOn());
    // The log is a local variable, so it has to leave the input controller before the test ends.
    // There is one call for each of the two subscriptions.
    QXPInputController::sharedInputController()->unsubscribeComponent(&actions);
    QXPInputController::sharedInputController()->unsubscribeComponent(&actions);
}

// Powerup buttons.

TEST_F(ButtonsTest, PowerupButtonFollowsTheStockAndHasNoLabelsWithoutAFont)
{
    QXModelAssetPowerup* powerup = coinPowerup(5);
    auto* model = powerupButton(powerup);
    setFloat(model, "Refill Timeout", 10);
    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    // The stock is emptied before the button is built, so the button must start out disabled and
    // start the refill timer for its powerup.
    store->setInventoryCount(powerup, 0);
    auto* button = static_cast<QXPObjectButtonPowerup*>(QXPObjectButton::createFromModel(model, nullptr));
    EXPECT_EQ(button->powerup(), powerup);
    EXPECT_EQ(button->countLabel(), nullptr);
    EXPECT_EQ(button->timerLabel(), nullptr);
    EXPECT_FALSE(button->isEnabled());
    // Timers are kept in the store under the powerup's id, not in the button.
    EXPECT_EQ(store->refillTimers().count(powerup->id()), 1u);
    store->setInventoryCount(powerup, 2);
    // The button learns about new stock in update(), not at the moment the count changes.
    button->update(0.1f);
    EXPECT_TRUE(button->isEnabled());

    setBool(model, "Unlimited Use", true);
    store->setInventoryCount(powerup, 0);
    button->update(0.1f);
    // Unlimited use outweighs an empty stock.
    EXPECT_TRUE(button->isEnabled());

    // 3725 seconds are 1 hour (3600), 2 minutes (120) and 5 seconds. Negative times are shown as
    // zero.
    EXPECT_EQ(qxRefillTimeText(3725), "01:02:05");
    EXPECT_EQ(qxRefillTimeText(-1), "00:00:00");
}

TEST_F(ButtonsTest, PowerupButtonOnASceneSpendsStockAndAForcedOneActsOnPress)
{
    FakeScene* scene = startScene();
    QXModelAssetPowerup* powerup = coinPowerup(5);
    auto* model = powerupButton(powerup);
    QXPSettingsController* store = QXPSettingsController::sharedInstance();
    store->setInventoryCount(powerup, 1);
    // The scene is passed in as the place where the powerup is used.
    auto* button = static_cast<QXPObjectButtonPowerup*>(QXPObjectButton::createFromModel(model, scene));
    button->selected();
    button->releaseAndActivate();
    // One use takes one from the stock, 1 to 0, and pays the powerup's 5 coins.
    EXPECT_EQ(store->inventoryCount(powerup), 0);
    EXPECT_EQ(scoreRecordForKey("")->coins.total, 5);
    button->releaseAndActivate();  // no stock left: nothing more
    EXPECT_EQ(scoreRecordForKey("")->coins.total, 5);

    // The button already exists, and it still follows the attribute set now. The press itself uses
    // the powerup.
    setBool(model, "Force Action on Press", true);
    store->setInventoryCount(powerup, 3);
    button->selected();
    EXPECT_EQ(store->inventoryCount(powerup), 2);
    button->releaseAndActivate();
    // The release after a forced press must not use a second one: the stock goes from 3 to 2 and
    // stays there.
    EXPECT_EQ(store->inventoryCount(powerup), 2);

    // A button naming no powerup uses nothing and credits nothing.
    auto* none = powerupButton(nullptr);
    auto* empty = static_cast<QXPObjectButtonPowerup*>(QXPObjectButton::createFromModel(none, scene));
    empty->releaseAndActivate();
    // 5 coins from the first use and 5 from the forced press make 10; the button without a powerup
    // added nothing.
    EXPECT_EQ(scoreRecordForKey("")->coins.total, 10);
}

// Purchase buttons.

TEST_F(ButtonsTest, CoinPurchaseNeedsTheWholePriceAndSoundsOnlyWhenBought)
{
    QXModelAssetPowerup* powerup = coinPowerup(0);
    struct Case {
        int coins;
        float price;
        bool bought;
    };
    // The price may take the last coin: 50 coins pay for 50 but not for 51.
    for (const Case& c : {Case{50, 50, true}, Case{50, 51, false}}) {
        SCOPED_TRACE(c.price);
        QXPSettingsController::sharedInstance()->setInventoryCount(powerup, 0);
        scoreRecordForKey("")->coins.total = c.coins;
        // Both counters are set, because a purchase lowers the total and the current coins
        // together.
        scoreRecordForKey("")->coins.current = c.coins;
        auto* model = purchaseButton(powerup, "kInGameCurrency", c.price);
        // The price covers the whole quantity: 50 coins buy all 3 pieces, not one.
        setFloat(model, "Quantity", 3);
        QXModelSound* complete = sound();
        setSound(model, "Purchase Complete", complete);
        auto* button = static_cast<QXPObjectButtonPurchase*>(QXPObjectButton::createFromModel(model, nullptr));
        button->buyWithCoins();
        EXPECT_EQ(scoreRecordForKey("")->coins.total, c.bought ? 0 : 50);
        EXPECT_EQ(scoreRecordForKey("")->coins.current, c.bought ? 0 : 50);
        EXPECT_EQ(QXPSettingsController::sharedInstance()->inventoryCount(powerup), c.bought ? 3 : 0);
        // Each case has its own sound, so the one playing from the first case can't hide a wrong
        // result in the second.
        EXPECT_EQ(complete->isEffectPlaying(), c.bought);
    }
}

TEST_F(ButtonsTest, RewardedVideoPurchaseCostsNoCoins)
{
    QXModelAssetPowerup* powerup = coinPowerup(0);
    QXModelScreen* menu = uiScreen("Menu");
    // Any value other than 0 would do; the check below expects the video to set this counter back
    // to 0, even on a screen that isn't open.
    menu->setInterstitialOpenCounter(4);
    auto* model = purchaseButton(powerup, "kRewardedVideos", 40);
    setFloat(model, "Quantity", 2);
    scoreRecordForKey("")->coins.total = 100;
    QXPScreen* screen = openScreenWith(model);
    // The screen built its own node for the model, so the test looks that one up instead of
    // creating another.
    auto* button = dynamic_cast<QXPObjectButtonPurchase*>(screen->objectForModel(model));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isRewardedVideo());
    // The price is 40 and 100 coins are there, yet the total must stay at 100 while 2 pieces
    // arrive.
    screen->onPurchaseButton(button);
    EXPECT_EQ(scoreRecordForKey("")->coins.total, 100);
    EXPECT_EQ(QXPSettingsController::sharedInstance()->inventoryCount(powerup), 2);
    EXPECT_EQ(menu->interstitialOpenCounter(), 0);

    scoreRecordForKey("")->coins.total = 0;  // the video alone pays
    screen->onPurchaseButton(button);
    // With no coins at all the same button still delivers: 2 pieces more make 4.
    EXPECT_EQ(QXPSettingsController::sharedInstance()->inventoryCount(powerup), 4);
}

TEST_F(ButtonsTest, OneTimePurchaseKeepsTheEntryNameAcrossAStoreReload)
{
    auto* model = purchaseButton(coinPowerup(0), "kInGameCurrency", 0);
    // A one-time purchase is remembered under the model's name, which becomes the button's lock
    // name.
    setBool(model, "One Time Purchase", true);
    model->nameAttribute()->setValue("Bundle");
    auto* button = static_cast<QXPObjectButtonPurchase*>(QXPObjectButton::createFromModel(model, nullptr));
    EXPECT_EQ(button->lockName(), "Bundle");
    EXPECT_TRUE(button->isVisible());

    // A store load empties the map under the button.
    loadLockStates("Other:1");
    // The load removed the "Bundle" entry that the button knew, so the purchase has to write it
    // again by name. A pointer into the map taken earlier would no longer be valid.
    button->buyWithCoins();
    ASSERT_NE(QXLockMap::shared().find("Bundle"), nullptr);
    // False means bought, and the saved text writes it as "Bundle:0".
    EXPECT_FALSE(*QXLockMap::shared().find("Bundle"));
    EXPECT_NE(lockStatesString().find("Bundle:0"), std::string::npos);
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(button->isEnabled());

    // Bought: later screens build it hidden and disabled.
    auto* again = static_cast<QXPObjectButtonPurchase*>(QXPObjectButton::createFromModel(model, nullptr));
    EXPECT_FALSE(again->isVisible());
    EXPECT_FALSE(again->isEnabled());
}

TEST_F(ButtonsTest, HiddenPurchaseButtonsStayHidden)
{
    // Hidden after a purchase with an interval.
    auto* model = purchaseButton(coinPowerup(0), "kInGameCurrency", 0);
    setFloat(model, "Interval", 1);
    // Starts the count of openings afresh, so the button is present on the first one with an
    // interval of 1.
    model->resetAppearanceCounter();
    QXPScreen* screen = openScreenWith(model);
    auto* button = dynamic_cast<QXPObjectButtonPurchase*>(screen->objectForModel(model));
    ASSERT_NE(button, nullptr);
    screen->onPurchaseButton(button);
    EXPECT_FALSE(button->isVisible());
    // Some frames of updates follow, because an update could make the button visible again.
    frames(3);
    EXPECT_FALSE(button->isVisible());

    // Ads removed: the remove-ads offer stays hidden and disabled.
    auto* removeAds = purchaseButton(nullptr, "kInGameCurrency", 0);
    setEnum(removeAds, "Type", "kPurchaseRemoveAds");
    auto* offer = static_cast<QXPObjectButtonPurchase*>(QXPObjectButton::createFromModel(removeAds, nullptr));
    // An update alone must not hide the offer while ads have not been removed.
    offer->update(0.1f);
    EXPECT_TRUE(offer->isVisible());
    offer->buyWithCoins();  // not "Buy And Use": the flag comes only from a completed purchase
    offer->purchaseDidComplete("ads");
    EXPECT_TRUE(QXPSettingsController::sharedInstance()->isRemoveAds());
    // The offer is shown and enabled by hand, so it has to be update() that hides it again once
    // the flag is set.
    offer->setVisible(true);
    offer->setEnabled(true);
    offer->update(0.1f);
    EXPECT_FALSE(offer->isVisible());
    EXPECT_FALSE(offer->isEnabled());
}

TEST_F(ButtonsTest, PurchaseButtonsShownOnlyOnTheirOpenings)
{
    // Interval 3: one opening in three has the button.
    auto* model = purchaseButton(nullptr, "kInGameCurrency", 0);
    setFloat(model, "Interval", 3);
    model->resetAppearanceCounter();
    // Each creation counts as one opening, and an opening without the button gives null.
    std::vector<bool> built;
    for (int i = 0; i < 6; ++i)
        built.push_back(QXPObjectButton::createFromModel(model, nullptr) != nullptr);
    // With an interval of 3 the button appears on openings 2 and 5, then would on 8.
    EXPECT_EQ(built, (std::vector<bool>{false, true, false, false, true, false}));
}

TEST_F(ButtonsTest, StorePurchaseCreditsOnlyItsOwnProductAndNeverAMissingPowerup)
{
    QXModelAssetPowerup* powerup = coinPowerup(7);
    auto* model = purchaseButton(powerup, "kInAppPurchase", 0);
    setString(model, "Store Identifier", "coins.pack");
    setFloat(model, "Quantity", 2);
    auto* button = static_cast<QXPObjectButtonPurchase*>(QXPObjectButton::createFromModel(model, nullptr));
    button->retain();  // outlives the frames of the screen opened below
    // A completed purchase of another product is logged but adds nothing to the stock.
    button->purchaseDidComplete("other.pack");
    EXPECT_EQ(QXPSettingsController::sharedInstance()->inventoryCount(powerup), 0);
    EXPECT_TRUE(logged("[QXPObjectButtonPurchase] purchase did comlete: other.pack"));
    QXPScreen* screen = openScreenWith(nullptr);
    // The button isn't part of this empty shop; the screen handles whichever button it is given.
    // The purchase completes within the call and delivers the quantity of 2.
    screen->onPurchaseButton(button);
    EXPECT_EQ(QXPSettingsController::sharedInstance()->inventoryCount(powerup), 2);

    // Buy and use with no powerup model (nor a running screen) credits nothing and survives.
    auto* none = purchaseButton(nullptr, "kInGameCurrency", 0);
    setBool(none, "Buy And Use", true);
    auto* empty = static_cast<QXPObjectButtonPurchase*>(QXPObjectButton::createFromModel(none, nullptr));
    empty->buyWithCoins();
    // Both ways to finish a purchase are tried, with coins and through the store, and neither may
    // touch a powerup that isn't there.
    empty->purchaseDidComplete("");
    EXPECT_EQ(scoreRecordForKey("")->coins.total, 0);

    // Buy and use of a coin powerup from a UI screen credits its coins.
    setBool(model, "Buy And Use", true);
    button->purchaseDidComplete("coins.pack");
    // The powerup is used once and pays 7 coins, not 14, although the quantity is 2.
    EXPECT_EQ(scoreRecordForKey("")->coins.total, 7);
    button->release();
}

}  // namespace

namespace {

TEST_F(ButtonsTest, VisibilityThresholdsFollowTheScenesDistance)
{
    startScene();
    // The record is found through the key of the current scene, so the scene has to be started
    // first.
    QXPScoreRecord* record = scoreRecordForKey(flow()->sceneKey());
    record->distance.best = 1000;
    auto* powerupModel = powerupButton(coinPowerup(0));
    // For a powerup button the threshold is a percentage of the best distance: 50 of 1000 gives
    // 500.
    setFloat(powerupModel, "Visibility Threshold", 50);
    auto* powerupButtonNode = QXPObjectButton::createFromModel(powerupModel, nullptr);
    auto* purchaseModel = purchaseButton(nullptr, "kInGameCurrency", 0);
    // For a purchase button the threshold is a distance in itself, and the button disappears once
    // 300 is reached.
    setFloat(purchaseModel, "Visibility Threshold", 300);
    auto* purchaseButtonNode = QXPObjectButton::createFromModel(purchaseModel, nullptr);
    struct Case {
        float distance;
        bool powerupShown;   // from half the best distance on
        bool purchaseShown;  // until the threshold is reached
    };
    for (const Case& c : {Case{100, false, true}, Case{500, true, false}}) {
        SCOPED_TRACE(c.distance);
        record->distance.current = c.distance;
        // Neither node is on the running scene, so the test calls update() to make them compare
        // distances. At 100 just the purchase button shows; at 500, exactly the powerup's limit,
        // just the powerup button does.
        powerupButtonNode->update(0.1f);
        purchaseButtonNode->update(0.1f);
        EXPECT_EQ(powerupButtonNode->isVisible(), c.powerupShown);
        EXPECT_EQ(purchaseButtonNode->isVisible(), c.purchaseShown);
    }
}

}  // namespace
