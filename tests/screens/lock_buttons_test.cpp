// Lock buttons over the lock map and its listeners, and character-unlock buttons over the
// player store's characters.
#include "buttons_fixture.h"

// Presses and updates buttons by hand and checks what that changed in shared state: the lock map
// keyed by button name, the coins in the whole-game record, and the unlocked and selected
// characters in the settings controller. A button keeps its own view of this state and refreshes
// it on update, so a change made elsewhere may need an update before it shows. A progress reset is
// the exception and reaches lock buttons directly. The character tests reuse the lock fixture's
// coin helper and its list of held buttons.
USING_NS_CC;
using namespace qxscreens;

namespace {

class LockButtons : public ButtonsTest {
protected:
    // The name is the key of the lock-map entry, so two models given the same name share one lock.
    // The defaults describe a button bought with 10 coins.
    static QXModelObjectLockButton* lockModel(const std::string& name, const char* unlock = "kInGameCurrency", float price = 10)
    {
        auto* model = make<QXModelObjectLockButton>("QXModelObjectLockButton");
        model->nameAttribute()->setValue(name);
        static_cast<QXPAttributeEnum*>(model->attribute(QXModelObjectLockButton::kUnlock))->setValue(unlock);
        setFloat(model, "Price", price);
        return model;
    }
    static QXPObjectButtonLock* lockButton(QXModelObjectLockButton* model)
    {
        auto* button = static_cast<QXPObjectButtonLock*>(QXPObjectButton::createFromModel(model, nullptr));
        // This reference keeps the button alive across frames. The list owns it until TearDown,
        // and a test that releases a button early must take it off the list first.
        button->retain();
        held.push_back(button);
        return button;
    }
    // The buttons are released before the base fixture takes down the surroundings they were made
    // in.
    void TearDown() override
    {
        for (CCObject* object : held)
            object->release();
        // The list is static and outlives the test object, so entries left in it would be released
        // again after the next test.
        held.clear();
        ButtonsTest::TearDown();
    }
    static void setCoins(int coins)
    {
        // Total and current are set alike, so a test starts from one known amount in both.
        // Spending is checked on the total.
        scoreRecordForKey("")->coins.total = coins;
        scoreRecordForKey("")->coins.current = coins;
    }
    static inline std::vector<CCObject*> held;
};

TEST_F(LockButtons, ButtonsOfOneNameShareTheirEntryAndCoinsUnlockThem)
{
    QXModelObjectLockButton* model = lockModel("Level 2", "kInGameCurrency", 10);
    QXPObjectButtonLock* first = lockButton(model);
    QXPObjectButtonLock* second = lockButton(lockModel("Level 2"));
    EXPECT_TRUE(first->isLocked());
    Recorder* recorder = Recorder::make();
    first->setTarget(recorder, menu_selector(Recorder::onActivate));

    // One coin short of the price of 10: the press neither unlocks nor spends.
    setCoins(9);
    first->activate();
    EXPECT_TRUE(first->isLocked());
    EXPECT_EQ(scoreRecordForKey("")->coins.total, 9);

    // 12 coins less the price of 10 leaves the 2 checked below.
    setCoins(12);
    first->activate();
    EXPECT_FALSE(first->isLocked());
    EXPECT_EQ(scoreRecordForKey("")->coins.total, 2);
    EXPECT_TRUE(recorder->calls.empty());  // "Auto Follow" is off: only the look changes
    // The shared entry is already open, but the second button goes by what it last read and
    // catches up in its next update.
    EXPECT_TRUE(second->isLocked());
    second->update(0.0f);
    EXPECT_FALSE(second->isLocked());

    // Unlocked: a press follows the button.
    first->activate();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"activate"}));
}

TEST_F(LockButtons, AutoFollowOpensAtOnceAndAutoLockLocksAgain)
{
    QXModelObjectLockButton* model = lockModel("Bonus", "kInAppPurchase");
    setString(model, "Store Identifier", "bonus.level");
    // With this on, the press that unlocks also activates the target, so one press is enough for
    // the call recorded below.
    setBool(model, "Auto Follow", true);
    setBool(model, "Auto Lock", true);
    static_cast<QXPAttributeEnum*>(model->attribute(QXModelObjectLockButton::kDestination))->setValue("kSceneDestination");
    // The chosen scene value is written as text and arrives as the number 42 in the flow's
    // checkpoint section.
    static_cast<QXPAttributeEnum*>(model->attribute(QXModelObjectLockButton::kScene))->setValue("42");
    QXPObjectButtonLock* button = lockButton(model);
    Recorder* recorder = Recorder::make();
    button->setTarget(recorder, menu_selector(Recorder::onActivate));
    button->activate();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"activate"}));
    EXPECT_EQ(flow()->checkpointSectionId(), 42);
    // The entry is locked again by the time the press returns; the update after it only confirms
    // that the button agrees.
    EXPECT_TRUE(lockedStateForName("Bonus"));
    button->update(0.0f);
    EXPECT_TRUE(button->isLocked());

    // An empty store identifier buys nothing.
    QXModelObjectLockButton* empty = lockModel("Empty", "kInAppPurchase");
    lockButton(empty)->activate();
    EXPECT_TRUE(lockedStateForName("Empty"));
}

