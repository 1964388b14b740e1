// Button models: the Back To destination map built from the screen-flow graph, the function
// and touch rules, and the button kinds' own rules.
#include <climits>
#include "catalog_ui_support.h"
#include "model/flow/QXModelLevelSection.h"
#include "model/flow/QXModelScreen.h"
#include "model/flow/QXNode.h"
#include "model/attributes/QXPAttributeAction.h"
#include "model/attributes/QXPAttributeBoolean.h"
#include "model/attributes/QXPAttributeEnum.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/catalog/QXModelObjectButtonKinds.h"

// Builds small screen-flow graphs and single button models, changes them through their attributes
// and checks what the buttons derive. The map tests link nodes, put a button on a node's screen,
// call rebuildBackToChoices and then read the list and the destination, so a changed link shows
// only after another rebuild. The rule tests set an attribute and then pass it to attributeChanged
// before they look at the visibility of the fields that depend on it. The remaining tests load a
// dictionary, copy or clone a button, or count showings, and compare the values read back.
USING_NS_CC;
using namespace qxuitest;

namespace {

// Graph helpers for the map tests. A test creates nodes, links them in a chosen order, adds a
// button with buttonOn and calls rebuildBackToChoices itself, because no helper does so.
class BackToMap : public RegistryTest {
protected:
    // Creates a named node and, if screenKey is not null, a screen with that key as its linked
    // model. A node made with a null key gets no screen here, so it must not be handed to
    // buttonOn, which adds the button to the linked model.
    template <class Node>
    Node* node(const char* className, const char* name, const char* screenKey)
    {
        Node* n = create<Node>(className);
        n->nameAttribute()->setValue(name);
        if (screenKey) {
            // The class name decides which kind of screen is created: a scene node gets a
            // QXModelScreenScene, any other node a QXModelScreen. Both are held as QXModelScreen,
            // which gives the two branches one type.
            QXModelScreen* screen = std::string(className) == "QXNodeScene"
                                        ? create<QXModelScreen>("QXModelScreenScene")
                                        : create<QXModelScreen>("QXModelScreen");
            screen->setKey(screenKey);
            n->setLinkedModel(screen);
        }
        return n;
    }
    QXNodeUI* ui(const char* name, const char* key) { return node<QXNodeUI>("QXNodeUI", name, key); }
    QXNodeScene* scene(const char* name, const char* key) { return node<QXNodeScene>("QXNodeScene", name, key); }

    // `from` gets an input side that leads to `to`.
    static void link(QXNode* from, QXNode* to)
    {
        // The side is named after its target, so a test can find a link again to cut it: linking
        // S1 to U1 adds "to U1" to S1.
        const std::string name = "to " + to->name();
        auto* side = static_cast<QXPAttributeAction*>(from->addAttribute(name, kQXAttrAction, 0, nullptr, 1));
        // The link runs from the new side to the target's input attribute, which makes `from` an
        // incoming neighbour of `to`. The map is built from such incoming links, starting at the
        // node that shows the button.
        side->linkTo(to->inputAttribute());
    }

    // Puts a back-to button on the node's screen with backTo as its key. The map is not built yet,
    // so a test can still change links or settings before the first rebuild.
    QXModelObjectButton* buttonOn(QXNodeUI* n, const char* backTo)
    {
        auto* button = create<QXModelObjectButton>("QXModelObjectButton");
        button->actionAttribute()->setValue("kBackToButton");
        // The button is told of the new action before the key is written, in the same order of
        // steps that ActionChangesShowBackTo checks.
        button->attributeChanged(button->attribute(QXModelObjectButton::kAction));
        button->backToAttribute()->setValue(backTo);
        n->linkedModel()->addChild(button);
        return button;
    }

    // Flattens the map to pairs of screen key and world node name so that whole lists can be
    // compared, order included. An entry whose node is null gets "-": K with node S2 becomes {"K",
    // "S2"}, and Options without a world becomes {"Options", "-"}.
    static std::vector<std::pair<std::string, std::string>> entries(const QXModelObjectButton* button)
    {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& entry : button->backToDestinations())
            out.emplace_back(entry.first, entry.second ? entry.second->name() : "-");
        return out;
    }
};

