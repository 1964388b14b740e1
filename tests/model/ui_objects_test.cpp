// UI object models, the unlocker, and the choice refreshes the controller runs when loading ends.
#include <cstdlib>
#include "catalog_ui_support.h"
#include "director/CCEngineReset.h"
#include "base/CCFileUtils.h"
#include "label/CCLabelBMFont.h"
#include "model/flow/QXModelScreen.h"
#include "model/QXModelServices.h"
#include "model/resources/QXModelFont.h"
#include "model/flow/QXNode.h"
#include "model/attributes/QXPAttributeAction.h"
#include "model/attributes/QXPAttributeEnum.h"
#include "model/catalog/QXLockMap.h"
#include "model/catalog/QXModelObjectButtonKinds.h"
#include "model/catalog/QXModelObjectUi.h"
#include "model/catalog/QXModelObjectUnlocker.h"

USING_NS_CC;
using namespace qxuitest;

namespace {

// Both suites in this file use this fixture through aliases, which gives them separate names with
// the same set-up and clean-up.
class UiObjectsBase : public RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        ccResetEngine();
    }
    void TearDown() override
    {
        // Hooks set by a test may hold references to its locals, which no longer exist here, so
        // they are replaced before the registry is torn down. The lock map is shared by the whole
        // process too and would carry names into the next test.
        QXModelServices::shared() = QXModelServices();
        QXLockMap::shared().clear();
        ccResetEngine();
        RegistryTest::TearDown();
    }
    // Builds an entry for model and sets its id last, so an "id" among the items would be
    // overwritten.
    static CCDictionary* entryOf(QXModel* model, std::initializer_list<std::pair<const char*, CCObject*>> items)
    {
        CCDictionary* entry = dict(items);
        entry->setObject(str(std::to_string(model->id())), "id");
        return entry;
    }
};
using UiObjects = UiObjectsBase;

TEST_F(UiObjects, LabelSizeIsWrittenOnlyForAUserText)
{
    // Created before the label, which has no "Font" value and falls back to this one.
    QXModel* font = controller()->createModel("QXModelFont");
    auto* label = create<QXModelObjectLabel>("QXModelObjectLabel");
    EXPECT_EQ(static_cast<QXModel*>(label->font()), font);  // an empty "Font" takes the first font
    label->initWithDictionary(entryOf(label, {{"Text", value("value", "Hello")}, {"calculatedSize", str("{120,40}")}}));
    EXPECT_EQ(label->calculatedSize(), CCSize(120, 40));
    EXPECT_EQ(textAt(label->getDictionary(), "calculatedSize"), "{120.000,40.000}");
    EXPECT_EQ(label->defaultSize(), CCSize(120, 40));

    // The same size goes in, but the action makes this a score label. The stored size is then
    // neither written back nor used, and defaultSize() falls back to 100 by 100.
    auto* score = create<QXModelObjectLabel>("QXModelObjectLabel");
    score->initWithDictionary(entryOf(score, {{"Action", value("selectedStringValue", "kScoreVector")},
                                              {"Text", value("value", "Hello")},
                                              {"calculatedSize", str("{120,40}")}}));
    EXPECT_EQ(textAt(score->getDictionary(), "calculatedSize"), "<absent>");
    EXPECT_EQ(score->defaultSize(), CCSize(100, 100));
}

TEST_F(UiObjects, LabelFontMustBeAFont)
{
    QXModel* notAFont = controller()->createModel("QXModelObjectButton");
    auto* label = create<QXModelObjectLabel>("QXModelObjectLabel");
    // The id exists but belongs to a button. The lookup has to report the wrong type and give null
    // instead of a miscast pointer, and without a font the stored 10 by 10 size is not used
    // either.
    label->initWithDictionary(entryOf(label, {{"Font", value("selectedStringValue", std::to_string(notAFont->id()))},
                                              {"Text", value("value", "Hi")},
                                              {"calculatedSize", str("{10,10}")}}));
    EXPECT_EQ(label->font(), nullptr);
    EXPECT_TRUE(logged("object type id mismatch"));
    EXPECT_EQ(label->defaultSize(), CCSize(100, 100));
}

