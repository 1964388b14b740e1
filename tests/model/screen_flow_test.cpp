// Screen and scene models, and the screen-flow nodes that link them.
#include "catalog_ui_support.h"
#include "model/flow/QXModelComponent.h"
#include "model/QXModelGeneralSettings.h"
#include "model/flow/QXModelLevelSection.h"
#include "model/flow/QXModelObject.h"
#include "model/flow/QXModelScreen.h"
#include "model/QXModelServices.h"
#include "model/flow/QXNode.h"
#include "model/attributes/QXPAttributeAction.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/catalog/QXModelObjectButton.h"

// Builds screens, scenes and flow nodes in the model registry, by hand or from dictionaries, and
// checks how they read, write, copy, link and free themselves. Reading has two passes: attributes
// come first, then connections, which name other models by id, so those models have to exist by
// then. ScreenModels covers keys, children, banners, scene settings and the move of older settings
// into components. FlowNodes covers nodes that show a screen and lead to one another through
// linked attributes.
USING_NS_CC;
using namespace qxuitest;

namespace {

// Stands in for the world-settings components until their catalog classes are registered.
class WorldSettingsComponent : public QXModelComponent {
public:
    explicit WorldSettingsComponent(const char* className, std::initializer_list<const char*> floats)
        : QXModelComponent(className)
    {
        // Attributes are looked up by this exact text, so the names passed in have to match the
        // lookups letter for letter, "Froce Min" included.
        for (const char* name : floats)
            addAttribute(name, kQXAttrFloat);
    }
};

class ScreenModels : public RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        if (!controller()->hasCreator("QXModelComponentDeletionThreshold"))
            controller()->registerClass("QXModelComponentDeletionThreshold", []() -> QXModel* {
                return new WorldSettingsComponent("QXModelComponentDeletionThreshold",
                                                  {"Back Deletion Threshold", "Sides Deletion Threshold"});
            });
        if (!controller()->hasCreator("QXModelComponentForcedMovement"))
            controller()->registerClass("QXModelComponentForcedMovement", []() -> QXModel* {
                return new WorldSettingsComponent("QXModelComponentForcedMovement",
                                                  {"Froce Min", "Force Max", "Force Increase"});
            });
    }
    void TearDown() override
    {
        // The services are shared by the whole process; putting back a default set keeps a hook
        // such as adsRemoved from reaching the next test.
        QXModelServices::shared() = QXModelServices();
        RegistryTest::TearDown();
    }

    // The cast is unchecked and the lookup result is used directly, so the component must have a
    // float attribute of this name.
    static float componentValue(QXModel* component, const char* name)
    {
        return static_cast<QXPAttributeFloat*>(component->attributeNamed(name))->value();
    }
};

TEST_F(ScreenModels, KeysFramesAndTheLoopFlagReadAndWrite)
{
    loadAttributes("QXModelScreen",
                   {dict({{"className", str("QXModelScreen")}, {"id", str("100")}, {"key", str("QXPScreenLoading")},
                          {"openFrames", str("12")}, {"closeFrames", str("")}, {"loopIdleAnimation", str("0")}}),
                    dict({{"className", str("QXModelScreen")}, {"id", str("101")}, {"key", str("Menu")}})});
    // The data says "QXPScreenLoading", yet the screen answers to "QXPScreenStart": the key is
    // renamed while reading, and the new one is written back below.
    QXModelScreen* start = QXModelScreen::screenForKey("QXPScreenStart");
    EXPECT_EQ(start->id(), 100u);
    EXPECT_EQ(start->openFrames(), 12);
    EXPECT_EQ(start->closeFrames(), 0);  // empty text keeps the constructed value
    EXPECT_TRUE(start->loopIdleAnimation());  // only the presence of the key counts

    CCDictionary* written = start->getDictionary();
    EXPECT_EQ(textAt(written, "key"), "QXPScreenStart");
    // The data has no idleFrames, so 40 is the constructed value.
    EXPECT_EQ(textAt(written, "idleFrames"), "40");
    EXPECT_EQ(textAt(written, "loopIdleAnimation"), "1");
    // An unset flag has to be left out when writing. Since the mere presence of the key counts as
    // true, a written "0" would come back as true.
    EXPECT_EQ(textAt(QXModelScreen::screenForKey("Menu")->getDictionary(), "loopIdleAnimation"), "<absent>");
}