// U0 shows the button; S1 and U1 lead to U0, and S2 then S1 lead to U1 (screen K).
TEST_F(BackToMap, WorldsLeadingToAScreenAreListedInLinkOrder)
{
    // Node names and screen keys differ on purpose: entries report the node name S2, while
    // backToDestination gives the key World2 of that node's screen.
    QXNodeUI* u0 = ui("U0", "Home");
    QXNodeScene* s1 = scene("S1", "World1");
    QXNodeUI* u1 = ui("U1", "K");
    QXNodeScene* s2 = scene("S2", "World2");
    link(s1, u0);
    link(u1, u0);
    // S2 is linked to U1 before S1, and this order decides the expected list: S2 first, then S1.
    // S1's own link to U0, made earlier, adds no entry, since no UI screen lies between them.
    link(s2, u1);
    link(s1, u1);
    QXModelObjectButton* button = buttonOn(u0, "K");
    button->rebuildBackToChoices(u0);

    EXPECT_EQ(entries(button), (std::vector<std::pair<std::string, std::string>>{{"K", "S2"}, {"K", "S1"}}));
    EXPECT_EQ(button->backToScreen(), "K");
    // With two worlds behind screen K the key alone is ambiguous, so the field for choosing the
    // world has to be visible.
    EXPECT_TRUE(button->backToWorldAttribute()->isVisible());
    button->backToWorldAttribute()->setValue("World1");
    EXPECT_EQ(button->backToDestination(), "World1");  // two worlds: the chosen one

    // One world left: its screen is the destination, and "Back To World" hides again.
    s1->attributeNamed("to U1")->unlink();
    // Cutting "to U1" leaves S1's direct link to U0 in place, yet only the S2 entry remains after
    // the rebuild. This confirms that a world linked straight to the button's node is not offered.
    button->rebuildBackToChoices(u0);
    EXPECT_EQ(entries(button), (std::vector<std::pair<std::string, std::string>>{{"K", "S2"}}));
    // World1 was picked above, but with a single entry left its world decides and the earlier pick
    // no longer counts.
    EXPECT_EQ(button->backToDestination(), "World2");
    EXPECT_FALSE(button->backToWorldAttribute()->isVisible());
}

// Covers a graph without any scene node: each UI screen found still gets an entry, with a null
// node in place of the world.
TEST_F(BackToMap, ScreensReachedOnlyFromUiScreensHaveAnEntryWithoutWorld)
{
    QXNodeUI* home = ui("Home", "Home");
    QXNodeUI* options = ui("Options", "Options");
    QXNodeUI* credits = ui("Credits", "Credits");
    link(options, home);
    link(credits, options);
    link(options, credits);  // a cycle ends: each node is walked once
    QXModelObjectButton* button = buttonOn(home, "Options");
    button->rebuildBackToChoices(home);
    // Home's only incoming link comes from Options, and Credits is reached through it, yet Credits
    // is expected first. A change to the walk or to the map's ordering shows up here.
    EXPECT_EQ(entries(button), (std::vector<std::pair<std::string, std::string>>{{"Credits", "-"}, {"Options", "-"}}));
    EXPECT_EQ(button->backToScreen(), "Options");
    EXPECT_EQ(button->backToDestination(), "");  // one entry, no world

    // A key the map does not hold is still the destination as it stands.
    button->backToAttribute()->setValue("Elsewhere");
    // Three outcomes are kept apart: a listed key with a world gives the world's screen key, a
    // listed key without a world gives an empty destination, and an unlisted key is returned
    // unchanged while backToScreen is empty.
    EXPECT_EQ(button->backToScreen(), "");
    EXPECT_EQ(button->backToDestination(), "Elsewhere");
    button->rebuildBackToChoices(home);
    EXPECT_EQ(button->backToAttribute()->value(), "Elsewhere");  // kept while the node has links
}