// One row of the label table. expected is the cocos2d alignment value: 0 for left, 1 for centre, 2
// for right.
struct AlignmentCase {
    const char* action;
    const char* alignment;
    int expected;
    bool textVisible;
    bool scoreVisible;
};

TEST_F(UiObjects, LabelAlignmentAndVisibilityFollowTheAction)
{
    // A user text stays centred although its row asks for right, and a name that is no alignment
    // gives centre as well. The text attribute shows for the user text, the amount for scores, and
    // neither for the other two actions.
    const AlignmentCase cases[] = {
        {"kCustomVector", "kCCTextAlignmentRight", 1, true, false},
        {"kScoreVector", "kCCTextAlignmentRight", 2, false, true},
        {"kScoreVector", "kCCTextAlignmentLeft", 0, false, true},
        {"kStartSceneName", "kSomethingElse", 1, false, false},
        {"kLoadingCounter", "kCCTextAlignmentLeft", 0, false, false},
    };
    for (const AlignmentCase& c : cases) {
        auto* label = create<QXModelObjectLabel>("QXModelObjectLabel");
        label->initWithDictionary(entryOf(label, {{"Action", value("selectedStringValue", c.action)},
                                                  {"Alignment", value("selectedStringValue", c.alignment)}}));
        EXPECT_EQ(label->textAlignment(), c.expected) << c.action << " " << c.alignment;
        EXPECT_EQ(label->attribute(QXModelObjectLabel::kText)->isVisible(), c.textVisible) << c.action;
        EXPECT_EQ(label->attribute(QXModelObjectLabel::kAmount)->isVisible(), c.scoreVisible) << c.action;
        EXPECT_EQ(label->attribute(QXModelObjectLabel::kAutohide)->isVisible(),
                  std::string(c.action) != "kLoadingCounter");
    }
}

TEST_F(UiObjects, StartSceneLabelShowsTheCheckpointSectionName)
{
    QXModel* section = controller()->createModel("QXModelLevelSection");
    section->nameAttribute()->setValue("Forest");
    auto* label = create<QXModelObjectLabel>("QXModelObjectLabel");
    static_cast<QXPAttributeEnum*>(label->attribute(QXModelObjectLabel::kAction))->setValue("kStartSceneName");
    std::string text = "unchanged";
    EXPECT_FALSE(label->initialText(text));  // no checkpoint: section id 0
    EXPECT_TRUE(logged(" secene ID: 0"));
    // The hook is asked at the time of the call, so installing it after the failed attempt is
    // enough. With the section's id to go by, initialText() finds the model and returns its name.
    QXModelServices::shared().checkpointSectionId = [section]() { return static_cast<int>(section->id()); };
    EXPECT_TRUE(label->initialText(text));
    EXPECT_EQ(text, "Forest");
    EXPECT_TRUE(logged(" secene NAME: Forest"));
}

TEST_F(UiObjects, GroupsHoldTheirObjectsButNeverThemselves)
{
    auto* group = create<QXModelObjectGroup>("QXModelObjectGroup");
    QXModel* image = controller()->createModel("QXModelObjectImage");
    QXModel* character = controller()->createModel("QXModelObjectAssetCharacter");
    QXModel* screen = controller()->createModel("QXModelScreen");  // not an object
    // Of the four ids one survives: 9999 is not registered, the group may not contain itself, and
    // the screen is not an object. The retain count shows that no self reference was kept, as a
    // group retaining itself could never be freed.
    loadConnections("QXModelObjectGroup",
                    {entryOf(group, {{"objects", ids({image->id(), 9999, group->id(), screen->id()})}})});
    EXPECT_EQ(group->children()->count(), 1u);
    EXPECT_FALSE(group->hasSeveralObjects());
    EXPECT_FALSE(group->containsCharacter());
    EXPECT_EQ(group->retainCount(), 1u);  // the registry's reference only

    // A second load adds to the group instead of replacing its content, so the image is still
    // there and the count reaches 2.
    loadConnections("QXModelObjectGroup", {entryOf(group, {{"objects", ids({character->id()})}})});
    EXPECT_TRUE(group->hasSeveralObjects());
    EXPECT_TRUE(group->containsCharacter());
    EXPECT_TRUE(group->containsObject(image));
    CCDictionary* written = group->getConnectionsDictionary();
    EXPECT_EQ(written->objectForKey("components"), nullptr);
    EXPECT_EQ(dynamic_cast<CCArray*>(written->objectForKey("objects"))->count(), 2u);
}