TEST_F(LockButtons, AProgressResetShowsTheLockedLookAtOnceAndTheMenuActionStays)
{
    QXModelObjectLockButton* model = lockModel("World 3");
    // Two separate containers give the open and the locked look different image nodes, which the
    // pointer comparison below relies on.
    QXModelSpriteContainer* open = container(1);
    QXModelSpriteContainer* closed = container(1);
    setSprite(model, "Image", open);
    setSprite(model, "Locked Image", closed);
    // The entry is opened before the button is made, so the button starts out unlocked without a
    // purchase.
    lockedStateForName("World 3") = false;
    QXPObjectButtonLock* button = lockButton(model);
    Recorder* recorder = Recorder::make();
    button->setTarget(recorder, menu_selector(Recorder::onActivate));
    EXPECT_FALSE(button->isLocked());
    CCNode* unlockedImage = button->getNormalImage();

    // No update follows: the reset itself tells the button, which rebuilds its images before the
    // call returns.
    resetLockStates();
    EXPECT_TRUE(button->isLocked());
    EXPECT_NE(button->getNormalImage(), unlockedImage);
    ASSERT_NE(button->getDisabledImage(), nullptr);

    // Bought again: the rebuilt images keep the menu target.
    setCoins(10);
    // The first press pays the 10 coins and unlocks, the second follows the button. With "Auto
    // Follow" off that makes exactly one recorded call.
    button->activate();
    button->activate();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"activate"}));

    // A lock button that is gone is no longer told.
    QXPObjectButtonLock* gone = lockButton(lockModel("Gone"));
    // Taken off the list because the release below gives up the reference the list stood for. The
    // frame then drains the autorelease pool, so nothing made here still holds the button when the
    // states are reset and loaded.
    held.pop_back();
    gone->release();
    frame();
    resetLockStates();
    loadLockStates("Gone:0");
}

TEST_F(LockButtons, NextSceneDestinationAtTheLastSectionGoesToZero)
{
    QXModelObjectLockButton* model = lockModel("Next");
    static_cast<QXPAttributeEnum*>(model->attribute(QXModelObjectLockButton::kDestination))->setValue("kNextSceneDestination");
    // Already open, so a single press goes straight to the destination.
    lockedStateForName("Next") = false;
    flow()->setCheckpointSectionId(777);  // no section has this id
    lockButton(model)->activate();
    // With no section to follow 777, the answer is 0, and that replaces the old checkpoint instead
    // of leaving it in place.
    EXPECT_EQ(flow()->checkpointSectionId(), 0);
}

// Character-unlock buttons.

class UnlockCharacter : public LockButtons {
protected:
    // A character's index is its place in the order of creation. The tests make a free one first,
    // so the character under test has index 1.
    static QXModelAssetCharacter* character(const char* method, float price = 0)
    {
        auto* model = make<QXModelAssetCharacter>("QXModelAssetCharacter");
        setEnum(model, "Purchase Method", method);
        setFloat(model, "Price", price);
        return model;
    }
    static QXPObjectButtonUnlockCharacter* unlockButton(QXModel* character)
    {
        auto* model = make<QXModelObjectButtonCharacterUnlock>("QXModelObjectButtonCharacterUnlock");
        // The attribute holds the model's id as text, not the character's index. The button works
        // out the index from it.
        setEnum(model, "Character", character ? std::to_string(character->id()) : "");
        auto* button = static_cast<QXPObjectButtonUnlockCharacter*>(QXPObjectButton::createFromModel(model, nullptr));
        button->retain();
        held.push_back(button);
        return button;
    }
    static QXPSettingsController* store() { return QXPSettingsController::sharedInstance(); }
};