// The loading screen asks for its model before the data is read: the placeholder it gets must
// neither push the data's start screen out of the registry nor shadow it afterwards.
TEST_F(ScreenModels, TheDataStartScreenWinsOverTheLoadingPlaceholder)
{
    QXModelScreen* placeholder = QXModelScreen::screenForKey("QXPScreenStart");
    const unsigned int placeholderId = placeholder->id();
    // The placeholder is registered under its key, so asking again returns it instead of making a
    // second one.
    EXPECT_EQ(QXModelScreen::screenForKey("QXPScreenStart"), placeholder);

    // The data screen is given the placeholder's id on purpose, so that the two collide in id as
    // well as in key.
    loadAttributes("QXModelScreen", {dict({{"className", str("QXModelScreen")},
                                           {"id", str(std::to_string(placeholderId))},
                                           {"key", str("QXPScreenStart")}, {"idleFrames", str("90")}})});
    QXModelScreen* found = QXModelScreen::screenForKey("QXPScreenStart");
    EXPECT_NE(found, placeholder);
    EXPECT_EQ(found->id(), placeholderId);
    EXPECT_EQ(found->idleFrames(), 90);
    // The id is read again here because loading gave the placeholder a new one; placeholderId now
    // belongs to the data screen.
    EXPECT_EQ(controller()->modelById(placeholder->id()), placeholder);  // moved, still registered
    EXPECT_EQ(controller()->modelsOfClass("QXModelScreen").size(), 2u);
}

TEST_F(ScreenModels, UnknownAndEmptyKeysMakeRegisteredScreensWithFreshKeys)
{
    create<QXModelScreen>("QXModelScreen")->setKey("QXPScreenUi 1");
    create<QXModelScreen>("QXModelScreen")->setKey("QXPScreenUi 3");
    // Keys 1 and 3 are taken, so the lowest free number, 2, is chosen rather than one past the
    // highest.
    EXPECT_EQ(QXModelScreen::uniqueScreenKey(), "QXPScreenUi 2");
    // An empty key stands for "make me a new one" and gets the unique key, whereas an unknown key
    // such as "Pause" is kept as given.
    QXModelScreen* fresh = QXModelScreen::screenForKey("");
    EXPECT_EQ(fresh->key(), "QXPScreenUi 2");
    EXPECT_EQ(controller()->modelById(fresh->id()), fresh);
    QXModelScreen* named = QXModelScreen::screenForKey("Pause");
    EXPECT_EQ(named->key(), "Pause");
    EXPECT_EQ(named->name(), "Untitled");
    EXPECT_EQ(QXModelScreen::screenForKey("Pause"), named);
    // Scenes are looked up among scenes only.
    QXModelScreenScene* scene = QXModelScreenScene::sceneForKey("Pause");
    // The cast makes this a comparison of two screen pointers. A plain screen with the key "Pause"
    // exists, but the scene lookup passes over it and makes a scene.
    EXPECT_NE(static_cast<QXModelScreen*>(scene), named);
    // Scene keys have a prefix and numbering of their own, so the screens numbered above do not
    // push this one past 1.
    EXPECT_EQ(QXModelScreenScene::sceneForKey("")->key(), "QXPScreenScene 1");
}

TEST_F(ScreenModels, ChildrenComeFromConnectionsAndAreFoundByExactClass)
{
    QXModelScreen* screen = create<QXModelScreen>("QXModelScreen");
    QXModel* button = controller()->createModel("QXModelObjectButton");
    QXModel* lock = controller()->createModel("QXModelObjectLockButton");
    // No model has the id 999, so it is dropped and three listed ids give two children; the list
    // written back also has two.
    loadConnections("QXModelScreen",
                    {dict({{"id", str(std::to_string(screen->id()))}, {"children", ids({button->id(), 999, lock->id()})}})});
    ASSERT_EQ(screen->childCount(), 2u);
    // The lock button is not returned, because the class name has to match exactly.
    EXPECT_EQ(screen->childrenOfClass("QXModelObjectButton"), std::vector<QXModel*>{button});
    EXPECT_EQ(QXModelScreen::screenContainingObject(lock), screen);
    CCArray* written = dynamic_cast<CCArray*>(screen->getConnectionsDictionary()->objectForKey("children"));
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->count(), 2u);

    QXModelScreen* bare = create<QXModelScreen>("QXModelScreen");
    // A missing "children" entry is not an error: the screen stays empty and a warning is logged.
    loadConnections("QXModelScreen", {dict({{"id", str(std::to_string(bare->id()))}})});
    EXPECT_TRUE(logged("[QXModelScreen] warning no children for restore connection"));
}