TEST_F(UiObjects, InstanceForwardingEndsOnSelfReferencesAndRings)
{
    auto* unit = create<QXModelObject>("QXModelObjectAssetUnit");
    auto* a = create<QXModelObjectInstance>("QXModelObjectInstance");
    auto* b = create<QXModelObjectInstance>("QXModelObjectInstance");
    auto* self = create<QXModelObjectInstance>("QXModelObjectInstance");
    // a and b point at each other, and self at itself. The self reference is dropped on loading,
    // while both links of the ring are kept.
    loadConnections("QXModelObjectInstance", {entryOf(a, {{"reference", str(std::to_string(b->id()))}}),
                                              entryOf(b, {{"reference", str(std::to_string(a->id()))}}),
                                              entryOf(self, {{"reference", str(std::to_string(self->id()))}})});
    EXPECT_EQ(self->referencedModel(), nullptr);
    EXPECT_EQ(a->referencedModel(), b);
    // referencedModel() takes one step, resolvedReference() follows the chain to its end. A ring
    // has no end, so the walk must stop with null, and the forwarded questions get neutral
    // answers: no spawner, rate 0, no sprite.
    EXPECT_EQ(a->resolvedReference(), nullptr);
    EXPECT_FALSE(a->isSpawner());
    EXPECT_EQ(a->spawnRate(), 0.0f);
    EXPECT_EQ(a->displaySprite(), nullptr);

    // Pointing b at a real object opens the ring. a now resolves through b to unit but still
    // writes b's id, its own direct reference.
    b->setReference(unit);
    EXPECT_EQ(a->resolvedReference(), unit);
    EXPECT_EQ(textAt(a->getConnectionsDictionary(), "reference"), std::to_string(b->id()));
}

TEST_F(UiObjects, InstanceCopiesTakeTheSourceReferenceOrMinusOne)
{
    auto* unit = create<QXModelObject>("QXModelObjectImage");
    auto* source = create<QXModelObjectInstance>("QXModelObjectInstance");
    auto* empty = create<QXModelObjectInstance>("QXModelObjectInstance");
    source->setReference(unit);
    auto* copy = dynamic_cast<QXModelObjectInstance*>(source->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->referencedModel(), unit);
    // Copying from an instance without a reference clears the one the copy had, and referenceId()
    // then answers -1.
    copy->copyFrom(empty);
    EXPECT_EQ(copy->referencedModel(), nullptr);
    EXPECT_EQ(copy->referenceId(), -1);
}

