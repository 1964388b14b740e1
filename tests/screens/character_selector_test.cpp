// The character selector: paging, selection, prices and every unlock path.
#include "controls_support.h"
#include "host/platform/QXAdController.h"
#include "host/platform/QXPurchaseService.h"
#include "input/CCTouchDispatcher.h"
#include "label/CCLabelBMFont.h"
#include "menu/CCMenuItem.h"
#include "model/catalog/QXModelAssetCharacter.h"
#include "model/catalog/QXModelObjectUi.h"
#include "screens/objects/QXPControlObjects.h"
#include "screens/objects/QXPObjectCharacterSelector.h"

using namespace cocos2d;

namespace qxscreens {
namespace {

// The selector sits at design (568, 320): view (568, 320).
constexpr float kCentreX = 568.0f;
constexpr float kCentreViewY = 320.0f;

// Fixture for one selector under a retained root node. Tests create their characters first and the
// selector after them; the order of the character() calls gives the page index, so the first one
// made is page 0. The store, the coins and the touch dispatcher are shared state, which is why
// TearDown empties more than the node tree.
class CharacterSelectorTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        registerControlObjects();
        root = CCNode::create();
        // create() returns an autoreleased node; the retain keeps it, and the selectors added to
        // it, until TearDown releases it.
        root->retain();
    }
    void TearDown() override
    {
        // The dispatcher retains its delegates, so they go first. Otherwise a selector registered
        // there would outlive the release of the root.
        director()->getTouchDispatcher()->removeAllDelegates();
        root->release();
        // Both services are singletons; purging them keeps one test's purchases and videos from
        // reaching the next.
        QXPurchaseService::purgeSharedInstance();
        QXAdController::purgeSharedInstance();
        ControlsTest::TearDown();
    }

    // Only the purchase method has to be given; price, product and link matter just to the methods
    // that use them. The model is registered with the controller, so tests can ignore the returned
    // pointer.
    QXModelAssetCharacter* character(const char* name, const char* method, float price = 0.0f, const char* id = "",
                                     const char* link = "")
    {
        auto* made = make<QXModelAssetCharacter>("QXModelAssetCharacter");
        made->nameAttribute()->setValue(name);
        setEnum(made, "Purchase Method", method);
        setFloat(made, "Price", price);
        setString(made, "Store Identifier", id);
        setString(made, "Web Link", link);
        return made;
    }
    // The horizontal scale of 6 decides how touches map to pages: the default spread of 200 is
    // 1200 points on screen, so a tap needs a smaller spread to turn a page.
    QXPObjectCharacterSelector* selector(float spread = 200.0f, bool names = true)
    {
        auto* model = make<QXModelObjectCharacterSelector>("QXModelObjectCharacterSelector");
        // The enum's key is the font's id as text, so the font model has to exist before the value
        // is set.
        setEnum(model, "Label Name", std::to_string(font()->id()));
        setBool(model, "Label Visibility", names);
        setFloat(model, "Spread", spread);
        model->setPosition(ccp(kCentreX, 320.0f));
        model->setScale(ccp(6.0f, 2.0f));
        QXPObjectCharacterSelector* made = QXPObjectCharacterSelector::create(model);
        root->addChild(made);
        return made;
    }
    static QXPSettingsController* store() { return QXPSettingsController::sharedInstance(); }
    // This is a reference into the live record, so tests set the balance and read the charge
    // through the same object.
    static QXPScoreValue<int>& coins() { return scoreRecordForKey("")->coins; }
    // Began and ended come at the same point with no move between, which makes this a tap and not
    // a drag. dx is in screen points from the centre. A failed ASSERT leaves only this helper; the
    // calling test runs on.
    void tap(QXPObjectCharacterSelector* s, float dx)
    {
        Finger finger;
        ASSERT_TRUE(s->ccTouchBegan(finger.at(kCentreX + dx, kCentreViewY), nullptr));
        s->ccTouchEnded(finger.touch(), nullptr);
    }

    CCNode* root = nullptr;
};