// A screen listing itself, or a screen that holds it, among its "children" is refused, so
// copies end; a ring made behind its back through children() ends too.
TEST_F(ScreenModels, ScreensNeverHoldThemselves)
{
    QXModelScreen* a = create<QXModelScreen>("QXModelScreen");
    QXModelScreen* b = create<QXModelScreen>("QXModelScreen");
    QXModelScreenScene* scene = QXModelScreenScene::sceneForKey("Loop");
    QXModel* button = controller()->createModel("QXModelObjectButton");
    auto entry = [](QXModel* m, std::initializer_list<unsigned int> children) {
        return dict({{"id", str(std::to_string(m->id()))}, {"children", ids(children)}});
    };
    // Here a lists itself, b and the button, and loses only itself. When b's entry is read, a
    // already holds b, so a is refused there and b stays empty. With the entries swapped, b would
    // come to hold a first and the refusal would fall on the other side.
    loadConnections("QXModelScreen", {entry(a, {a->id(), b->id(), button->id()}), entry(b, {a->id()})});
    loadConnections("QXModelScreenScene", {entry(scene, {scene->id(), button->id()})});
    EXPECT_EQ(a->childCount(), 2u);
    EXPECT_EQ(b->childCount(), 0u);
    EXPECT_EQ(scene->childCount(), 1u);
    EXPECT_TRUE(logged("refused child " + std::to_string(a->id()) + ", the screen would hold itself"));
    EXPECT_TRUE(logged("refused child " + std::to_string(scene->id())));
    // The same check guards addChild, which reports the refusal by returning false.
    EXPECT_FALSE(b->addChild(a));
    // The relation runs one way, from the holder down to what it holds.
    EXPECT_TRUE(a->holdsDescendant(b));
    EXPECT_FALSE(b->holdsDescendant(a));

    auto* copy = dynamic_cast<QXModelScreen*>(a->clone());
    ASSERT_NE(copy, nullptr);
    // Both children are copied, the nested screen b as well as the button.
    EXPECT_EQ(copy->childCount(), 2u);

    // A ring through the raw list: the walk and the copy each end.
    b->children()->addObject(a);
    // After the raw insertion b holds a and a holds b, so the walk from b comes back to b. It has
    // to report that and stop instead of going round again.
    EXPECT_TRUE(b->holdsDescendant(b));
    auto* ringCopy = dynamic_cast<QXModelScreen*>(a->clone());
    ASSERT_NE(ringCopy, nullptr);
    ASSERT_EQ(ringCopy->childCount(), 2u);
    // The order of children survives copying, so index 0 is the copy of b. The list hands out
    // plain CCObject pointers, hence the step through QXModel before the checked cast.
    auto* bCopy = dynamic_cast<QXModelScreen*>(static_cast<QXModel*>(ringCopy->children()->objectAtIndex(0)));
    ASSERT_NE(bCopy, nullptr);
    EXPECT_EQ(bCopy->childCount(), 0u);  // a's copy was already being made
}

// Models holding each other in rings (screens, a scene in its own list, groups listing each
// other) are all freed by clean. Each is held
// here once more to see that nothing else holds it afterwards; the leak-checking build also
// checks the second, unheld ring.
TEST_F(ScreenModels, CleanFreesModelsThatHoldEachOther)
{
    std::vector<QXModel*> held;
    // Round 0 retains its models so their counts can be read after clean. Round 1 keeps nothing,
    // so its rings have to disappear entirely through clean.
    for (int round = 0; round < 2; ++round) {
        QXModelScreen* a = create<QXModelScreen>("QXModelScreen");
        QXModelScreen* b = create<QXModelScreen>("QXModelScreen");
        a->addChild(b);
        // Going through children() avoids the refusal in addChild; otherwise the ring under test
        // could not be made.
        b->children()->addObject(a);
        QXModelScreenScene* scene = QXModelScreenScene::sceneForKey("Ring");
        scene->children()->addObject(scene);
        QXModel* g1 = controller()->createModel("QXModelObjectGroup");
        QXModel* g2 = controller()->createModel("QXModelObjectGroup");
        auto group = [](QXModel* g, QXModel* other) {
            return dict({{"id", str(std::to_string(g->id()))}, {"objects", ids({other->id()})}});
        };
        loadConnections("QXModelObjectGroup", {group(g1, g2), group(g2, g1)});
        // This confirms that the group ring exists, since without it the counts below would prove
        // nothing about groups.
        ASSERT_EQ(static_cast<QXModelObject*>(g1)->groupMembers()->count(), 1u);
        if (round == 0) {
            held = {a, b, scene, g1, g2};
            // The extra retain keeps the pointers valid after clean.
            for (QXModel* m : held) m->retain();
        }
        controller()->clean();
    }
    for (QXModel* m : held) {
        // A count of 1 is the test's own hold. Anything higher would mean that a ring or the
        // registry still holds the model.
        EXPECT_EQ(m->retainCount(), 1u) << m->className();
        // This gives up the last hold and frees the model.
        m->release();
    }
}