TEST_F(UiObjects, ObserverAndAccelerometerShowWhatTheirTypeUses)
{
    auto* accelerometer = create<QXModelObjectAccelerometer>("QXModelObjectAccelerometer");
    // The rotate type hides both the accelerometer's own axes attribute and the manipulator's
    // control style.
    accelerometer->initWithDictionary(entryOf(accelerometer, {{"Control Type", value("selectedStringValue",
                                                                                     "kControlTypeRotate")}}));
    EXPECT_FALSE(accelerometer->attribute(QXModelObjectAccelerometer::kActiveAxes)->isVisible());
    EXPECT_FALSE(accelerometer->manipulatorAttribute(QXModelObjectManipulator::kControlStyle)->isVisible());
    EXPECT_EQ(accelerometer->defaultSize(), CCSize(60, 60));

    auto* observer = create<QXModelObjectEventObserver>("QXModelObjectEventObserver");
    using E = QXModelObjectEventObserver;
    const std::pair<const char*, bool> limits[] = {
        {"kScoreBestCoins", true}, {"kGameOver", false}, {"kLastScene", false}, {"kSecondPlay", false}};
    for (const auto& c : limits) {
        static_cast<QXPAttributeEnum*>(observer->attribute(E::kEventType))->setValue(c.first);
        // The test reports the change itself, then reads the two attributes that depend on the
        // event type. Of the four types one shows the limit and another the number of plays.
        observer->attributeChanged(observer->attribute(E::kEventType));
        EXPECT_EQ(observer->attribute(E::kLimitNumber)->isVisible(), c.second) << c.first;
        EXPECT_EQ(observer->attribute(E::kPlaysBeforeRedirect)->isVisible(), std::string(c.first) == "kSecondPlay");
    }
    // Hidden, not saveable inherited attributes write no "visible".
    EXPECT_EQ(textAt(observer->getDictionary(), "Rotation", "visible"), "<absent>");
}

// --- unlocker --------------------------------------------------------------------------------------

TEST_F(UiObjects, CharacterUnlockMarksEveryCharacterOfThatNameAndSaves)
{
    // Registration order gives the indexes: Hopper 0, Rocket 1, and Nova both 2 and 3.
    for (const char* name : {"Hopper", "Rocket", "Nova", "Nova"})
        stand_in("QXModelAssetCharacter", name);
    std::vector<int> unlocked;
    int saves = 0;
    // Both hooks write to locals of this test by reference, so they must not be called once it has
    // returned; TearDown() replaces them.
    QXModelServices::shared().unlockCharacter = [&](int index) { unlocked.push_back(index); };
    QXModelServices::shared().saveProgress = [&]() { ++saves; };

    auto* unlocker = create<QXModelObjectUnlocker>("QXModelObjectUnlocker");
    unlocker->applyCharacterUnlock();  // empty "Object": nothing at all
    EXPECT_EQ(saves, 0);
    unlocker->initWithDictionary(dict({{"id", str(std::to_string(unlocker->id()))},
                                       {"Object", value("selectedStringValue", "Nova")}}));
    // The entry names no unlock type, and the character unlock applies. Both Novas go through the
    // hook, but progress is saved once, not once per character.
    unlocker->applyCharacterUnlock();
    EXPECT_EQ(unlocked, (std::vector<int>{2, 3}));
    EXPECT_EQ(saves, 1);
    unlocker->applyButtonUnlock();  // wrong type: nothing
    EXPECT_TRUE(QXLockMap::shared().empty());
}