TEST_F(CharacterSelectorTest, CoinsUnlockOnlyWhenTheTotalCoversThePriceAndNeverTwice)
{
    character("Hero", "kFree");
    character("Knight", "kInGameCurrency", 100.0f);
    // Half a coin above the balance: 100 does not cover 100.5. A price cut to a whole number would
    // let this one through.
    character("Wizard", "kInGameCurrency", 100.5f);
    coins().total = 100;
    coins().current = 80;
    QXPObjectCharacterSelector* s = selector();
    // The refusal is tried while the total is still 100. After Knight is paid for it would be 0,
    // and the half coin would no longer decide anything.
    s->unlockCharacter(2);
    EXPECT_FALSE(store()->isCharacterUnlocked(2));
    EXPECT_TRUE(logged("not enought coins to unlock"));
    EXPECT_EQ(coins().total, 100);

    s->unlockCharacter(1);
    EXPECT_TRUE(store()->isCharacterUnlocked(1));
    EXPECT_EQ(store()->selectedCharacter(), 1);
    EXPECT_EQ(coins().total, 0);
    EXPECT_EQ(coins().current, 0);  // never above the total

    // With 500 in the record a second charge would be affordable and would show as 400.
    coins().total = 500;
    s->unlockCharacter(1);  // already unlocked: no second charge
    EXPECT_EQ(coins().total, 500);
    s->unlockCharacter(7);  // no such character
    s->unlockCharacter(-1);
    EXPECT_EQ(coins().total, 500);
}

// The unlock button acts on the current page, so each step picks its character with setCurrentPage
// first. Results are checked right after the press with no update between: here the purchase and
// the video both complete inside the call.
TEST_F(CharacterSelectorTest, EveryPurchaseMethodHasItsPath)
{
    character("Hero", "kFree");
    character("Bought", "kInAppPurchase", 0.0f, "hero.pack");
    character("NoProduct", "kInAppPurchase", 0.0f, "");
    character("Watched", "kRewardedVideos");
    QXPObjectCharacterSelector* s = selector();
    s->setCurrentPage(1);
    s->onUnlockButton(nullptr);
    EXPECT_TRUE(store()->isCharacterUnlocked(1));
    // A purchase started from the selector logs under the purchase button's tag, so the text to
    // look for is the same for both.
    EXPECT_TRUE(logged("[QXPObjectButtonPurchase] purchase did complete: hero.pack"));
    // An empty identifier names no product: nothing is bought.
    log.clear();
    s->setCurrentPage(2);
    s->onUnlockButton(nullptr);
    EXPECT_FALSE(store()->isCharacterUnlocked(2));
    // This means something only because the log was cleared: the line for hero.pack contains the
    // same words.
    EXPECT_FALSE(logged("purchase did complete"));
    s->setCurrentPage(3);
    s->onUnlockButton(nullptr);
    EXPECT_TRUE(store()->isCharacterUnlocked(3));
    EXPECT_EQ(store()->selectedCharacter(), 3);
}

// The web link path is delayed. The press only records a request for the page shown at that
// moment, and later updates complete it.
TEST_F(CharacterSelectorTest, AWebLinkUnlocksTheRequestedPageOnTheTenthFrame)
{
    character("Hero", "kFree");
    character("Linked", "kWebLink", 0.0f, "", "");
    character("Dear", "kInGameCurrency", 50.0f);
    QXPObjectCharacterSelector* s = selector();
    s->setCurrentPage(1);
    s->onUnlockButton(nullptr);
    EXPECT_TRUE(s->unlockPending());
    s->setCurrentPage(2);  // the carousel moves on meanwhile
    // Nine updates must leave the page locked and the tenth must unlock it, so an early and a late
    // unlock both fail here.
    for (int i = 0; i < 9; ++i)
        s->update(1.0f / 60.0f);
    EXPECT_FALSE(store()->isCharacterUnlocked(1));
    s->update(1.0f / 60.0f);
    EXPECT_TRUE(store()->isCharacterUnlocked(1));
    // Page 2 is the current one when the request completes; it would be unlocked if the page were
    // read then and not at the press.
    EXPECT_FALSE(store()->isCharacterUnlocked(2));
    EXPECT_FALSE(s->unlockPending());
}