// A node that nothing leads to has no place to go back to, so a rebuild empties both the list and
// the stored key. Elsewhere survived the rebuild in the test above only because that node had an
// incoming link.
TEST_F(BackToMap, ANodeWithoutIncomingLinksClearsTheKey)
{
    QXNodeUI* home = ui("Home", "Home");
    QXModelObjectButton* button = buttonOn(home, "Options");
    button->rebuildBackToChoices(home);
    EXPECT_EQ(button->backToAttribute()->value(), "");
    EXPECT_TRUE(button->backToDestinations().empty());

    // Refresh is switched off after the first rebuild has cleared the key. Writing the key again
    // and rebuilding then shows that the call returns without touching it; with refresh on, the
    // same call would clear it.
    controller()->setRefreshEnabled(false, false);
    button->backToAttribute()->setValue("Options");
    button->rebuildBackToChoices(home);
    EXPECT_EQ(button->backToAttribute()->value(), "Options");  // refresh off: nothing happens
}

TEST_F(BackToMap, OnlyPlainButtonsCopyTheMap)
{
    QXNodeUI* home = ui("Home", "Home");
    QXNodeUI* menu = ui("Menu", "Menu");
    link(menu, home);
    // Menu is entered from a world and from the UI screen Title. Only the world yields an entry,
    // {"Menu", "S"}; Title, which has no world behind it, is not listed here, unlike Credits in
    // the graph without worlds.
    link(scene("S", "World"), menu);
    link(ui("Title", "Title"), menu);
    QXModelObjectButton* source = buttonOn(home, "Menu");
    source->rebuildBackToChoices(home);
    // This must hold before going on: the checks below compare the copy with this list, and two
    // empty lists would match without proving anything.
    ASSERT_EQ(entries(source), (std::vector<std::pair<std::string, std::string>>{{"Menu", "S"}}));

    QXModelObjectButton* copy = static_cast<QXModelObjectButton*>(source->clone());
    EXPECT_EQ(copy->className(), "QXModelObjectButton");
    // No rebuild is run on the clone, so its entries can only have come from the source along with
    // the key.
    EXPECT_EQ(entries(copy), entries(source));
    EXPECT_EQ(copy->backToAttribute()->value(), "Menu");

    auto* lock = create<QXModelObjectButton>("QXModelObjectLockButton");
    // The lock button's map was never built in this test. Had copyFrom taken it over, the copy
    // would lose the Menu entry it got from the clone.
    copy->copyFrom(lock);
    EXPECT_EQ(entries(copy), entries(source));  // a kind's map is not taken
}

using ButtonRules = RegistryTest;

// Checks which functions count as flow functions, then how the touch attribute is bounded and
// evaluated.
TEST_F(ButtonRules, FlowFunctionsAndTouchEmulation)
{
    auto* button = create<QXModelObjectButton>("QXModelObjectButton");
    const std::pair<const char*, bool> functions[] = {
        {"kNoAction", true}, {"kPauseButton", true}, {"kStartCheckpointButton", true}, {"kStartButton", true},
        {"kBackButton", false}, {"kRestartButton", false}, {"kSomethingElse", false}};
    // One button serves all rows, so the answer must follow the current function and not one
    // remembered from an earlier row. An unknown key such as kSomethingElse counts as no flow
    // function.
    for (const auto& f : functions) {
        button->actionAttribute()->setValue(f.first);
        EXPECT_EQ(button->isFlowButton(), f.second) << f.first;
    }
    // A lock button counts as a flow button without its function being set first.
    EXPECT_TRUE(create<QXModelObjectLockButton>("QXModelObjectLockButton")->isFlowButton());

    QXPAttributeFloat* touch = static_cast<QXPAttributeFloat*>(button->attribute(QXModelObjectButton::kTouchEmulation));
    touch->setValue(5.0f);
    EXPECT_EQ(touch->value(), 1.0f);  // bounds -1 to 1
    touch->setValue(0.3f);
    // A plain value of 0.3 without curve keys gives no touch at 0.5.
    EXPECT_FALSE(button->isTouchEmulatedAt(0.5f, 1));
    // The two keys share 0.2 and run from 0 to 1, with the query at 0.5 between them. The same
    // query is true for 1 and false for 2, so keys count only under the number they were added
    // with.
    touch->addCurveKey(0.2f, 0.0f, 1);
    touch->addCurveKey(0.2f, 1.0f, 1);
    EXPECT_TRUE(button->isTouchEmulatedAt(0.5f, 1));
    EXPECT_FALSE(button->isTouchEmulatedAt(0.5f, 2));
}