TEST_F(ScreenModels, BannerFollowsItsFrequencyTheNetworkAndTheRemoveAdsFlag)
{
    QXModelScreen* screen = create<QXModelScreen>("QXModelScreen");
    screen->initWithDictionary(dict({{"id", str(std::to_string(screen->id()))},
                                     {"Ad Banner Freq.", value("value", "3")},
                                     {"Ad Banner", value("selectedStringValue", "kAdMob")}}));
    // With a frequency of 3, counters 0 and 1 show no banner while 2 and 3 do: the counter starts
    // at 0, so 2 stands for the third opening.
    const bool expected[] = {false, false, true, true};
    for (int counter = 0; counter < 4; ++counter) {
        screen->setBannerOpenCounter(counter);
        EXPECT_EQ(screen->shouldShowBanner(), expected[counter]) << counter;
    }
    // The counter is still 3 from the loop, a value that showed the banner a moment ago, so the
    // false below is due to the remove-ads flag.
    QXModelServices::shared().adsRemoved = []() { return true; };
    EXPECT_FALSE(screen->shouldShowBanner());
    // With the hook cleared, the flag cannot account for the next false, which comes after
    // switching to kNoAds.
    QXModelServices::shared().adsRemoved = nullptr;
    screen->initWithDictionary(dict({{"id", str(std::to_string(screen->id()))},
                                     {"Ad Banner", value("selectedStringValue", "kNoAds")}}));
    EXPECT_FALSE(screen->shouldShowBanner());
}

TEST_F(ScreenModels, SceneFrameAndEdgeStates)
{
    QXModelScreenScene* scene = create<QXModelScreenScene>("QXModelScreenScene");
    scene->initWithDictionary(dict({{"id", str(std::to_string(scene->id()))},
                                    {"objectFrameRect", str("{{10,20},{300,400}}")},
                                    {"objectFrameEdgeState_3", str("2")}}));
    EXPECT_EQ(scene->objectFrameRect(), CCRect(10, 20, 300, 400));
    // The number at the end of the key is the edge index, so "objectFrameEdgeState_3" fills index
    // 3.
    EXPECT_EQ(scene->objectFrameEdgeState(3), 2);
    EXPECT_EQ(scene->objectFrameEdgeState(4), 0);
    // An index with no state behind it, below or above the range, answers 0.
    EXPECT_EQ(scene->objectFrameEdgeState(-1), 0);
    CCDictionary* written = scene->getDictionary();
    // The rectangle is written with four decimals, although it was read from whole numbers.
    EXPECT_EQ(textAt(written, "objectFrameRect"), "{{10.0000,20.0000},{300.0000,400.0000}}");
    // An edge state of 0 is written too, not left out as a default.
    EXPECT_EQ(textAt(written, "objectFrameEdgeState_0"), "0");
    // Ads and music are the start screen's business in a scene: not saveable there.
    EXPECT_FALSE(scene->QXModelScreen::attribute(QXModelScreen::kMusic)->isSaveable());
}

// One older scene and the outcome expected for it. The first three fields are the texts stored in
// its data, with speedMin used for both the lowest and the highest speed; the two flags tell which
// components must exist after reading.
struct LegacyCase {
    const char* back;
    const char* sides;
    const char* speedMin;
    bool deletionComponent;
    bool movementComponent;
};