TEST_F(CharacterSelectorTest, AStoredPageOutsideThePagesShowsTheFirstAndLeavesTheStore)
{
    character("Hero", "kFree");
    character("Knight", "kFree");
    // Set before the selector is built, because the start page is taken from the store at
    // creation. With two characters the valid pages are 0 and 1, so 7 is outside.
    store()->setSelectedCharacter(7);
    QXPObjectCharacterSelector* s = selector();
    EXPECT_EQ(s->currentPage(), 0);
    EXPECT_STREQ(s->nameLabel()->getString(), "Hero");
    for (int i = 0; i < 5; ++i)
        s->update(1.0f / 60.0f);
    // Several frames later the result is unchanged: the selector neither chases the stored 7 nor
    // writes its own page 0 over it.
    EXPECT_EQ(s->currentPage(), 0);
    EXPECT_EQ(store()->selectedCharacter(), 7);
    // The store's selection changing elsewhere moves the carousel there.
    store()->setSelectedCharacter(1);
    s->update(1.0f / 60.0f);
    EXPECT_EQ(s->currentPage(), 1);
}

// With no pages there is no current character to look up, so the update, both buttons and a tap
// must each cope with an empty list. The touch is still claimed, which tap() asserts.
TEST_F(CharacterSelectorTest, WithoutCharactersTheSelectorBuildsAndIgnoresEverything)
{
    QXPObjectCharacterSelector* s = selector();
    EXPECT_TRUE(s->pages().empty());
    EXPECT_NE(s->priceLabel(), nullptr);
    s->update(0.1f);
    s->onUnlockButton(nullptr);
    s->onSuggestionButton(nullptr);
    tap(s, 150.0f);
    EXPECT_EQ(s->currentPage(), 0);
}

// A tap turns the page in ccTouchEnded itself, so no update is needed between taps. The characters
// are free, so arriving on a page also selects it in the store.
TEST_F(CharacterSelectorTest, TapsMoveOnePageAndStayWithinThePages)
{
    character("Hero", "kFree");
    character("Knight", "kFree");
    character("Wizard", "kFree");
    // Scale 6: a page of 40 points in the selector's space is 240 on screen.
    QXPObjectCharacterSelector* s = selector(40.0f);
    tap(s, 150.0f);  // right of the centre by more than half the spread
    EXPECT_EQ(s->currentPage(), 1);
    EXPECT_EQ(store()->selectedCharacter(), 1);
    // In the selector's space 50 / 6 is about 8.3, under half the spread of 20, while 150 / 6 = 25
    // is over it.
    tap(s, 50.0f);  // less than half: stays
    EXPECT_EQ(s->currentPage(), 1);
    tap(s, 150.0f);
    EXPECT_EQ(s->currentPage(), 2);
    tap(s, 150.0f);  // the last page's right side
    EXPECT_EQ(s->currentPage(), 2);
    tap(s, -150.0f);
    EXPECT_EQ(s->currentPage(), 1);
}

// Half of a zero spread is 0, so a bare comparison would take both taps as page turns. The closing
// update runs a frame with that spread as well.
TEST_F(CharacterSelectorTest, ASpreadOfZeroMovesNoPageOnATap)
{
    character("Hero", "kFree");
    character("Knight", "kFree");
    QXPObjectCharacterSelector* s = selector(0.0f);
    tap(s, 150.0f);
    tap(s, -150.0f);
    EXPECT_EQ(s->currentPage(), 0);
    s->update(0.1f);
}