// Runs the change in both directions, since showing the field for kBackToButton is not enough:
// another action has to hide it again.
TEST_F(ButtonRules, ActionChangesShowBackTo)
{
    auto* button = create<QXModelObjectButton>("QXModelObjectButton");
    button->actionAttribute()->setValue("kBackToButton");
    button->attributeChanged(button->actionAttribute());
    EXPECT_TRUE(button->backToAttribute()->isVisible());
    button->actionAttribute()->setValue("kExitButton");
    button->attributeChanged(button->actionAttribute());
    EXPECT_FALSE(button->backToAttribute()->isVisible());
}

// A new powerup or purchase button keeps "kNoAction" although powerup assets exist, and every
// refresh of the powerup choices hands back the key the button holds.
TEST_F(ButtonRules, PowerupChoicesKeepTheSelection)
{
    // The asset exists before the buttons are created, so there is already a choice that a new
    // button could wrongly start with.
    QXModel* powerup = stand_in("QXModelAssetPowerup", "Magnet");
    auto* powerupButton = create<QXModelObjectButtonPowerup>("QXModelObjectButtonPowerup");
    auto* purchase = create<QXModelObjectButtonPurchase>("QXModelObjectButtonPurchase");
    EXPECT_EQ(powerupButton->function(), "kNoAction");
    EXPECT_EQ(purchase->function(), "kNoAction");

    // A powerup is selected by its model id written as decimal text, so the key stays the same
    // whatever the asset is called.
    powerupButton->actionAttribute()->setValue(std::to_string(powerup->id()));
    purchase->actionAttribute()->setValue("12345");  // names no model: stays as read
    QXModelObjectButtonPowerup::refreshAllPowerupButtonChoices();
    QXModelObjectButtonPurchase::refreshAllPurchaseButtonChoices();
    stand_in("QXModelAssetPowerup", "Shield");  // the add hook refreshes both again
    // Both keys have now been through the explicit refresh and the one caused by adding Shield,
    // which also made the list of choices longer.
    EXPECT_EQ(powerupButton->function(), std::to_string(powerup->id()));
    EXPECT_EQ(purchase->function(), "12345");
}

TEST_F(ButtonRules, PowerupRefillValuesAndVisibility)
{
    auto* button = create<QXModelObjectButtonPowerup>("QXModelObjectButtonPowerup");
    // The dictionary repeats the button's own id next to the fields under test, so loading does
    // not bring in a different one.
    button->initWithDictionary(dict({{"id", str(std::to_string(button->id()))},
                                     {"Max Refill", value("value", "4.9")},
                                     {"Refill Timeout", value("value", "1e30")},
                                     {"Unlimited Use", value("value", "1")},
                                     {"Layering", value("selectedStringValue", "kUnderCharacter")}}));
    // The fraction is cut off, not rounded: 4.9 gives 4.
    EXPECT_EQ(button->maxRefill(), 4);
    EXPECT_EQ(button->refillTimeout(), INT_MAX);  // clamped, never an undefined conversion
    EXPECT_FALSE(button->isAboveCharacter());
    // Unlimited use makes the refill settings pointless, so both are hidden once the button is
    // told of the change.
    button->attributeChanged(button->attribute(QXModelObjectButtonPowerup::kUnlimitedUse));
    EXPECT_FALSE(button->attribute(QXModelObjectButtonPowerup::kMaxRefill)->isVisible());
    EXPECT_FALSE(button->attribute(QXModelObjectButtonPowerup::kRefillAtStart)->isVisible());
}

TEST_F(ButtonRules, PurchaseReadsTheOlderInAppFlag)
{
    // Both rows store kInGameCurrency as the method. With flag "1" the result is kInAppPurchase,
    // so the older flag wins over the stored method; with "0" the two agree.
    const std::pair<const char*, const char*> cases[] = {{"1", "kInAppPurchase"}, {"0", "kInGameCurrency"}};
    for (const auto& c : cases) {
        auto* purchase = create<QXModelObjectButtonPurchase>("QXModelObjectButtonPurchase");
        purchase->initWithDictionary(dict({{"id", str(std::to_string(purchase->id()))},
                                           {"In App Purchase", value("value", c.first)},
                                           {"Purchase Method", value("selectedStringValue", "kInGameCurrency")}}));
        EXPECT_EQ(purchase->isInAppPurchase(), std::string(c.second) == "kInAppPurchase") << c.first;
        EXPECT_EQ(textAt(purchase->getDictionary(), "Purchase Method", "selectedStringValue"), c.second);
        // The flag is only read. Saving writes the method alone, so a saved button no longer
        // carries two settings that could disagree.
        EXPECT_EQ(textAt(purchase->getDictionary(), "In App Purchase"), "<absent>");
    }
}