// Older scenes kept thresholds and forced movement as world attributes; reading their
// connections moves values that differ from the neutral ones into components.
TEST_F(ScreenModels, OlderWorldSettingsMoveIntoComponents)
{
    // The neutral values are 300, 550 and 0, and the first case moves nothing. In the second, 250
    // alone is enough for a deletion component. In the third, 551 brings the deletion component
    // and a speed of 3 the movement component.
    const LegacyCase cases[] = {
        {"300", "550", "0", false, false},
        {"250", "550", "0", true, false},
        {"300", "551", "3", true, true},
    };
    for (const LegacyCase& c : cases) {
        QXModelScreenScene* scene = create<QXModelScreenScene>("QXModelScreenScene");
        const std::string id = std::to_string(scene->id());
        scene->initWithDictionary(dict({{"id", str(id)},
                                        {"Back Deletion Threshold", value("value", c.back)},
                                        {"Sides Deletion Threshold", value("value", c.sides)},
                                        {"Game Speed Min", value("value", c.speedMin)},
                                        {"Game Speed Max", value("value", c.speedMin)}}));
        // The old attribute is made visible on purpose, so that finding it hidden afterwards is
        // the work of the connection pass.
        scene->QXModelScreenScene::attribute(QXModelScreenScene::kBackDeletionThreshold)->show();
        // The entry holds nothing but the id: the move is part of reading connections and needs no
        // link in the data.
        loadConnections("QXModelScreenScene", {dict({{"id", str(id)}})});
        EXPECT_EQ(scene->deletionThresholdComponent() != nullptr, c.deletionComponent) << c.back;
        EXPECT_EQ(scene->forcedMovementComponent() != nullptr, c.movementComponent) << c.speedMin;
        EXPECT_FALSE(scene->QXModelScreenScene::attribute(QXModelScreenScene::kBackDeletionThreshold)->isVisible());
        if (QXModel* component = scene->deletionThresholdComponent()) {
            // Both sides turn text into a number in the same way, so exact comparison is fine
            // here.
            EXPECT_EQ(componentValue(component, "Back Deletion Threshold"), CCString(c.back).floatValue());
            EXPECT_EQ(scene->componentOfClass("QXModelComponentDeletionThreshold"), component);
            // The getters read the component from now on.
            static_cast<QXPAttributeFloat*>(component->attributeNamed("Sides Deletion Threshold"))->setValue(777);
            // The component now says 777 while the scene's own attribute still has the value from
            // the data, so this tells the two sources apart.
            EXPECT_EQ(scene->sidesDeletionThreshold(), 777.0f);
            scene->removeComponent(component);
            EXPECT_EQ(scene->deletionThresholdComponent(), nullptr);
            // Once the component is gone, the getter falls back to the scene's own attribute,
            // which the move left unchanged: 550 in the second case and 551 in the third.
            EXPECT_EQ(scene->sidesDeletionThreshold(), CCString(c.sides).floatValue());
        }
        if (QXModel* component = scene->forcedMovementComponent()) {
            EXPECT_EQ(componentValue(component, "Froce Min"), 3.0f);
            // The highest speed was read from the same text as the lowest, hence 3 again.
            EXPECT_EQ(scene->gameSpeedMax(), 3.0f);
        }
    }
}