// Slowing is compared after one frame on the first page and on a middle one. From 36, page 1 keeps
// 36 * 0.94 = 33.84, and page 0 loses a further 0.7 factor, leaving about 23.69.
TEST_F(CharacterSelectorTest, AFlingLosesMoreSpeedOnTheEndPages)
{
    for (const char* name : {"A", "B", "C"})
        character(name, "kFree");
    for (int page : {0, 1}) {
        // The selector opens on the stored page, so this picks the page without a carousel
        // movement that could disturb the speed.
        store()->setSelectedCharacter(page);
        QXPObjectCharacterSelector* s = selector();
        Finger finger;
        ASSERT_TRUE(s->ccTouchBegan(finger.at(kCentreX, kCentreViewY), nullptr));
        s->ccTouchMoved(finger.at(kCentreX + 30.0f, kCentreViewY), nullptr);
        EXPECT_TRUE(s->dragging());
        EXPECT_FLOAT_EQ(s->velocity(), 36.0f);
        s->ccTouchEnded(finger.touch(), nullptr);
        s->update(1.0f / 60.0f);
        EXPECT_NEAR(s->velocity(), page == 0 ? 36.0f * 0.94f * 0.7f : 36.0f * 0.94f, 1e-3f) << page;
        // Two selectors are built in turn; the first has to leave the dispatcher and the root
        // before the next one opens.
        director()->getTouchDispatcher()->removeDelegate(s);
        s->removeFromParent();
    }
}

TEST_F(CharacterSelectorTest, HiddenSelectorsTakeNoTouches)
{
    character("Hero", "kFree");
    QXPObjectCharacterSelector* s = selector();
    // The parent is hidden, not the selector, so the touch check has to look up the tree and not
    // just at its own flag.
    root->setVisible(false);
    Finger finger;
    EXPECT_FALSE(s->ccTouchBegan(finger.at(kCentreX, kCentreViewY), nullptr));
    // Shown again, so that the next refusal can come only from the point lying 400 to the side.
    root->setVisible(true);
    EXPECT_FALSE(s->ccTouchBegan(finger.at(kCentreX + 400.0f, kCentreViewY), nullptr));
}

TEST_F(CharacterSelectorTest, LabelsShowPricesOfCoinCharactersAndTheName)
{
    character("Hero", "kFree");
    // The label drops the fraction: 75.9 reads 75, where rounding would give 76. The coin check
    // keeps the fraction, as the 100.5 price in the first test shows.
    character("Knight", "kInGameCurrency", 75.9f);
    QXPObjectCharacterSelector* s = selector();
    ASSERT_NE(s->nameLabel(), nullptr);
    s->update(0.0f);
    EXPECT_STREQ(s->nameLabel()->getString(), "Hero");
    EXPECT_FALSE(s->priceLabel()->isVisible());
    s->setCurrentPage(1);
    s->update(0.0f);
    EXPECT_STREQ(s->nameLabel()->getString(), "Knight");
    EXPECT_STREQ(s->priceLabel()->getString(), "75");
    EXPECT_TRUE(s->priceLabel()->isVisible());
    EXPECT_EQ(store()->selectedCharacter(), 0);  // a locked page selects nothing

    // Turning names off leaves out only the name label, so nameLabel() can be null while
    // priceLabel() is there.
    QXPObjectCharacterSelector* priceOnly = selector(200.0f, false);
    EXPECT_NE(priceOnly->priceLabel(), nullptr);
    EXPECT_EQ(priceOnly->nameLabel(), nullptr);
}

// A character bought and selected elsewhere (the character-unlock button) comes to the middle
// with its name; a selector opened on a stored page shows that page in the middle at once.
TEST_F(CharacterSelectorTest, ThePageInTheMiddleCarriesItsNameAndStartsThere)
{
    character("Hero", "kFree");
    character("Knight", "kInGameCurrency", 20.0f);
    QXPObjectCharacterSelector* s = selector(220.0f);
    s->update(1.0f / 60.0f);
    EXPECT_STREQ(s->nameLabel()->getString(), "Hero");
    // Unlocking and selecting are separate steps in the store. Done directly like this they charge
    // no coins, and the selector learns of them in its next update.
    store()->unlockCharacter(1);
    store()->setSelectedCharacter(1);
    s->update(1.0f / 60.0f);
    EXPECT_EQ(s->currentPage(), 1);
    EXPECT_STREQ(s->nameLabel()->getString(), "Knight");
    EXPECT_FALSE(s->priceLabel()->isVisible());

    // A stored index outside the pages moves to page 0 and names it, the store left alone.
    store()->setSelectedCharacter(5);
    s->update(1.0f / 60.0f);
    EXPECT_EQ(s->currentPage(), 0);
    EXPECT_STREQ(s->nameLabel()->getString(), "Hero");
    EXPECT_EQ(store()->selectedCharacter(), 5);

    store()->setSelectedCharacter(1);
    QXPObjectCharacterSelector* reopened = selector(220.0f);
    // A single frame comes before the check, so the offset shows that the carousel was placed on
    // page 1 and did not slide there.
    reopened->update(1.0f / 60.0f);
    EXPECT_NEAR(reopened->offset(), -220.0f, 0.5f);  // page 1 at x = 220 + offset = 0
    EXPECT_STREQ(reopened->nameLabel()->getString(), "Knight");
}