// One row: the interval as text, as a data file holds it, and the visibility expected after each
// call of countAppearance.
struct AppearanceCase {
    const char* interval;
    std::vector<bool> visible;  // first showings after a reset
};

TEST_F(ButtonRules, PurchaseAppearsOnEveryNthShowing)
{
    // Showing n is visible when n + 1 is a multiple of the interval's absolute value. For 3 that
    // is showings 2 and 5, for 2 it is 1, 3 and 5, for 1 every one. The rows for 0 and -2 expect
    // the button to be always visible and to behave like 2.
    const AppearanceCase cases[] = {
        {"3", {false, true, false, false, true, false, false}},
        {"2", {true, false, true, false, true}},
        {"1", {true, true, true}},
        {"0", {true, true, true}},
        {"-2", {true, false, true}},
        // At the integer limits the countdown must neither overflow nor change the pattern.
        {"-2147483648", {false, false, false}},
        {"-3e9", {false, false, false}},
        {"2147483647", {false, false, false}},
    };
    for (const AppearanceCase& c : cases) {
        // Each row needs its own button, because the countdown carries over from one showing to
        // the next.
        auto* purchase = create<QXModelObjectButtonPurchase>("QXModelObjectButtonPurchase");
        purchase->initWithDictionary(dict({{"id", str(std::to_string(purchase->id()))},
                                           {"Interval", value("value", c.interval)}}));
        std::vector<bool> seen;
        for (size_t i = 0; i < c.visible.size(); ++i) {
            // The count comes first: countAppearance decides this showing and isVisibleNow only
            // reports it.
            purchase->countAppearance();
            seen.push_back(purchase->isVisibleNow());
        }
        EXPECT_EQ(seen, c.visible) << "interval " << c.interval;
    }
    auto* purchase = create<QXModelObjectButtonPurchase>("QXModelObjectButtonPurchase");
    purchase->resetAppearanceCounter();
    // hide lasts only until the next count: with the default interval, the following showing
    // brings the button back.
    purchase->hide();
    EXPECT_FALSE(purchase->isVisibleNow());
    purchase->countAppearance();
    EXPECT_TRUE(purchase->isVisibleNow());
}

TEST_F(ButtonRules, PurchaseMethodShowsTheFieldItUses)
{
    auto* purchase = create<QXModelObjectButtonPurchase>("QXModelObjectButtonPurchase");
    using P = QXModelObjectButtonPurchase;
    const std::pair<const char*, P::Slot> cases[] = {
        {"kInAppPurchase", P::kStoreIdentifier}, {"kRewardedVideos", P::kAdNetwork}, {"kInGameCurrency", P::kPrice}};
    // The same button goes through all methods, so each round must also hide the field that the
    // previous one showed. For kRewardedVideos only kAdNetwork may be visible.
    for (const auto& c : cases) {
        static_cast<QXPAttributeEnum*>(purchase->attribute(P::kPurchaseMethod))->setValue(c.first);
        purchase->attributeChanged(purchase->attribute(P::kPurchaseMethod));
        for (P::Slot slot : {P::kPrice, P::kStoreIdentifier, P::kAdNetwork})
            EXPECT_EQ(purchase->attribute(slot)->isVisible(), slot == c.second) << c.first;
    }
    static_cast<QXPAttributeEnum*>(purchase->attribute(P::kType))->setValue("kPurchaseRemoveAds");
    purchase->attributeChanged(purchase->attribute(P::kType));
    EXPECT_FALSE(purchase->actionAttribute()->isVisible());
    // The type is still kPurchaseRemoveAds at this point, so the quantity is checked with both
    // settings in force.
    static_cast<QXPAttributeBoolean*>(purchase->attribute(P::kBuyAndUse))->setValue(true);
    purchase->attributeChanged(purchase->attribute(P::kBuyAndUse));
    EXPECT_FALSE(purchase->attribute(P::kQuantity)->isVisible());
}