TEST_F(UiObjects, ButtonUnlockByNameOrByCheckpointSection)
{
    // Makes a lock button and enters its name in the lock map, where a new name starts out locked.
    // The map is keyed by name, so an unlock by section has to go from the button's scene to its
    // name.
    auto lockButton = [this](const char* name, const char* destination, const char* scene) {
        auto* lock = create<QXModelObjectLockButton>("QXModelObjectLockButton");
        lock->initWithDictionary(dict({{"id", str(std::to_string(lock->id()))}, {"Name", value("value", name)},
                                       {"Destination", value("selectedStringValue", destination)},
                                       {"Scene", value("selectedStringValue", scene)}}));
        QXLockMap::shared().lockedStateForName(name);
        return lock;
    };
    lockButton("Forest", "kSceneDestination", "12");
    lockButton("Cave", "kSceneDestination", "13");
    lockButton("Nodes", "kNodesDestination", "12");
    // The checkpoint is section 12 and its successor 13, matching the scenes of Forest and Cave.
    // Nodes also has scene 12 but another destination, so neither unlock by section may open it.
    QXModelServices::shared().checkpointSectionId = []() { return 12; };
    QXModelServices::shared().nextSectionInScene = [](int id) { return id + 1; };

    auto* unlocker = create<QXModelObjectUnlocker>("QXModelObjectUnlocker");
    auto setObject = [&](const char* object) {
        unlocker->initWithDictionary(dict({{"id", str(std::to_string(unlocker->id()))},
                                           {"Unlock Type", value("selectedStringValue", "kButtonUnlock")},
                                           {"Object", value("selectedStringValue", object)}}));
    };
    setObject("kUnlockCurrent");
    unlocker->applyButtonUnlock();
    // A reference, so later unlocks show through it. find() gives a pointer to the flag, true for
    // locked, and null for a name that was not entered.
    const QXLockMap& locks = QXLockMap::shared();
    EXPECT_FALSE(*locks.find("Forest"));
    EXPECT_TRUE(*locks.find("Cave"));
    EXPECT_TRUE(*locks.find("Nodes"));
    setObject("kUnlockNext");
    unlocker->applyButtonUnlock();
    EXPECT_FALSE(*locks.find("Cave"));
    setObject("Secret Door");  // a name no button has is still entered, unlocked
    unlocker->applyButtonUnlock();
    ASSERT_NE(locks.find("Secret Door"), nullptr);
    EXPECT_FALSE(*locks.find("Secret Door"));
    EXPECT_TRUE(*locks.find("Nodes"));
}

// --- refreshes at the end of loading ---------------------------------------------------------------

// While loading, refresh is off and nothing is offered; switching it back on runs every refresh
// once. Each hands back the key the data gave, and the Back To map reflects the graph.
TEST_F(UiObjects, RefreshAtTheEndOfLoadingKeepsEveryKeyAndBuildsTheMaps)
{
    controller()->setRefreshEnabled(false, false);
    QXModel* powerup = stand_in("QXModelAssetPowerup", "Magnet");
    stand_in("QXModelAssetCharacter", "Hopper");
    auto* powerupButton = create<QXModelObjectButtonPowerup>("QXModelObjectButtonPowerup");
    powerupButton->actionAttribute()->setValue(std::to_string(powerup->id()));
    auto* characterButton = create<QXModelObjectButtonCharacterUnlock>("QXModelObjectButtonCharacterUnlock");
    // Keys are set while no choices are offered. 77 and, further down, Level 3 have to outlive the
    // rebuild of the lists, even where no choice matches them.
    characterButton->initWithDictionary(dict({{"id", str(std::to_string(characterButton->id()))},
                                              {"Character", value("selectedStringValue", "77")}}));
    auto* unlocker = create<QXModelObjectUnlocker>("QXModelObjectUnlocker");
    unlocker->initWithDictionary(dict({{"id", str(std::to_string(unlocker->id()))},
                                       {"Unlock Type", value("selectedStringValue", "kButtonUnlock")},
                                       {"Object", value("selectedStringValue", "Level 3")}}));
    auto* label = create<QXModelObjectLabel>("QXModelObjectLabel");
    static_cast<QXPAttributeEnum*>(label->attribute(QXModelObjectLabel::kWorld))->setValue("kGlobal");

    // A world S leads to the menu, which leads to the screen with a Back To button.
    QXModelScreen* homeScreen = QXModelScreen::screenForKey("Home");
    // The button sits on Home and names Menu as the screen to go back to. Following the links
    // backwards from Home leads to Menu and from there to the world, the destination expected at
    // the end.
    auto* back = create<QXModelObjectButton>("QXModelObjectButton");
    back->actionAttribute()->setValue("kBackToButton");
    back->attributeChanged(back->actionAttribute());
    back->backToAttribute()->setValue("Menu");
    homeScreen->addChild(back);
    auto* home = create<QXNodeUI>("QXNodeUI");
    home->setLinkedModel(homeScreen);
    auto* menu = create<QXNodeUI>("QXNodeUI");
    menu->setLinkedModel(QXModelScreen::screenForKey("Menu"));
    auto* world = create<QXNodeScene>("QXNodeScene");
    world->setLinkedModel(QXModelScreenScene::sceneForKey("Forest"));
    // Adds an action attribute to one node and links it to the input of the other, which makes one
    // edge of the graph.
    auto linkTo = [](QXNode* from, QXNode* to, const char* name) {
        static_cast<QXPAttributeAction*>(from->addAttribute(name, kQXAttrAction, 0, nullptr, 1))
            ->linkTo(to->inputAttribute());
    };
    linkTo(menu, home, "Options");
    linkTo(world, menu, "UI");
    EXPECT_TRUE(back->backToDestinations().empty());  // nothing rebuilt while loading

    controller()->setRefreshEnabled(true, true);
    EXPECT_EQ(powerupButton->function(), std::to_string(powerup->id()));
    EXPECT_EQ(characterButton->character(), "77");
    EXPECT_EQ(unlocker->object(), "Level 3");
    EXPECT_EQ(label->world(), "kGlobal");
    // The size is asserted first because begin() of an empty map must not be dereferenced. The
    // entry's value is the world node, and the destination is the key of its scene, Forest.
    ASSERT_EQ(back->backToDestinations().size(), 1u);
    EXPECT_EQ(back->backToDestinations().begin()->second, world);
    EXPECT_EQ(back->backToDestination(), "Forest");
    EXPECT_TRUE(logged("update: Hopper."));  // the character-unlock list was rebuilt
}

}  // namespace