// Scenes made by the first editor relied on built-in forced movement: their hidden speed values
// default to 3, 10 and 0.1, so reading such a scene moves them into a component.
TEST_F(ScreenModels, ScenesOfTheFirstEditorDefaultToForcedMovement)
{
    struct Case {
        const char* version;
        float speedMin, speedMax, increase;
    };
    // Version "1.4.2" gives the built-in speeds, while "2.0.1" and an empty version both give
    // zeros, so a project without a version is not taken for an old one.
    const Case cases[] = {{"1.4.2", 3, 10, 0.1f}, {"2.0.1", 0, 0, 0}, {"", 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        auto* settings = create<QXModelGeneralSettings>("QXModelGeneralSettings");
        // The version has to be in place before the scene is created, because the scene's defaults
        // are checked below before any data has been read into it.
        settings->initWithDictionary(dict({{"id", str(std::to_string(settings->id()))}, {"_ewVersion", str(c.version)}}));
        QXModelScreenScene* scene = create<QXModelScreenScene>("QXModelScreenScene");
        auto* speedMin = static_cast<QXPAttributeFloat*>(scene->QXModelScreenScene::attribute(QXModelScreenScene::kGameSpeedMin));
        EXPECT_FLOAT_EQ(speedMin->value(), c.speedMin);
        // The default has to change along with the value; a differing default would make the value
        // count as changed and be written out.
        EXPECT_FLOAT_EQ(speedMin->defaultValue(), c.speedMin);
        EXPECT_FLOAT_EQ(scene->gameSpeedMax(), c.speedMax);
        EXPECT_FLOAT_EQ(scene->speedIncrease(), c.increase);
        // At its default the value is not written, and the scene keeps it when read back.
        EXPECT_EQ(textAt(scene->getDictionary(), "Game Speed Min", "value"), "<absent>");
        loadConnections("QXModelScreenScene", {dict({{"id", str(std::to_string(scene->id()))}})});
        // Minimum speeds of 3 and 0 decide the outcome: the first lies off the neutral 0 and is
        // moved into a component, the second is not.
        EXPECT_EQ(scene->forcedMovementComponent() != nullptr, c.speedMin != 0.0f);
        EXPECT_FLOAT_EQ(scene->gameSpeedMin(), c.speedMin);
        // The settings are taken out at the end of each round so that the next scene sees its own
        // version. Removal leaves the object to the caller, hence the release that follows.
        settings->remove();
        settings->release();
    }
}

TEST_F(ScreenModels, SceneClonesCopyComponentsSectionsAndChildrenUnderFreshKeys)
{
    QXModelScreenScene* scene = QXModelScreenScene::sceneForKey("Forest");
    // The third number is the close frame count, which the copy is checked for below.
    scene->setFrames(10, 20, 30);
    scene->addComponent(controller()->createModel("QXModelComponentForcedMovement"));
    scene->addChild(controller()->createModel("QXModelObjectLabel"));
    auto* section = create<QXModelLevelSection>("QXModelLevelSection");
    // A section belongs to a scene by the stored id and is not in its list of children, so copying
    // has to look sections up separately.
    section->setParentScreenId(static_cast<int>(scene->id()));

    auto* copy = dynamic_cast<QXModelScreenScene*>(scene->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(controller()->modelById(copy->id()), copy);
    // The copy cannot keep "Forest": two scenes with one key would make the lookup at the end of
    // this test ambiguous.
    EXPECT_EQ(copy->key(), "QXPScreenScene 1");
    EXPECT_EQ(copy->closeFrames(), 30);
    ASSERT_NE(copy->forcedMovementComponent(), nullptr);
    // The component has to be a separate object, or a change to the copy would alter the original
    // scene.
    EXPECT_NE(copy->forcedMovementComponent(), scene->forcedMovementComponent());
    ASSERT_EQ(copy->childCount(), 1u);
    EXPECT_NE(copy->children()->objectAtIndex(0), scene->children()->objectAtIndex(0));
    EXPECT_EQ(QXModelLevelSection::sectionsOfScreen(static_cast<int>(copy->id())).size(), 1u);
    // One section each shows that the section was duplicated for the copy and not moved away from
    // the original.
    EXPECT_EQ(QXModelLevelSection::sectionsOfScreen(static_cast<int>(scene->id())).size(), 1u);
    EXPECT_EQ(QXModelScreenScene::sceneForKey("Forest"), scene);
}

TEST_F(ScreenModels, SceneChildrenIncludeThoseOfItsEnabledSectionsFirst)
{
    QXModelScreenScene* scene = create<QXModelScreenScene>("QXModelScreenScene");
    auto* section = create<QXModelLevelSection>("QXModelLevelSection");
    auto* disabled = create<QXModelLevelSection>("QXModelLevelSection");
    section->setParentScreenId(static_cast<int>(scene->id()));
    disabled->setParentScreenId(static_cast<int>(scene->id()));
    auto* inSection = create<QXModelObject>("QXModelObjectButton");
    auto* inDisabled = create<QXModelObject>("QXModelObjectButton");
    auto* own = create<QXModelObject>("QXModelObjectButton");
    section->addChild(inSection);
    disabled->addChild(inDisabled);
    // Disabling the section does not empty it; the scene passes over its children when collecting.
    disabled->setDisabled(true);
    scene->addChild(own);
    // The object in the enabled section comes before the scene's own, and the one in the disabled
    // section is missing.
    EXPECT_EQ(scene->childrenOfClass("QXModelObjectButton"), (std::vector<QXModel*>{inSection, own}));
}

// --- screen-flow nodes -----------------------------------------------------------------------------

class FlowNodes : public RegistryTest {
protected:
    // A UI screen with the given children, shown by a new UI node.
    QXNodeUI* uiNode(const char* key, std::initializer_list<QXModel*> children)
    {
        QXModelScreen* screen = create<QXModelScreen>("QXModelScreen");
        screen->setKey(key);
        for (QXModel* child : children)
            screen->addChild(child);
        QXNodeUI* node = create<QXNodeUI>("QXNodeUI");
        node->setLinkedModel(screen);
        return node;
    }
    QXModel* button(const char* className, const char* name, const char* function = "kNoAction")
    {
        QXModel* model = controller()->createModel(className);
        model->nameAttribute()->setValue(name);
        // The function is applied when the model is a QXModelObjectButton; for a model of another
        // class the argument has no effect.
        if (auto* typed = dynamic_cast<QXModelObjectButton*>(model))
            typed->actionAttribute()->setValue(function);
        return model;
    }
};

TEST_F(FlowNodes, RecordedInputSidesAreRestoredWithTheirLinks)
{
    QXModelScreenScene* world = create<QXModelScreenScene>("QXModelScreenScene");
    QXNodeScene* sceneNode = create<QXNodeScene>("QXNodeScene");
    QXModelScreen* menu = create<QXModelScreen>("QXModelScreen");
    QXNodeUI* menuNode = create<QXNodeUI>("QXNodeUI");
    const std::string menuNodeId = std::to_string(menuNode->id());
    const std::string sceneNodeId = std::to_string(sceneNode->id());
    // This is the stored form of one link: the id of the node at the other end and the name of the
    // attribute there that it is joined to.
    CCDictionary* play = dict({{"connectedModelId", str(sceneNodeId)}, {"attributeName", str("Load")},
                               {"isAction", str("true")}});

    // The menu's "children" are read after the node: the node recreates "Play" from its entry.
    loadConnections("QXNodeScene", {dict({{"id", str(sceneNodeId)}, {"modelId", str(std::to_string(world->id()))},
                                          {"attributesCount", str("4")}})});
    // A UI node is constructed with three attributes, so a count of 4 announces one more recorded
    // side, and "Play" is recreated even though the menu has no such button yet.
    loadConnections("QXNodeUI", {dict({{"id", str(menuNodeId)}, {"modelId", str(std::to_string(menu->id()))},
                                       {"attributesCount", str("4")}, {"Play", play}})});
    EXPECT_EQ(menuNode->linkedModel(), menu);
    EXPECT_EQ(menuNode->followLink("Play"), world);
    // linkTarget stops at the node, whereas followLink above goes on to the model which that node
    // shows.
    EXPECT_EQ(menuNode->linkTarget("Play"), sceneNode);
    EXPECT_EQ(menuNode->followLink("Load"), nullptr);  // the output side leads nowhere

    CCDictionary* written = menuNode->getConnectionsDictionary();
    // The written count is the three constructed attributes plus "Play", so reading it back
    // recreates the side again.
    EXPECT_EQ(textAt(written, "attributesCount"), "4");
    EXPECT_EQ(textAt(written, "Play", "connectedModelId"), sceneNodeId);

    // With the constructed count nothing is recreated, whatever the entry holds.
    QXNodeUI* other = create<QXNodeUI>("QXNodeUI");
    // The entry is the same as before, but a count of 3 announces nothing beyond the constructed
    // attributes, so it is passed over.
    loadConnections("QXNodeUI", {dict({{"id", str(std::to_string(other->id()))}, {"attributesCount", str("3")},
                                       {"Play", play}})});
    EXPECT_EQ(other->attributeNamed("Play"), nullptr);
}

TEST_F(FlowNodes, FlowObjectsOfTheScreenGetInputSides)
{
    QXModel* observer = controller()->createModel("QXModelObjectEventObserver");
    observer->nameAttribute()->setValue("On Game Over");
    // Six candidates give four sides. "Back" drops out with its kBackButton function, and "Load"
    // has the name of an attribute that the node already owns. The pause and restart functions do
    // not keep a button out, and the event observer counts as well.
    QXNodeUI* node = uiNode("Menu", {button("QXModelObjectButton", "Play"), button("QXModelObjectButton", "Back", "kBackButton"),
                                     button("QXModelObjectButton", "Load"), button("QXModelObjectButton", "Pause", "kPauseButton"),
                                     button("QXModelObjectLockButton", "Level 2", "kRestartButton"), observer});
    // The count before syncing marks where the new attributes start.
    const int before = node->attributeCount();
    node->syncInputActions();
    EXPECT_EQ(attributeNames(node, before), (std::vector<std::string>{"Play", "Pause", "Level 2", "On Game Over"}));
    for (const char* name : {"Play", "Pause", "Level 2", "On Game Over"})
        EXPECT_EQ(node->attributeNamed(name)->linkSide(), 1) << name;
    // A second pass finds the sides already there by name and adds none.
    node->syncInputActions();
    EXPECT_EQ(node->attributeCount(), before + 4);  // only added once
}

TEST_F(FlowNodes, AModelIdOfAnotherClassLinksNothing)
{
    QXNodeUI* node = create<QXNodeUI>("QXNodeUI");
    // The id leads to an existing model, so it is the class check that refuses the link, with a
    // log line and no linked model.
    QXModel* notAScreen = controller()->createModel("QXModelObjectButton");
    loadConnections("QXNodeUI", {dict({{"id", str(std::to_string(node->id()))},
                                       {"modelId", str(std::to_string(notAScreen->id()))},
                                       {"attributesCount", str("3")}})});
    EXPECT_EQ(node->linkedModel(), nullptr);
    EXPECT_TRUE(logged("object type id mismatch"));
}

TEST_F(FlowNodes, RemovingANodeRemovesItsScreen)
{
    QXNodeUI* node = uiNode("Menu", {});
    // The screen is fetched before the removal, since the test still needs the pointer to check
    // and release it.
    QXModelScreen* screen = node->linkedModel();
    node->remove();
    // Both objects are out of the registry but still alive, which is why their ids can be read
    // here.
    EXPECT_EQ(controller()->modelById(node->id()), nullptr);
    EXPECT_EQ(controller()->modelById(screen->id()), nullptr);
    // Removed models belong to the remover.
    node->release();
    screen->release();
}

// A refresh rebuilds the Back To choices of the plain buttons shown by UI nodes; a button whose
// node receives no link loses its key, which makes the rebuild visible.
TEST_F(FlowNodes, RefreshReachesOnlyLinkedUiNodesAndOnlyWhileEnabled)
{
    auto makeButton = [this]() {
        auto* b = static_cast<QXModelObjectButton*>(button("QXModelObjectButton", "Back"));
        // No screen here has the key "Somewhere"; it is a marker that stays as long as the choices
        // are not rebuilt.
        b->backToAttribute()->setValue("Somewhere");
        return b;
    };
    // Three identical buttons differ in where they are shown: by a UI node, by the start node, or
    // on a screen that no node shows.
    QXModelObjectButton* onUi = makeButton();
    QXModelObjectButton* onStart = makeButton();
    QXModelObjectButton* unshown = makeButton();
    uiNode("Menu", {onUi});
    QXModelScreen* startScreen = create<QXModelScreen>("QXModelScreen");
    startScreen->addChild(onStart);
    create<QXNodeUIStart>("QXNodeUIStart")->setLinkedModel(startScreen);
    create<QXModelScreen>("QXModelScreen")->addChild(unshown);
    // A node without a screen has to be passed over by the refresh.
    create<QXNodeUI>("QXNodeUI");  // no linked screen

    controller()->setRefreshEnabled(false, false);
    // While refreshing is off this call changes nothing, so the marker survives.
    QXNodeUI::refreshUINodes();
    EXPECT_EQ(onUi->backToAttribute()->value(), "Somewhere");
    // Switching it on again, with the second argument set, performs the refresh itself: no further
    // refresh call is made before the key is found empty.
    controller()->setRefreshEnabled(true, true);
    EXPECT_EQ(onUi->backToAttribute()->value(), "");
    EXPECT_EQ(onStart->backToAttribute()->value(), "Somewhere");
    EXPECT_EQ(unshown->backToAttribute()->value(), "Somewhere");
}

TEST_F(FlowNodes, NodeCopiesShowACopyOfTheScreenWithTheSameInputSides)
{
    QXNodeUI* source = uiNode("Menu", {button("QXModelObjectButton", "Play")});
    // This creates the "Play" side from the button; without it there would be nothing to link
    // below.
    source->syncInputActions();
    QXNodeUI* target = uiNode("Options", {});
    static_cast<QXPAttributeAction*>(source->attributeNamed("Play"))->linkTo(target->inputAttribute());

    auto* copy = dynamic_cast<QXNodeUI*>(source->clone());
    ASSERT_NE(copy, nullptr);
    // The copy carries the plain class name as its name.
    EXPECT_EQ(copy->name(), "QXNodeUI");
    ASSERT_NE(copy->linkedModel(), nullptr);
    EXPECT_NE(copy->linkedModel(), source->linkedModel());
    // "Menu" and "Options" are outside the numbered keys, so the copied screen gets number 1.
    EXPECT_EQ(copy->linkedModel()->key(), "QXPScreenUi 1");
    EXPECT_EQ(attributeNames(copy, 0), attributeNames(source, 0));
    // The copied side still leads to the original target, because the target node was not part of
    // the copy.
    EXPECT_EQ(copy->followLink("Play"), target->linkedModel());  // input sides keep their link
}

TEST_F(FlowNodes, StartNodeOutputTakesNoLink)
{
    QXNodeUIStart* start = create<QXNodeUIStart>("QXNodeUIStart");
    QXNodeUI* menu = uiNode("Menu", {});
    auto* load = static_cast<QXPAttributeAction*>(start->attributeNamed("Load"));
    load->linkTo(menu->inputAttribute());
    EXPECT_EQ(start->followLink("Load"), menu->linkedModel());
    // The final 1 is the link side, the same value that synced flow buttons have.
    auto* play = static_cast<QXPAttributeAction*>(menu->addAttribute("Play", kQXAttrAction, 0, nullptr, 1));
    play->linkTo(start->inputAttribute());
    // The refusal leaves no half-made link: the start node records none, and the menu's side leads
    // nowhere.
    EXPECT_TRUE(start->inputAttribute()->links().empty());
    EXPECT_EQ(menu->followLink("Play"), nullptr);
}

}  // namespace