// A sound button accepts a function only from another sound button. The plain button's kExitButton
// is replaced by kMuteAllSound, while kMuteSoundEffects is taken over by copyFrom and by clone
// alike.
TEST_F(ButtonRules, CopyingOntoASoundButtonSelectsMuteAllUnlessTheSourceIsOne)
{
    auto* sound = create<QXModelObjectButtonSoundControl>("QXModelObjectButtonSoundControl");
    auto* plain = create<QXModelObjectButton>("QXModelObjectButton");
    plain->actionAttribute()->setValue("kExitButton");
    sound->copyFrom(plain);
    EXPECT_EQ(sound->function(), "kMuteAllSound");
    auto* other = create<QXModelObjectButtonSoundControl>("QXModelObjectButtonSoundControl");
    other->actionAttribute()->setValue("kMuteSoundEffects");
    sound->copyFrom(other);
    EXPECT_EQ(sound->function(), "kMuteSoundEffects");
    EXPECT_EQ(static_cast<QXModelObjectButton*>(other->clone())->function(), "kMuteSoundEffects");
}

TEST_F(ButtonRules, LockButtonSceneChoicesAndRules)
{
    auto* lock = create<QXModelObjectLockButton>("QXModelObjectLockButton");
    auto* inWorld = create<QXModelLevelSection>("QXModelLevelSection");
    auto* elsewhere = create<QXModelLevelSection>("QXModelLevelSection");
    // The two sections differ only in their parent screen, 7 and 8, so the offers can be told
    // apart by world.
    inWorld->setParentScreenId(7);
    elsewhere->setParentScreenId(8);
    // No section belongs to screen 0, so nothing is offered and the key stays empty.
    lock->fillSceneItems(0);
    EXPECT_EQ(lock->scene(), "");
    lock->fillSceneItems(7);
    EXPECT_EQ(lock->scene(), std::to_string(inWorld->id()));  // an empty key takes the first offer

    using L = QXModelObjectLockButton;
    static_cast<QXPAttributeEnum*>(lock->attribute(L::kDestination))->setValue("kSceneDestination");
    lock->attributeChanged(lock->attribute(L::kDestination));
    EXPECT_TRUE(lock->attribute(L::kWorld)->isVisible());
    EXPECT_TRUE(lock->attribute(L::kScene)->isVisible());
    // The test never sets the lock button's function; it follows from the destination: kNoAction
    // for a chosen scene, kRestartButton for the next one.
    EXPECT_EQ(lock->function(), "kNoAction");
    static_cast<QXPAttributeEnum*>(lock->attribute(L::kDestination))->setValue("kNextSceneDestination");
    lock->attributeChanged(lock->attribute(L::kDestination));
    EXPECT_EQ(lock->function(), "kRestartButton");
    // The next scene needs no choice of world, so the field shown for the previous destination
    // must disappear again.
    EXPECT_FALSE(lock->attribute(L::kWorld)->isVisible());
    // Each way of unlocking shows its own field, so a price in game currency leaves the store
    // identifier hidden.
    static_cast<QXPAttributeEnum*>(lock->attribute(L::kUnlock))->setValue("kInGameCurrency");
    lock->attributeChanged(lock->attribute(L::kUnlock));
    EXPECT_TRUE(lock->attribute(L::kPrice)->isVisible());
    EXPECT_FALSE(lock->attribute(L::kStoreIdentifier)->isVisible());
}

// Unlike the lock button's scene key, an empty character key does not take the first offer: it
// stays empty with Hero present, also after update. The character shows up in the log instead, as
// its name and id joined by a dot.
TEST_F(ButtonRules, CharacterUnlockListsCharactersAndKeepsItsKey)
{
    QXModel* hero = stand_in("QXModelAssetCharacter", "Hero");
    auto* button = create<QXModelObjectButtonCharacterUnlock>("QXModelObjectButtonCharacterUnlock");
    EXPECT_EQ(button->character(), "");
    button->update(0.0f);
    EXPECT_EQ(button->character(), "");
    EXPECT_TRUE(logged("update: Hero." + std::to_string(hero->id())));
}

}  // namespace