TEST_F(CharacterSelectorTest, TheSuggestionGoesOnceItsCharacterIsUnlockedAnotherWay)
{
    character("Hero", "kFree");
    character("Knight", "kInGameCurrency", 60.0f);
    character("Wizard", "kInGameCurrency", 500.0f);
    // The balance is set before the selector is built because the suggestion is read without an
    // update. 60 is within 100 and 500 is not, so Knight is the one candidate.
    coins().total = 100;
    QXPObjectCharacterSelector* s = selector();
    EXPECT_EQ(s->suggestion(), 1);  // the only affordable locked one
    s->setCurrentPage(1);
    s->onUnlockButton(nullptr);
    EXPECT_EQ(coins().total, 40);
    // After an unlock by the other button the suggestion is dropped in the update. The 40 coins
    // left do not reach Wizard's 500, so nothing replaces it.
    s->update(0.0f);
    EXPECT_EQ(s->suggestion(), -1);
    s->onSuggestionButton(nullptr);
    EXPECT_EQ(coins().total, 40);
}

TEST_F(CharacterSelectorTest, TheSuggestionButtonUnlocksTheSuggestedCharacter)
{
    character("Hero", "kFree");
    character("Knight", "kInGameCurrency", 60.0f);
    coins().total = 100;
    QXPObjectCharacterSelector* s = selector();
    ASSERT_EQ(s->suggestion(), 1);
    s->onSuggestionButton(nullptr);
    EXPECT_TRUE(store()->isCharacterUnlocked(1));
    EXPECT_EQ(s->currentPage(), 1);
    // Here the suggestion is gone without an update, which is what keeps a quick second press from
    // acting on Knight again.
    EXPECT_EQ(s->suggestion(), -1);
    EXPECT_EQ(coins().total, 40);
    s->onSuggestionButton(nullptr);  // a second press before the next frame
    EXPECT_EQ(coins().total, 40);
}

// Runs the selector inside a real menu screen, where the screen's own button handler pays and
// unlocks. Knight is the only locked character, so a random pick has one possible result and page
// 1 can be expected.
TEST_F(CharacterSelectorTest, TheRandomUnlockButtonOnlyMovesTheSelector)
{
    character("Hero", "kFree");
    character("Knight", "kInGameCurrency", 60.0f);
    coins().total = 100;
    QXModelScreen* menu = uiScreen("Menu");
    auto* model = make<QXModelObjectCharacterSelector>("QXModelObjectCharacterSelector");
    setFloat(model, "Spread", 200.0f);
    menu->addChild(model);
    QXModelObjectButton* unlock = button(menu, "kUnlockCharacter", "Unlock");
    startGraph(node("QXNodeUI", menu));
    flow()->pushUi("Load", false);
    runCurrent();
    auto* ui = dynamic_cast<QXPScreenUi*>(running());
    ASSERT_NE(ui, nullptr);
    QXPObjectCharacterSelector* s = ui->characterSelector();
    ASSERT_NE(s, nullptr);
    ui->onUnlockCharacterButton(fakeFor(unlock));
    EXPECT_EQ(s->currentPage(), 1);
    EXPECT_EQ(coins().total, 40);
    // In this frame the selector sees the store's new selection. Following it must not count as
    // another purchase, so the total stays at 100 - 60 = 40.
    frame();
    EXPECT_EQ(coins().total, 40);
}

}  // namespace
}  // namespace qxscreens