namespace {

using LabelNode = UiObjectsBase;

TEST_F(LabelNode, BuildTextAnchorsTracksAndSetsTheUserText)
{
    // mkdtemp() replaces the X characters in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/qx_label_XXXXXX";
    const std::string root = mkdtemp(pattern);
    // Files are looked up below this empty directory, so the first buildText() finds no font.
    CCFileUtils::sharedFileUtils()->setResourceRoot(root);
    auto* font = create<QXModelFont>("QXModelFont");
    auto* label = create<QXModelObjectLabel>("QXModelObjectLabel");
    label->initWithDictionary(dict({{"id", str(std::to_string(label->id()))}, {"Text", value("value", "Go!")},
                                    {"Tracking", value("value", "3.9")}}));
    EXPECT_EQ(label->buildText(), nullptr);  // no font file

    const std::string fixtures = std::string(QX_SOURCE_DIR) + "/tests/engine/fixtures/";
    // The font description goes to the path the model works out for itself, while the image keeps
    // its own name in data/fonts.
    std::system(("mkdir -p '" + root + "/data/fonts' && cp '" + fixtures + "font.png' '" + root +
                 "/data/fonts/' && cp '" + fixtures + "font.fnt' '" + root + "/" + font->fontFilePath() + "'")
                    .c_str());
    // The same label succeeds now, so the earlier failure is not remembered. The caller owns the
    // node and releases it after use.
    CCLabelBMFont* node = label->buildText();
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->getString(), "Go!");
    EXPECT_EQ(node->getAnchorPoint(), ccp(0.5f, 0.5f));  // a user text is centred
    node->release();

    static_cast<QXPAttributeEnum*>(label->attribute(QXModelObjectLabel::kAction))->setValue("kScoreVector");
    // Right alignment puts the anchor at x = 1, so the text ends at its position and grows to the
    // left.
    static_cast<QXPAttributeEnum*>(label->attribute(QXModelObjectLabel::kAlignment))->setValue("kCCTextAlignmentRight");
    node = label->buildText();
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->getString(), "0");  // the runtime sets score texts
    EXPECT_EQ(node->getAnchorPoint(), ccp(1.0f, 0.5f));
    node->release();
    // The root is process-wide and is reset before its directory is deleted.
    CCFileUtils::sharedFileUtils()->setResourceRoot("");
    std::system(("rm -rf '" + root + "'").c_str());
}

}  // namespace