TEST_F(UnlockCharacter, AButtonNamingNoCharacterDoesNothing)
{
    character("kFree");
    QXModelAssetCharacter* coins = character("kInGameCurrency", 5);
    store()->setSelectedCharacter(1);
    setCoins(100);
    // The first round names no model, the second a model that exists but is no character. Both
    // casts are needed to give the list one element type.
    for (QXModel* named : {static_cast<QXModel*>(nullptr), static_cast<QXModel*>(make<QXModelSound>("QXModelSound"))}) {
        QXPObjectButtonUnlockCharacter* button = unlockButton(named);
        EXPECT_EQ(button->characterIndex(), -1);
        auto* square = dynamic_cast<CCSprite*>(button->getNormalImage());
        ASSERT_NE(square, nullptr);
        // Without a character to draw, the button falls back to a plain square of 100 by 100.
        EXPECT_EQ(square->getContentSize(), CCSize(100, 100));
        button->update(0.1f);
        EXPECT_EQ(button->look(), QXPObjectButtonUnlockCharacter::kLookNone);
        button->activate();
        // Even a direct call leaves the selection at 1 and the 100 coins unspent, though a free
        // character exists.
        button->unlockCharacter(0);
        EXPECT_EQ(store()->selectedCharacter(), 1);
        EXPECT_EQ(scoreRecordForKey("")->coins.total, 100);
    }
    // The same helper with a real character finds index 1, so the -1 above comes from the model
    // named and not from the setup.
    EXPECT_EQ(unlockButton(coins)->characterIndex(), 1);
}

TEST_F(UnlockCharacter, CoinsUnlockAndSelectOnlyWhenTheyAreEnough)
{
    character("kFree");
    QXModelAssetCharacter* hero = character("kInGameCurrency", 30);
    QXPObjectButtonUnlockCharacter* button = unlockButton(hero);
    // The look is worked out in update, so it is read only after one has run.
    button->update(0.1f);
    EXPECT_EQ(button->look(), QXPObjectButtonUnlockCharacter::kLookLocked);

    setCoins(29);
    button->activate();
    EXPECT_TRUE(logged("not enought coins to unlock"));
    EXPECT_FALSE(store()->isCharacterUnlocked(1));

    // Exactly the price is enough: 30 less 30 leaves 0, and the same press also selects the
    // character.
    setCoins(30);
    button->activate();
    EXPECT_TRUE(store()->isCharacterUnlocked(1));
    EXPECT_EQ(store()->selectedCharacter(), 1);
    EXPECT_EQ(scoreRecordForKey("")->coins.total, 0);
    button->update(0.1f);
    EXPECT_EQ(button->look(), QXPObjectButtonUnlockCharacter::kLookSelected);

    // Another character selected: this one shows unlocked and is selected again by a press.
    store()->setSelectedCharacter(0);
    button->update(0.1f);
    EXPECT_EQ(button->look(), QXPObjectButtonUnlockCharacter::kLookUnlocked);
    // The coins are at 0 by now, so selecting an unlocked character again cannot cost its price.
    button->activate();
    EXPECT_EQ(store()->selectedCharacter(), 1);
}

TEST_F(UnlockCharacter, AWebLinkUnlocksOnTheTenthUpdateAndATransparentButtonSelectsNothing)
{
    character("kFree");
    QXModelAssetCharacter* linked = character("kWebLink");
    QXPObjectButtonUnlockCharacter* button = unlockButton(linked);
    button->update(0.1f);
    button->activate();
    // The press only marks the unlock as pending. The update made before it does not count towards
    // the ten.
    EXPECT_TRUE(button->isUnlockPending());
    for (int i = 0; i < 9; ++i)
        button->update(0.1f);
    EXPECT_FALSE(store()->isCharacterUnlocked(1));
    // After nine updates the character is still locked; this tenth one unlocks and selects it.
    button->update(0.1f);
    EXPECT_TRUE(store()->isCharacterUnlocked(1));
    EXPECT_EQ(store()->selectedCharacter(), 1);

    store()->setSelectedCharacter(0);
    // The opacity is changed on the model the button reads. The look still becomes unlocked, but
    // the press is ignored and character 0 stays selected.
    button->model()->setOpacity(0.0f);
    button->update(0.1f);
    EXPECT_EQ(button->look(), QXPObjectButtonUnlockCharacter::kLookUnlocked);
    button->activate();
    EXPECT_EQ(store()->selectedCharacter(), 0);
}

TEST_F(UnlockCharacter, StoreAndRewardedVideoUnlocksCompleteInsideThePress)
{
    character("kFree");
    QXModelAssetCharacter* bought = character("kInAppPurchase");
    QXModelAssetCharacter* watched = character("kRewardedVideos");
    setString(bought, "Store Identifier", "hero.two");
    QXPObjectButtonUnlockCharacter* buy = unlockButton(bought);
    QXPObjectButtonUnlockCharacter* watch = unlockButton(watched);
    buy->update(0.1f);
    watch->update(0.1f);
    buy->activate();
    // Checked with no update after the press, so the purchase has to report back before activate
    // returns.
    EXPECT_TRUE(store()->isCharacterUnlocked(1));
    watch->activate();
    EXPECT_TRUE(store()->isCharacterUnlocked(2));
    // Each unlock selects its character, so the later press decides: index 2 replaces index 1.
    EXPECT_EQ(store()->selectedCharacter(), 2);
}

}  // namespace
