// The demo game in demo/data loads whole through the loader: every file read, every entry made
// into a model of its class, every id it links resolved to a model of the class that needs it.
#include <cstdio>
#include <map>
#include <set>
#include <gtest/gtest.h>
#include "cocos2d.h"
#include "render/CCImage.h"
#include "model/QXDataAccess.h"
#include "model/resources/QXModelAnimation.h"
#include "model/resources/QXModelAtlas.h"
#include "model/QXModelController.h"
#include "model/flow/QXModelLevelSection.h"
#include "model/flow/QXModelLinker.h"
#include "model/flow/QXModelScreen.h"
#include "model/resources/QXModelPolygon.h"
#include "model/resources/QXModelSound.h"
#include "model/resources/QXModelSprite.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "model/flow/QXNode.h"
#include "model/QXModelGeneralSettings.h"
#include "model/attributes/QXPAttributeAction.h"
#include "model/attributes/QXPAttributeAnimation.h"
#include "model/attributes/QXPAttributeAsset.h"
#include "model/attributes/QXPAttributeBoolean.h"
#include "model/attributes/QXPAttributeEnum.h"
#include "model/attributes/QXPAttributeFloat.h"
#include "model/attributes/QXPAttributeKey.h"
#include "model/attributes/QXPAttributeShape.h"
#include "model/attributes/QXPAttributeParticlesEmitters.h"
#include "model/attributes/QXPAttributeSound.h"
#include "model/attributes/QXPAttributeSprite.h"
#include "model/catalog/QXModelAssetCharacter.h"
#include "model/catalog/QXModelAssetObstacle.h"
#include "model/catalog/QXModelAssetPowerup.h"
#include "model/catalog/QXModelComponents.h"
#include "model/catalog/QXModelObjectButton.h"
#include "model/catalog/QXModelObjectButtonKinds.h"
#include "model/catalog/QXModelObjectUi.h"
#include "model/catalog/QXModelObjectAssetUnit.h"
#include "model/catalog/QXModelPlacedAssets.h"

// Loads the demo data through the shared controller, then compares the models it made with the
// same files parsed a second time as plain dictionaries. The fixture does both steps before each
// test: it runs the loader to its end and then collects the parsed files, which the first two
// tests walk entry by entry. The later tests look only at the models and pin down what other tests
// rely on, such as the kinds of object present, the key bindings, the layout of the first section
// and the colours and positions of the bonus stage. Because the controller is a singleton, it is
// emptied before and after each test.
USING_NS_CC;

namespace {

// The build has to define QX_SOURCE_DIR as a string literal that names the source tree.
const std::string kDemo = std::string(QX_SOURCE_DIR) + "/demo/data";

// One model file of the demo, read directly.
struct DemoFile {
    std::string fileClass;
    // 0 stands for an attributes file and 1 for a connections file, the two halves in which a
    // model is stored.
    int pass;
    // Retained by readFiles and released in TearDown. The struct itself holds a bare pointer, so
    // copying it into the vector leaves the reference count alone.
    CCDictionary* root;
};

// Gives each test a freshly loaded demo and the parsed files to hold it against. The models belong
// to the controller, so pointers to them must not be kept beyond the test.
class DemoData : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The names of all classes without a creator are gathered first, so that the skip message
        // lists them together instead of stopping at the first. Skipping here also leaves out the
        // test body, while TearDown still runs with an empty file list.
        std::string missing;
        for (const std::string& name : controller()->classNames()) {
            if (!controller()->hasCreator(name)) {
                missing += " " + name;
            }
        }
        if (!missing.empty()) {
            GTEST_SKIP() << "the demo loads whole only once every class has a creator; missing:" << missing;
        }
        // The controller outlives the tests, so models from an earlier one would otherwise upset
        // the exact counts made later.
        controller()->clean();
        // loadStep does a part of the work per call and returns true at the end. The limit turns a
        // load that makes no progress into failed expectations instead of a hang; the test of
        // files and entries checks that the pass really reached Done.
        for (int calls = 0; calls < 100000; ++calls) {
            // Refresh is switched off again ahead of each step and comes back on once, after the
            // loop, so the tests see the models with refresh enabled.
            controller()->setRefreshEnabled(false, true);
            if (controller()->loadStep(kDemo)) {
                break;
            }
        }
        controller()->setRefreshEnabled(true, true);
        readFiles();
    }
    void TearDown() override
    {
        for (DemoFile& file : m_files) {
            file.root->release();
        }
        controller()->clean();
    }

    static QXModelController* controller() { return QXModelController::sharedInstance(); }

    // Every file the loader reads, by the loader's own naming.
    void readFiles()
    {
        // All attributes files are collected before the first connections file, and within a pass
        // the files follow the order of the controller's class names.
        for (int pass = 0; pass < 2; ++pass) {
            for (const std::string& name : controller()->classNames()) {
                // Files of a class are numbered from 0 without gaps, as in name.0.attributes.xml
                // and name.1.attributes.xml. The first missing number ends the class, so a file
                // after a gap is not read here.
                for (int index = 0;; ++index) {
                    std::string path = kDemo + "/" + name + "." + std::to_string(index) +
                                       (pass == 0 ? ".attributes.xml" : ".connections.xml");
                    if (!CCFileUtils::sharedFileUtils()->isFileExist(path)) {
                        break;
                    }
                    CCDictionary* root = CCDictionary::createWithContentsOfFile(path.c_str());
                    ASSERT_NE(root, nullptr) << path;
                    // The dictionary comes back autoreleased, so it needs a reference of its own
                    // to last until TearDown.
                    root->retain();
                    m_files.push_back({name, pass, root});
                }
            }
        }
    }

    // Calls f(file class, entry) for every entry of the pass.
    template <class F>
    void forEachEntry(int pass, F f)
    {
        // An ASSERT inside f leaves only that call of f, and the walk goes on with the next entry.
        // An ASSERT in this method ends the walk but not the test that called it.
        for (const DemoFile& file : m_files) {
            if (file.pass != pass) {
                continue;
            }
            CCArray* root = qxArrayForKey(file.root, "ROOT");
            ASSERT_NE(root, nullptr) << file.fileClass;
            for (unsigned int i = 0; i < root->count(); ++i) {
                CCDictionary* entry = qxDictionaryAt(root, i);
                ASSERT_NE(entry, nullptr) << file.fileClass << " entry " << i;
                f(file.fileClass, entry);
            }
        }
    }

    std::vector<DemoFile> m_files;
};

// The class a registry name builds: placed-asset entries make plain object models.
std::string madeClass(const std::string& registryName)
{
    // Entries registered under this name report QXModelObject as their class once loaded, so
    // counts by class have to be taken under the made name. Other names pass through unchanged.
    return registryName == "QXModelObjectAsset" ? "QXModelObject" : registryName;
}

// A missing list gives an empty vector, the same as a list without members, so callers can compare
// sizes without first asking whether the key is there.
std::vector<unsigned int> idList(CCDictionary* entry, const char* key)
{
    std::vector<unsigned int> ids;
    if (CCArray* list = qxArrayForKey(entry, key)) {
        for (unsigned int i = 0; i < list->count(); ++i) {
            ids.push_back(qxStringAt(list, i)->uintValue());
        }
    }
    return ids;
}

TEST_F(DemoData, EveryFileAndEntryIsReadAndEveryClassIsNamed)
{
    // This also covers the step limit in SetUp: a load that was cut short would not have arrived
    // at Done.
    EXPECT_EQ(controller()->loadState().pass, QXLoadPass::Done);
    EXPECT_EQ(controller()->loadReport().skippedEntries, 0u);
    EXPECT_EQ(controller()->loadReport().skippedConnections, 0u);
    EXPECT_TRUE(controller()->loadReport().brokenFiles.empty());
    EXPECT_TRUE(controller()->errorText().empty());

    std::map<std::string, size_t> entriesOfClass;
    std::set<std::string> named;
    forEachEntry(0, [&](const std::string& fileClass, CCDictionary* entry) {
        std::string className = entry->valueForKey("className")->getCString();
        // Each file holds entries of one class only, the one that its file name gives.
        EXPECT_EQ(className, fileClass);
        named.insert(className);
        QXModel* model = controller()->modelById(entry->valueForKey("id")->uintValue());
        ASSERT_NE(model, nullptr) << className << " " << entry->valueForKey("id")->getCString();
        EXPECT_EQ(model->className(), madeClass(className));
        EXPECT_TRUE(model->isFromData());
        // Counted under the made class, so entries of QXModelObjectAsset and of QXModelObject add
        // up in one number, as the controller's own list holds them together.
        ++entriesOfClass[madeClass(className)];
    });
    // The reverse check: a class that the controller knows but no entry uses fails here, so
    // registering a class also calls for an example in the demo.
    for (const std::string& name : controller()->classNames()) {
        EXPECT_TRUE(named.count(name)) << "the demo names no " << name;
    }
    // Loading made no model beyond the entries (no legacy conversion, no placeholder).
    size_t total = 0;
    for (const auto& count : entriesOfClass) {
        // Comparing per class shows which class has a model too many or too few. The total below
        // then catches a model of some class that no entry names.
        EXPECT_EQ(controller()->modelsOfClassRef(count.first).size(), count.second) << count.first;
        total += count.second;
    }
    EXPECT_EQ(controller()->modelCount(), total);
    // A fixed count of registry names, counted before madeClass folds two of them together. It has
    // to change when a class is added or removed.
    EXPECT_EQ(named.size(), 68u);
}

TEST_F(DemoData, EveryLinkResolvesToAModelOfTheNeededClass)
{
    // Counts what was really compared. Without the minimum at the end, empty files or renamed keys
    // would let the loops pass with nothing checked.
    size_t links = 0;
    forEachEntry(1, [&](const std::string& fileClass, CCDictionary* entry) {
        QXModel* model = controller()->modelById(entry->valueForKey("id")->uintValue());
        ASSERT_NE(model, nullptr) << fileClass;
        // A prefix for the failure messages: the file's class and the model's name, followed by
        // the key or attribute in question.
        const std::string where = fileClass + " " + model->name() + " ";
        // Every id that the entry names is a model.
        for (const char* key : {"components", "children", "childLinkers", "sprites", "objects"}) {
            // The keys belong to different classes, and an entry has just some of them. Absent
            // ones give an empty list and add no links.
            for (unsigned int id : idList(entry, key)) {
                EXPECT_NE(controller()->modelById(id), nullptr) << where << key << " " << id;
                ++links;
            }
        }
        for (const char* key : {"reference", "modelId", "objectA", "objectB"}) {
            // Single ids are optional too, so an entry without a value under the key is passed
            // over and not taken as id 0.
            if (const CCString* id = qxNonEmptyValue(entry, key)) {
                EXPECT_NE(controller()->modelById(id->uintValue()), nullptr) << where << key;
                ++links;
            }
        }
        // Components are attached with this model as their owner.
        if (auto* compound = dynamic_cast<QXModelCompound*>(model)) {
            std::vector<unsigned int> ids = idList(entry, "components");
            // The sizes must match before the loop, because it indexes the model's list with
            // positions taken from the file's list. The ids are then compared place by place, so
            // the order of the components counts as well.
            ASSERT_EQ(compound->componentsRef().size(), ids.size()) << where;
            for (size_t i = 0; i < ids.size(); ++i) {
                auto* component = dynamic_cast<QXModelComponent*>(compound->componentsRef()[i]);
                ASSERT_NE(component, nullptr) << where;
                EXPECT_EQ(component->id(), ids[i]);
                // Finding the component by id is not enough: it has to point back to this very
                // compound.
                EXPECT_EQ(component->owner(), compound) << where;
            }
        }
        // Reference attributes hold a model of their kind's class.
        for (int i = 0; i < model->attributeCount(); ++i) {
            QXPAttribute* attribute = model->attributeAt(i);
            // In a connections entry a reference attribute is a dictionary stored under the
            // attribute's own name. Attributes that have none there are not links and are skipped.
            CCDictionary* value = qxDictionaryForKey(entry, attribute->name());
            if (!value) {
                continue;
            }
            const std::string what = where + attribute->name();
            // The type code fixes the concrete attribute class, which is what makes the
            // static_casts in the cases valid. A new kind of reference needs its own case here, or
            // it falls to the default and goes unchecked.
            switch (attribute->typeCode()) {
            case kQXAttrSprite:
                EXPECT_NE(static_cast<QXPAttributeSprite*>(attribute)->value(), nullptr) << what;
                break;
            case kQXAttrSound:
                EXPECT_NE(static_cast<QXPAttributeSound*>(attribute)->value(), nullptr) << what;
                break;
            case kQXAttrAnimation:
                EXPECT_NE(static_cast<QXPAttributeAnimation*>(attribute)->value(), nullptr) << what;
                break;
            case kQXAttrAsset:
                EXPECT_NE(static_cast<QXPAttributeAsset*>(attribute)->value(), nullptr) << what;
                break;
            case kQXAttrParticlesEmitters:
                // This kind holds a list and not one model, so the number of emitters found is
                // compared with the number of ids in the file.
                EXPECT_EQ(static_cast<QXPAttributeParticlesEmitters*>(attribute)->emitters()->count(),
                          idList(value, "emitters").size())
                    << what;
                break;
            case kQXAttrAction:
                // An action may stand without a connection. Where it has one, the link leads to an
                // attribute of the other model, so the id is compared with the owner of that
                // attribute.
                if (qxNonEmptyValue(value, "connectedModelId")) {
                    QXPAttributeAction* output = static_cast<QXPAttributeAction*>(attribute)->linkedOutput();
                    ASSERT_NE(output, nullptr) << what;
                    EXPECT_EQ(output->owner()->id(), value->valueForKey("connectedModelId")->uintValue()) << what;
                }
                break;
            default:
                // This continues the loop over the attributes, not just the switch, so attributes
                // of other kinds do not reach the link counter.
                continue;
            }
            ++links;
        }
        // Lists of the resource models hold every member they name.
        if (auto* section = dynamic_cast<QXModelLevelSection*>(model)) {
            // Comparing sizes shows a member that was named in the file but did not get into the
            // model's list. The chain stops at the first class that fits, so a model is checked in
            // one branch at most.
            EXPECT_EQ(section->children()->count(), idList(entry, "children").size()) << where;
            EXPECT_EQ(section->childLinkers()->count(), idList(entry, "childLinkers").size()) << where;
        } else if (auto* container = dynamic_cast<QXModelSpriteContainer*>(model)) {
            EXPECT_EQ(static_cast<size_t>(container->spriteCount()), idList(entry, "sprites").size()) << where;
        } else if (auto* animation = dynamic_cast<QXModelAnimation*>(model)) {
            EXPECT_EQ(static_cast<size_t>(animation->frameCount()), idList(entry, "children").size()) << where;
        } else if (auto* atlas = dynamic_cast<QXModelAtlas*>(model)) {
            EXPECT_EQ(atlas->sprites()->count(), idList(entry, "sprites").size()) << where;
        } else if (auto* linker = dynamic_cast<QXModelLinker*>(model)) {
            EXPECT_NE(linker->objectA(), nullptr) << where;
            EXPECT_NE(linker->objectB(), nullptr) << where;
        } else if (auto* group = dynamic_cast<QXModelObjectGroup*>(model)) {
            EXPECT_EQ(group->children()->count(), idList(entry, "objects").size()) << where;
        } else if (auto* instance = dynamic_cast<QXModelObjectInstance*>(model)) {
            ASSERT_NE(instance->referencedModel(), nullptr) << where;
            EXPECT_EQ(instance->referencedModel()->id(), entry->valueForKey("reference")->uintValue()) << where;
        } else if (auto* node = dynamic_cast<QXNode*>(model)) {
            ASSERT_NE(node->linkedModel(), nullptr) << where;
            EXPECT_EQ(node->linkedModel()->id(), entry->valueForKey("modelId")->uintValue()) << where;
        }
    });
    // A lower bound and not an exact number, so the demo can grow without touching this test.
    EXPECT_GT(links, 400u);
}

// The catalog's typed getters find what the game describes.
TEST_F(DemoData, CatalogModelsAnswerTheGame)
{
    for (QXModel* m : controller()->modelsOfClass("QXModelObjectAssetUnit")) {
        EXPECT_NE(static_cast<QXModelObjectAssetUnit*>(m)->obstacle(), nullptr) << m->name();
        EXPECT_NE(static_cast<QXModelObjectAssetUnit*>(m)->idleAnimation(), nullptr) << m->name();
    }
    for (QXModel* m : controller()->modelsOfClass("QXModelObjectAssetPowerup")) {
        EXPECT_NE(static_cast<QXModelObjectAssetPowerup*>(m)->powerup(), nullptr) << m->name();
    }
    // firstModelOfClass may find nothing. A static_cast of a null pointer stays null, so the check
    // on the next line still works after the cast.
    auto* hopper = static_cast<QXModelObjectAssetCharacter*>(controller()->firstModelOfClass("QXModelObjectAssetCharacter"));
    ASSERT_NE(hopper, nullptr);
    ASSERT_NE(hopper->character(), nullptr);
    EXPECT_EQ(hopper->character()->name(), "Hopper");
    EXPECT_NE(hopper->bulletAnimation(), nullptr);
    EXPECT_FALSE(hopper->jumpAnimation()->isLooped());

    // Indexed by name for the checks that follow, so the names used there have to match the data
    // exactly, including the space in "Fire Ball". If two units shared a name, the later one would
    // replace the earlier.
    std::map<std::string, QXModelObjectAssetUnit*> units;
    for (QXModel* m : controller()->modelsOfClass("QXModelObjectAssetUnit")) {
        units[m->name()] = static_cast<QXModelObjectAssetUnit*>(m);
    }
    EXPECT_EQ(units["Spiky"]->wakeupMode(), "kTimeBasedWakeup");
    EXPECT_EQ(units["Spiky"]->sleepDistance(), 900.0f);
    EXPECT_TRUE(units["Fire Ball"]->isSpawner());
    EXPECT_EQ(units["Fire Ball"]->spawnAction(), "kPermanentSpawning");
    EXPECT_EQ(units["Wheel"]->movementType(), "kMovementPhysics");

    auto* path = static_cast<QXModelObjectAssetPath*>(controller()->firstModelOfClass("QXModelObjectAssetPath"));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->points().size(), 3u);
    // The path's choice of assets is asked with the id of the obstacle behind the unit, not with
    // the id of the placed unit.
    EXPECT_TRUE(path->assetChoice().matches(units["Lift"]->obstacle()->id()));

    auto* sparkles = static_cast<QXModelObjectAssetParticles*>(controller()->firstModelOfClass("QXModelObjectAssetParticles"));
    ASSERT_NE(sparkles, nullptr);
    ASSERT_EQ(sparkles->emitters().size(), 2u);
    EXPECT_EQ(sparkles->emitters()[0]->positionType(), 0);

    auto* jump = static_cast<QXModelComponentIsoJump*>(controller()->firstModelOfClass("QXModelComponentIsoJump"));
    ASSERT_NE(jump, nullptr);
    // The jump listens to an on-screen control that the game has.
    std::vector<std::string> keys = qxControlEventKeys();
    EXPECT_NE(std::find(keys.begin(), keys.end(), jump->event()), keys.end()) << jump->event();

    std::map<std::string, int> lives;
    // Lives are collected by component name because the order of the components does not matter
    // here.
    for (QXModel* m : controller()->modelsOfClass("QXModelComponentHealth")) {
        lives[m->name()] = static_cast<QXModelComponentHealth*>(m)->currentLives();
    }
    EXPECT_EQ(lives["Hopper Health"], 3);
    EXPECT_EQ(lives["Rocket Health"], 2);

    // Takes the second powerup in the controller's order, so a powerup placed ahead of it in the
    // data would shift this check. The name is compared first to make such a shift visible.
    auto* star = static_cast<QXModelAssetPowerup*>(controller()->modelsOfClass("QXModelAssetPowerup")[1]);
    EXPECT_EQ(star->name(), "Star");
    EXPECT_EQ(star->appearanceChance(), 60);
}

// --- What the demo shows: every kind of the runtime, and a first section a script can play ----

// An attribute's value as text: enum keys, "1"/"0" flags, "%g" numbers, key codes, the name of a
// referenced model, the one-way vector of a shape as "{x,y}".
std::string valueText(QXPAttribute* attribute)
{
    // Starts as an empty string, so a shape attribute without a shape returns "" and not leftover
    // bytes.
    char text[64] = "";
    // A null attribute is turned into -1, which matches no case and ends in the default, so
    // callers get "" for it.
    switch (attribute ? attribute->typeCode() : -1) {
    case kQXAttrEnum:
        return static_cast<QXPAttributeEnum*>(attribute)->value();
    case kQXAttrBoolean:
        return static_cast<QXPAttributeBoolean*>(attribute)->value() ? "1" : "0";
    case kQXAttrFloat:
        // %g drops trailing zeros: 1.0 becomes "1" and 0.5 becomes "0.5". Expected texts have to
        // be written that way.
        std::snprintf(text, sizeof text, "%g", static_cast<QXPAttributeFloat*>(attribute)->value());
        return text;
    case kQXAttrKey:
        return std::to_string(static_cast<QXPAttributeKey*>(attribute)->value());
    case kQXAttrShape:
        if (QXModelPolygon* shape = static_cast<QXPAttributeShape*>(attribute)->value()) {
            std::snprintf(text, sizeof text, "{%g,%g}", shape->oneWayCollisionVector().x,
                          shape->oneWayCollisionVector().y);
        }
        return text;
    case kQXAttrAnimation: {
        QXModel* model = static_cast<QXPAttributeAnimation*>(attribute)->value();
        // A reference that is not set reads as "", the same as a model with an empty name.
        return model ? model->name() : "";
    }
    case kQXAttrSound: {
        QXModel* model = static_cast<QXPAttributeSound*>(attribute)->value();
        return model ? model->name() : "";
    }
    case kQXAttrAsset: {
        QXModel* model = static_cast<QXPAttributeAsset*>(attribute)->value();
        return model ? model->name() : "";
    }
    default:
        return "";
    }
}

// The value of the model's attribute of that name; a group header may share the name ("Action"
// of buttons), so groups are passed over.
std::string namedValue(QXModel* model, const std::string& name)
{
    // The first attribute with the name that is not a group decides. If there is none the result
    // is "", which cannot be told apart from an attribute whose text is empty.
    for (int i = 0; i < model->attributeCount(); ++i) {
        QXPAttribute* attribute = model->attributeAt(i);
        if (attribute->nameRef() == name && attribute->typeCode() != kQXAttrGroup) {
            return valueText(attribute);
        }
    }
    return "";
}

// Says where a model must be placed to count: World for worldModels, Menu for menuModels, and
// Anywhere for a model that merely has to exist.
enum class Where { World, Menu, Anywhere };

// One requirement on the demo data: at least so many models of a class, in the given place, whose
// attribute reads as the given text.
struct Kind {
    const char* what;
    Where where;
    const char* className;
    const char* attribute; // empty: the class alone makes the kind
    const char* value;
    // More than 1 where a single one would show nothing, as with teleports, which need a partner
    // in their group.
    size_t atLeast;
};

// Each row is a demand on the data, so adding one means placing a matching object in the demo.
// Values are compared with the text that valueText makes, so a flag that is set is written "1" and
// an upward one-way vector "{0,1}".
const Kind kKinds[] = {
    {"the character", Where::World, "QXModelObjectAssetCharacter", "", "", 1},
    {"the character's jump", Where::World, "QXModelComponentIsoJump", "Event", "kButton-Jump Button-0", 1},
    {"the character's shooting look", Where::World, "QXModelAssetCharacter", "Shooting Animation", "Hero Shoot", 1},
    {"the character's bullet", Where::World, "QXModelAssetCharacter", "Bullet Animation", "Hero Bullet", 1},
    {"a platform unit", Where::World, "QXModelObjectAssetUnit", "Object Type", "kPlatformObjectType", 1},
    {"an enemy unit", Where::World, "QXModelObjectAssetUnit", "Object Type", "kEnemyObjectType", 1},
    {"a one-way platform", Where::World, "QXModelAssetObstacle", "Collision Shape", "{0,1}", 1},
    {"a spawner", Where::World, "QXModelComponentSpawner", "Spawn Action", "kPermanentSpawning", 1},
    {"a coin", Where::World, "QXModelAssetPowerup", "Powerup Type", "kPowerupCoin", 1},
    {"a kill-all-enemies powerup", Where::World, "QXModelAssetPowerup", "Powerup Type", "kPowerupKillAllEnemies", 1},
    {"an invincibility powerup", Where::World, "QXModelAssetPowerup", "Powerup Type", "kPowerupInvincibility", 1},
    {"a magnet", Where::World, "QXModelAssetPowerup", "Powerup Type", "kPowerupMagnet", 1},
    {"a strike", Where::World, "QXModelAssetPowerup", "Powerup Type", "kPowerupStrike", 1},
    {"a checkpoint", Where::World, "QXModelAssetPowerup", "Powerup Type", "kPowerupCheckpoint", 1},
    {"a next-checkpoint powerup", Where::World, "QXModelAssetPowerup", "Powerup Type", "kPowerupNextCheckpoint", 1},
    {"a restart-checkpoint powerup", Where::World, "QXModelAssetPowerup", "Powerup Type", "kPowerupRestartCheckpoint", 1},
    {"a gameplay powerup", Where::World, "QXModelAssetPowerup", "Powerup Type", "kPowerupGameplay", 1},
    {"a logic trigger", Where::World, "QXModelObjectAssetLogic", "", "", 1},
    {"a gatekeeper", Where::World, "QXModelObjectAssetGatekeeper", "", "", 1},
    {"a screen jump", Where::World, "QXModelObjectAssetScreenJump", "", "", 1},
    {"two teleports of one group", Where::World, "QXModelObjectAssetTeleport", "Group ID", "1", 2},
    {"a mirror", Where::World, "QXModelObjectAssetMirror", "", "", 1},
    {"a path", Where::World, "QXModelObjectAssetPath", "", "", 1},
    {"a light with shadows", Where::World, "QXModelObjectAssetLight", "Cast Shadow", "1", 1},
    {"a trail", Where::World, "QXModelObjectAssetTrail", "", "", 1},
    {"a flag", Where::World, "QXModelObjectAssetFlag", "", "", 1},
    {"particles", Where::World, "QXModelObjectAssetParticles", "", "", 1},
    {"two background layers", Where::World, "QXModelObjectBackground", "", "", 2},
    {"a depth-sorted group", Where::World, "QXModelObjectGroup", "Auto Depth Sorting", "1", 1},
    {"a linker motor turned by keys", Where::World, "QXModelLinker", "Button Activated", "1", 1},
    {"a character selector", Where::Menu, "QXModelObjectCharacterSelector", "", "", 1},
    {"a coin-priced character", Where::Anywhere, "QXModelAssetCharacter", "Purchase Method", "kInGameCurrency", 1},
    {"a lock button", Where::Menu, "QXModelObjectLockButton", "", "", 1},
    {"an event observer", Where::Menu, "QXModelObjectEventObserver", "Event Type", "kGameOver", 1},
    {"a swipe area", Where::Menu, "QXModelObjectSwipeControl", "", "", 1},
    {"a joystick", Where::Menu, "QXModelObjectManipulator", "", "", 1},
    {"a sound switch", Where::Menu, "QXModelObjectButtonSoundControl", "", "", 1},
    {"an exit button", Where::Menu, "QXModelObjectButton", "Action", "kExitButton", 1},
};

// Adds the model, then what hangs on it: components and, for a placed object, its asset, each with
// their own parts in turn.
void addWithParts(std::set<QXModel*>& into, QXModel* model)
{
    // insert() reports whether the model was new. Stopping at known models keeps shared assets
    // from being walked twice and ends the recursion if models refer to each other in a circle.
    // Null is accepted, so callers can pass a failed cast or an empty asset straight in.
    if (!model || !into.insert(model).second) {
        return;
    }
    if (auto* compound = dynamic_cast<QXModelCompound*>(model)) {
        for (QXModel* component : compound->componentsRef()) {
            addWithParts(into, component);
        }
    }
    // A second if and not an else, so a model that is both a compound and a placed object has its
    // components and its asset followed.
    if (auto* placed = dynamic_cast<QXModelObjectAsset*>(model)) {
        addWithParts(into, placed->asset());
    }
}

// The models a gameplay scene builds from: its sections' objects and joints, its own children
// (the background layers), with their components and assets.
std::set<QXModel*> worldModels(QXModelController* controller)
{
    std::set<QXModel*> models;
    for (QXModel* m : controller->modelsOfClass("QXModelLevelSection")) {
        auto* section = static_cast<QXModelLevelSection*>(m);
        // Sections also belong to screens of other kinds or to none. Those are left out, because
        // only objects under a scene count as part of the world.
        if (!dynamic_cast<QXModelScreenScene*>(controller->modelById(section->parentScreenId()))) {
            continue;
        }
        for (unsigned int i = 0; i < section->children()->count(); ++i) {
            addWithParts(models, dynamic_cast<QXModel*>(section->children()->objectAtIndex(i)));
        }
        for (unsigned int i = 0; i < section->childLinkers()->count(); ++i) {
            // Joints are kept in a list apart from the children, and the row for the linker motor
            // could not be met without them.
            addWithParts(models, dynamic_cast<QXModel*>(section->childLinkers()->objectAtIndex(i)));
        }
    }
    // Background layers hang on the scene itself and not on a section, so they need this second
    // walk.
    for (QXModel* scene : controller->modelsOfClass("QXModelScreenScene")) {
        CCArray* children = static_cast<QXModelScreen*>(scene)->children();
        for (unsigned int i = 0; i < children->count(); ++i) {
            addWithParts(models, dynamic_cast<QXModel*>(children->objectAtIndex(i)));
        }
    }
    return models;
}

// The objects of the UI screens.
std::set<QXModel*> menuModels(QXModelController* controller)
{
    std::set<QXModel*> models;
    for (QXModel* screen : controller->modelsOfClass("QXModelScreen")) {
        CCArray* children = static_cast<QXModelScreen*>(screen)->children();
        for (unsigned int i = 0; i < children->count(); ++i) {
            // Only the direct children are taken, without components or assets. A row marked Menu
            // therefore has to name the class of the object that lies on the screen.
            models.insert(dynamic_cast<QXModel*>(children->objectAtIndex(i)));
        }
    }
    return models;
}

TEST_F(DemoData, HoldsEveryKindOfTheRuntime)
{
    // Both sets are built once ahead of the table, since each row tests its candidates against
    // them.
    const std::set<QXModel*> world = worldModels(controller());
    const std::set<QXModel*> menus = menuModels(controller());
    for (const Kind& kind : kKinds) {
        size_t found = 0;
        for (QXModel* m : controller()->modelsOfClass(kind.className)) {
            // Membership is tested by pointer. Rows marked Anywhere pass both halves of the
            // condition.
            if ((kind.where == Where::World && !world.count(m)) || (kind.where == Where::Menu && !menus.count(m))) {
                continue;
            }
            // The check for an empty attribute comes first, so a row that names just a class
            // counts each model of it that is in place.
            if (*kind.attribute == '\0' || namedValue(m, kind.attribute) == kind.value) {
                ++found;
            }
        }
        EXPECT_GE(found, kind.atLeast) << kind.what << ": " << kind.className << " " << kind.attribute << " = "
                                       << kind.value;
    }
    // The background layers scroll at different speeds (parallax).
    std::set<float> speeds;
    for (QXModel* m : controller()->modelsOfClass("QXModelObjectBackground")) {
        // A set keeps equal speeds once, so two layers at the same speed give a size of 1 and fail
        // the check below.
        speeds.insert(static_cast<QXModelObjectBackground*>(m)->speed());
    }
    EXPECT_GE(speeds.size(), 2u);
}

TEST_F(DemoData, GeneralSettingsBindTheTenKeys)
{
    // Characters are stored as int, since key attributes read as decimal text: 'X' is 88 and is
    // compared as "88".
    const std::pair<const char*, int> keys[] = {
        {"Move Up Key", 0x01000013}, {"Move Down Key", 0x01000015}, {"Move Left Key", 0x01000012},
        {"Move Right Key", 0x01000014}, {"Motor CW Key", 'X'}, {"Motor CCW Key", 'Z'},
        {"Rotate Left Key", ','}, {"Rotate Right Key", '.'}, {"Shoot Key", 'F'}, {"Jump Key", ' '}};
    QXModel* settings = QXModelGeneralSettings::sharedInstance();
    ASSERT_NE(settings, nullptr);
    for (const auto& key : keys) {
        // An attribute that is missing altogether reads as "" and fails here under its key's name.
        EXPECT_EQ(namedValue(settings, key.first), std::to_string(key.second)) << key.first;
    }
}

// Every menu screen but the loading screen lies on a flat backdrop image beneath its other objects,
// so that screenshots can be told apart by the colour at known places.
TEST_F(DemoData, MenuScreensLieOnBackdrops)
{
    size_t screens = 0;
    for (QXModel* m : controller()->modelsOfClass("QXModelScreen")) {
        auto* screen = static_cast<QXModelScreen*>(m);
        // The loading screen is passed over before the counter, so it is not among the five
        // expected at the end.
        if (screen->key() == "QXPScreenStart") {
            continue;
        }
        ++screens;
        ASSERT_GT(screen->childCount(), 0u) << screen->key();
        // The backdrop has to be the first child. The loop further down relies on this when it
        // starts at 1 and compares the rest with it.
        auto* backdrop = dynamic_cast<QXModelObjectImage*>(screen->children()->objectAtIndex(0));
        ASSERT_NE(backdrop, nullptr) << screen->key();
        // The name is tied to the screen's key, so each screen needs a backdrop of its own name.
        EXPECT_EQ(backdrop->name(), "Backdrop " + screen->key());
        ASSERT_NE(backdrop->displaySprite(), nullptr) << screen->key();
        for (unsigned int i = 1; i < screen->childCount(); ++i) {
            auto* object = dynamic_cast<QXModelObject*>(screen->children()->objectAtIndex(i));
            ASSERT_NE(object, nullptr);
            // Strictly greater: an object at the backdrop's own depth would leave the drawing
            // order to something other than the depth.
            EXPECT_GT(object->zDepth(), backdrop->zDepth()) << screen->key() << " " << object->name();
        }
    }
    EXPECT_EQ(screens, 5u);
}

// The world's camera follows the character ahead: the game speed is 0, so a blocking right edge
// of the object frame would hold the character inside the first screen. And the on-screen
// controls of the overlay stay: a button that has faded out never comes back.
TEST_F(DemoData, TheCameraFollowsAheadAndTheControlsNeverFade)
{
    size_t worlds = 0;
    for (QXModel* m : controller()->modelsOfClass("QXModelScreenScene")) {
        auto* world = static_cast<QXModelScreenScene*>(m);
        ++worlds;
        for (int edge = 0; edge < 4; ++edge) {
            // State 1 is the blocking one. All four edges are tested, although the right one
            // matters most for a walk to the right.
            EXPECT_NE(world->objectFrameEdgeState(edge), 1) << world->key() << " edge " << edge << " blocks";
        }
    }
    // Keeps the loop above from passing on a demo without a scene; the count of controls below
    // serves the same end.
    EXPECT_GT(worlds, 0u);
    size_t controls = 0;
    for (QXModel* m : controller()->modelsOfClass("QXModelObjectButtonControl")) {
        ++controls;
        EXPECT_EQ(static_cast<QXModelObjectButton*>(m)->autohide(), 0.0f) << m->name();
    }
    EXPECT_GT(controls, 0u);
}

// A placed object's box in section coordinates: its shape at its scale around its position, or
// its bare position when it has no shape.
struct Box {
    float left, bottom, right, top;
    // The comparisons are strict, so boxes that merely share an edge do not overlap, and neither
    // does a box without area that lies on the border.
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

Box boxOf(QXModelObject* object)
{
    CCPoint at = object->position(0, 0);
    // A box without width or height at the object's position, returned as it is when the object is
    // not a placed asset or its shape has no points.
    Box box{at.x, at.y, at.x, at.y};
    auto* placed = dynamic_cast<QXModelObjectAsset*>(object);
    QXModelPolygon* shape = placed ? placed->shapeModel() : nullptr;
    if (!shape || shape->isEmpty()) {
        return box;
    }
    CCPoint scale = object->scale(0, 0);
    // Starts turned inside out, with left far to the right of right, so the first point sets all
    // four sides. This assumes coordinates well within a thousand million.
    box = {1e9f, 1e9f, -1e9f, -1e9f};
    for (const CCPoint& p : shape->points()) {
        // The minimum and maximum are taken after scaling, so a mirrored object works too: at x =
        // 100 with scale -1, points 0 and 10 give left 90 and right 100. Rotation is not applied,
        // so the box describes unrotated objects only.
        box.left = std::min(box.left, at.x + p.x * scale.x);
        box.right = std::max(box.right, at.x + p.x * scale.x);
        box.bottom = std::min(box.bottom, at.y + p.y * scale.y);
        box.top = std::max(box.top, at.y + p.y * scale.y);
    }
    return box;
}

// The end-to-end test holds the move-right key from the start: on flat ground the character walks
// through coins and a checkpoint that are placed at its height, appear always and never move,
// into an enemy that stands still, so that each restart at the checkpoint costs a life again.
TEST_F(DemoData, FirstSectionIsAStraightWalkThroughCoinsAndACheckpointIntoAGuard)
{
    QXModelLevelSection* first = nullptr;
    for (QXModel* m : controller()->modelsOfClass("QXModelLevelSection")) {
        // The controller's first section is taken as the start of the game, and the check below
        // confirms that it is marked as such.
        first = static_cast<QXModelLevelSection*>(m);
        break;
    }
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isInitSection());

    std::vector<QXModelObject*> objects;
    QXModelObjectAssetCharacter* hero = nullptr;
    for (unsigned int i = 0; i < first->children()->count(); ++i) {
        auto* object = dynamic_cast<QXModelObject*>(first->children()->objectAtIndex(i));
        ASSERT_NE(object, nullptr);
        // boxOf leaves rotation out, so the box comparisons below hold only while objects of this
        // section are not turned.
        EXPECT_EQ(object->rotation(0, 0), 0.0f) << object->name();
        objects.push_back(object);
        if (auto* character = dynamic_cast<QXModelObjectAssetCharacter*>(object)) {
            // A second character would make it unclear which start position the rest of the test
            // measures from.
            ASSERT_EQ(hero, nullptr) << "one character";
            hero = character;
        }
    }
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->character(), nullptr);
    // It walks: steered by the keys alone, upright, without bouncing on landing.
    auto* tuning = static_cast<QXModelComponentCharacterGameplaySettings*>(
        hero->character()->componentOfClass("QXModelComponentCharacterGameplaySettings"));
    ASSERT_NE(tuning, nullptr);
    EXPECT_GT(tuning->maxSpeed().x, 0.0f);
    EXPECT_EQ(tuning->bounceForce(), CCPointZero);
    EXPECT_FALSE(tuning->forcedMovement());
    EXPECT_FALSE(tuning->directMovement());
    EXPECT_TRUE(tuning->fixedRotation());
    const Box start = boxOf(hero);
    const float height = start.top - start.bottom;
    // The height becomes that of the lane, so a character without a shape, whose box is flat, has
    // to be ruled out here.
    ASSERT_GT(height, 0.0f);

    // Solid means a placed unit with exactly this collision type. Powerups, effects and units that
    // let the character through are not solid.
    auto isSolidUnit = [](QXModelObject* object) {
        auto* unit = dynamic_cast<QXModelObjectAssetUnit*>(object);
        return unit && unit->collisionType() == "kCharacterCollision";
    };
    // Returns the powerup itself or null, so it serves as test and cast in one. A powerup of
    // another type also gives null.
    auto powerupOf = [](QXModelObject* object, const char* type) {
        auto* powerup = dynamic_cast<QXModelObjectAssetPowerup*>(object);
        return powerup && powerup->powerupType() == type ? powerup : nullptr;
    };

    // The ground under the start, and the character just above it.
    QXModelObject* ground = nullptr;
    for (QXModelObject* object : objects) {
        Box box = boxOf(object);
        // The ground must reach under the full width of the character and end at or below its
        // feet. If several units qualify, the last in the section's order is taken.
        if (isSolidUnit(object) && box.left <= start.left && box.right >= start.right && box.top <= start.bottom) {
            ground = object;
        }
    }
    ASSERT_NE(ground, nullptr);
    const Box floor = boxOf(ground);
    // A start close above the floor keeps the first fall short. With the feet at 105 and the floor
    // at 100 the gap is 5, within the limit of 8.
    EXPECT_LT(start.bottom - floor.top, 8.0f);
    // The strip that the walking character sweeps, from its start to the end of the ground. It
    // begins half a unit above the floor, so units that lie flush with the ground stay out. With a
    // floor at 100 and a height of 60 it spans 100.5 to 160.
    const Box lane{start.left, floor.top + 0.5f, floor.right, floor.top + height};

    // Coins, then the checkpoint, then the guard, all in the lane ahead of the start.
    std::vector<QXModelObjectAssetPowerup*> coins;
    QXModelObjectAssetPowerup* checkpoint = nullptr;
    QXModelObjectAssetUnit* guard = nullptr;
    for (QXModelObject* object : objects) {
        const Box box = boxOf(object);
        // The hero stands in its own lane, and neither it nor the ground counts as something in
        // the way.
        if (object == hero || object == ground || !box.overlaps(lane)) {
            continue;
        }
        if (auto* coin = powerupOf(object, "kPowerupCoin")) {
            coins.push_back(coin);
        } else if (auto* point = powerupOf(object, "kPowerupCheckpoint")) {
            // Asserted before the assignment, so a second checkpoint is reported and does not
            // quietly replace the first.
            ASSERT_EQ(checkpoint, nullptr) << "one checkpoint in the lane";
            checkpoint = point;
        } else if (isSolidUnit(object)) {
            ASSERT_EQ(guard, nullptr) << "only the guard stands in the lane: " << object->name();
            guard = static_cast<QXModelObjectAssetUnit*>(object);
        } else {
            auto* unit = dynamic_cast<QXModelObjectAssetUnit*>(object);
            // Whatever is left must be a unit that does not collide. Other powerups and effects
            // fail here as well, which keeps the walk free of things that could change its course.
            EXPECT_TRUE(unit && unit->collisionType() == "kNoCollision") << object->name() << " is in the lane";
        }
    }
    ASSERT_FALSE(coins.empty());
    ASSERT_NE(checkpoint, nullptr);
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->objectType(), "kEnemyObjectType");
    EXPECT_EQ(guard->destroyType(), "kDestroyCollision");
    EXPECT_EQ(guard->linearVelocity(), CCPointZero);
    EXPECT_EQ(guard->linearVelocityVariation(), CCPointZero);
    // Behaviour such as waking up or spawning comes from components, so an empty list means that
    // the guard has none of it.
    EXPECT_TRUE(guard->componentsRef().empty()) << "no wake-up or spawner on the guard";
    EXPECT_GE(floor.right, boxOf(guard).right) << "the ground reaches under the guard";

    int paid = 0;
    // A copy of the coin list with the checkpoint added, so both can be checked in one loop while
    // coins keeps its meaning.
    std::vector<QXModelObjectAssetPowerup*> pickups(coins);
    pickups.push_back(checkpoint);
    for (QXModelObjectAssetPowerup* pickup : pickups) {
        // Together with the next line this gives the order start, pickup, guard, with whole boxes
        // apart. Nothing is collected at the start, and nothing is reached only after the crash.
        EXPECT_GT(boxOf(pickup).left, start.right) << pickup->name();
        EXPECT_LT(boxOf(pickup).right, boxOf(guard).left) << pickup->name() << " lies before the guard";
        // At 100 the pickup appears in each run. A lower chance would make the coins earned differ
        // from run to run.
        EXPECT_EQ(pickup->appearanceChance(), 100) << pickup->name();
        // The offset is sampled at four times, so a curve that moved the pickup at one of these
        // would be noticed.
        for (float time : {0.0f, 0.25f, 0.5f, 1.0f}) {
            EXPECT_EQ(pickup->positionOffsetAt(time, 0), CCPointZero) << pickup->name();
        }
        if (pickup != checkpoint) {
            EXPECT_LT(boxOf(pickup).right, boxOf(checkpoint).left) << "the coins come before the checkpoint";
            // Only the coins pay into the sum. The checkpoint is in this loop for its position and
            // its chance.
            paid += pickup->rewardCoins();
        }
    }
    // What the path pays buys the coin-priced character.
    for (QXModel* m : controller()->modelsOfClass("QXModelAssetCharacter")) {
        auto* character = static_cast<QXModelAssetCharacter*>(m);
        if (character->purchaseMethod() == "kInGameCurrency") {
            // Compared for each character sold for game coins, so one pass through the lane must
            // pay for even the dearest of them.
            EXPECT_LE(character->price(), static_cast<float>(paid)) << character->name();
        }
    }
}

// The one colour of every pixel of a container's first picture, written to data/images for the
// effects that draw it as a texture; false when the picture is missing or not flat.
bool flatColour(QXModelSpriteContainer* container, int* rgb)
{
    // A missing container or one without pictures gives false, and rgb is left as it was. The
    // callers assert on the result before they read the colour.
    if (!container || container->spriteCount() == 0) {
        return false;
    }
    // The picture is found by the id of the first sprite, so later sprites of the container are
    // not looked at.
    const std::string path = kDemo + "/images/QXModelSprite_ID" + std::to_string(container->spriteAt(0)->id()) + ".png";
    // The image starts with one reference, which the release() further down gives back. There is
    // no return in between, so both outcomes pass through it.
    CCImage* image = new CCImage();
    bool flat = image->initWithImageFile(path.c_str(), false) && image->getWidth() > 0;
    const unsigned char* p = image->getData();
    // The flag is tested first, so the loop does not touch the pixel data after a failed load, and
    // it stops at the first pixel that differs.
    for (int i = 0; flat && i < image->getWidth() * image->getHeight(); ++i) {
        // Four bytes make a pixel. Pixel 2 starts at byte 8 and has its alpha at byte 11, which
        // must be 255, and its first three bytes must equal those of pixel 0.
        flat = p[i * 4 + 3] == 255 && std::equal(p + i * 4, p + i * 4 + 3, p);
    }
    if (flat) {
        // Has to happen before the release, because p points into memory that belongs to the
        // image.
        std::copy(p, p + 3, rgb);
    }
    image->release();
    return flat;
}

// The bonus stage that the effects end-to-end test plays (demo/README.md): a section of the
// world that streaming never places, opened by the lock button; every effect on its first
// screen in a flat colour of its own, and a character that a path carries into a portal with no
// input and that arrives on a ledge, all inside the camera's frame so the view stands still.
TEST_F(DemoData, BonusStageShowsEveryEffectAndCarriesItsCharacterIntoAPortal)
{
    // If there were several lock buttons, the last one would be taken. The checks that follow then
    // require it to be the one that opens this stage.
    QXModelObjectLockButton* bonus = nullptr;
    for (QXModel* m : controller()->modelsOfClass("QXModelObjectLockButton")) {
        bonus = static_cast<QXModelObjectLockButton*>(m);
    }
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->function(), "kStartCheckpointButton");
    EXPECT_EQ(bonus->destination(), "kSceneDestination");
    // The button stores its target as the id in decimal text, so it is turned into a number before
    // the lookup. The cast makes a model of another class fail the same way as a missing one.
    auto* garden = dynamic_cast<QXModelLevelSection*>(
        controller()->modelById(static_cast<unsigned int>(std::strtoul(bonus->scene().c_str(), nullptr, 10))));
    ASSERT_NE(garden, nullptr);
    EXPECT_EQ(garden->name(), "Sky Garden");
    EXPECT_FALSE(garden->isInitSection());
    EXPECT_LE(garden->width(), 0.0f) << "streaming places it nowhere else";
    auto* world = dynamic_cast<QXModelScreenScene*>(controller()->modelById(garden->parentScreenId()));
    ASSERT_NE(world, nullptr);

    // Grouped by the exact class name, so a derived class lands in a list of its own. The
    // static_casts further down rely on this grouping.
    std::map<std::string, std::vector<QXModelObject*>> byClass;
    for (unsigned int i = 0; i < garden->children()->count(); ++i) {
        auto* object = dynamic_cast<QXModelObject*>(garden->children()->objectAtIndex(i));
        ASSERT_NE(object, nullptr);
        byClass[object->className()].push_back(object);
        // On the first screen, below the overlay's strip.
        const CCPoint at = object->position(0, 0);
        // The object's position is tested and not its box, so a wide object may still reach past
        // the limits.
        EXPECT_TRUE(at.x > 0 && at.x < 1136 && at.y > 0 && at.y < 580) << object->name();
    }
    for (const char* kind : {"QXModelObjectAssetLight", "QXModelObjectAssetTrail", "QXModelObjectAssetFlag",
                             "QXModelObjectAssetParticles", "QXModelObjectAssetCharacter", "QXModelObjectAssetPath"}) {
        // An assertion, because the code below takes element 0 of these lists without asking
        // again. A second object of a kind would also leave it open which one is tested.
        ASSERT_EQ(byClass[kind].size(), 1u) << kind;
    }
    ASSERT_EQ(byClass["QXModelObjectAssetTeleport"].size(), 2u);

    // The effects' own colours, held still so that a screenshot finds them in place.
    int rgb[3] = {0, 0, 0};
    auto* light = static_cast<QXModelObjectAssetLight*>(byClass["QXModelObjectAssetLight"][0]);
    // The light's channels run from 0 to 255, while the particle colour below is given from 0 to
    // 1.
    EXPECT_TRUE(light->color().r == 255 && light->color().g == 60 && light->color().b == 60 && light->color().a == 255);
    EXPECT_GT(light->radius(), 0.0f);
    auto* trail = static_cast<QXModelObjectAssetTrail*>(byClass["QXModelObjectAssetTrail"][0]);
    // The colour is read from the picture itself, so repainting the texture shows up here. rgb is
    // filled anew for the flag further down, once this comparison is done.
    ASSERT_TRUE(flatColour(trail->texture(), rgb));
    EXPECT_EQ(std::vector<int>(rgb, rgb + 3), (std::vector<int>{255, 0, 255}));
    // Without a wave the trail stays on a straight line, where a screenshot can look for it.
    EXPECT_EQ(trail->waveHeight(), 0.0f);
    EXPECT_GT(trail->speed(), 0.0f) << "a standing trail grows only by its drift";
    auto* flag = static_cast<QXModelObjectAssetFlag*>(byClass["QXModelObjectAssetFlag"][0]);
    ASSERT_TRUE(flatColour(flag->texture(), rgb));
    EXPECT_EQ(std::vector<int>(rgb, rgb + 3), (std::vector<int>{255, 140, 0}));
    EXPECT_LT(flag->waveHeight(), flag->endWidth()) << "the wave never uncovers the flag's middle";
    auto* particles = static_cast<QXModelObjectAssetParticles*>(byClass["QXModelObjectAssetParticles"][0]);
    ASSERT_EQ(particles->emitters().size(), 1u);
    QXModelObjectAssetParticlesEmitter* glow = particles->emitters()[0];
    ASSERT_NE(glow->texture(), nullptr);
    // Additive blending would mix the backdrop into the particles, so their colour on screen would
    // no longer be the plain one checked below.
    EXPECT_FALSE(glow->blendAdditive());
    // Checked at both ends of the particle's life, so the start and end colours have to be the
    // same.
    for (float at : {0.0f, 1.0f}) {
        const QXColor c = glow->colorAt(at);
        EXPECT_TRUE(c.r == 1 && c.g == 1 && c.b == 0 && c.a == 1) << at;
    }
    // With speed, its variation, gravity and the spread of the starting position all zero, the
    // particles stay on the emitter, where their colour is looked for.
    EXPECT_EQ(glow->speed(), 0.0f);
    EXPECT_EQ(glow->speedVariation(), 0.0f);
    EXPECT_EQ(glow->gravity(), CCPointZero);
    EXPECT_EQ(glow->positionAttribute()->variableValue(), CCPointZero);
    EXPECT_EQ(glow->startSizeVariation(), 0.0f);

    // The character stands at the path's start; the path's last point is the sending portal.
    auto* hero = byClass["QXModelObjectAssetCharacter"][0];
    auto* path = static_cast<QXModelObjectAssetPath*>(byClass["QXModelObjectAssetPath"][0]);
    // The character starts exactly at the path's origin, so it lies within the path's reach from
    // the start without any key being pressed.
    EXPECT_EQ(path->position(0, 0), hero->position(0, 0));
    EXPECT_EQ(path->affectedAsset(), "kCharacter");
    EXPECT_EQ(path->playMode(), "kPlayModeSingle");
    EXPECT_EQ(path->attractionForce(), 100.0f);
    // back() on an empty list is undefined, so the path must have points before its end is taken.
    ASSERT_FALSE(path->points().empty());
    QXModelObjectAssetTeleport* portal = nullptr;
    QXModelObjectAssetTeleport* exit = nullptr;
    // Sorts the two teleports by their exit flag, whatever their order. If both had the same flag,
    // one pointer would stay null and fail the assertions below.
    for (QXModelObject* object : byClass["QXModelObjectAssetTeleport"]) {
        auto* teleport = static_cast<QXModelObjectAssetTeleport*>(object);
        (teleport->exitOnly() ? exit : portal) = teleport;
    }
    ASSERT_NE(portal, nullptr);
    ASSERT_NE(exit, nullptr);
    // Path points are relative to the path's position. With the path at (100, 200) and a last
    // point of (50, 0), the end lies at (150, 200).
    const CCPoint last = path->position(0, 0) + path->points().back();
    EXPECT_LT(last.getDistance(portal->position(0, 0)), 1.0f);
    EXPECT_EQ(portal->groupId(), exit->groupId());
    // The object that enters is removed on the sending side, so the arrival does not leave a
    // second character behind.
    EXPECT_TRUE(portal->deleteInputObject());
    // The sender looks for its partner within this radius, so the exit has to lie nearer than
    // that.
    EXPECT_LT(portal->position(0, 0).getDistance(exit->position(0, 0)), portal->searchRadius());
    EXPECT_GT(exit->position(0, 0).getDistance(path->position(0, 0)), path->searchRadius())
        << "the arrival is not taken on by the path again";
    // No other portal of the world shares the group.
    for (QXModel* m : controller()->modelsOfClass("QXModelObjectAssetTeleport")) {
        auto* teleport = static_cast<QXModelObjectAssetTeleport*>(m);
        // The pair itself is left out by pointer. A third portal with the same group could
        // otherwise become the target instead of the exit.
        if (teleport != portal && teleport != exit) {
            EXPECT_NE(teleport->groupId(), portal->groupId()) << teleport->name();
        }
    }

    // A solid ledge right under the exit.
    bool ledge = false;
    for (QXModelObject* object : byClass["QXModelObjectAssetUnit"]) {
        auto* unit = static_cast<QXModelObjectAssetUnit*>(object);
        const Box box = boxOf(unit);
        const CCPoint at = exit->position(0, 0);
        // One fitting unit is enough, and once found the result stays true. The exit must be
        // strictly between the ledge's sides and less than 80 above its top: an exit at y = 300
        // accepts a top above 220 and below 300.
        ledge = ledge || (unit->collisionType() == "kCharacterCollision" && box.left < at.x && at.x < box.right &&
                          box.top < at.y && at.y - box.top < 80.0f);
    }
    EXPECT_TRUE(ledge);

    // The route lies inside the camera's frame (1136 x 640 design pixels): the view never moves.
    const CCRect& frame = world->objectFrameRect();
    // The frame is given in fractions of the screen. The lower edge is moved down by 40 and the
    // height grows by the same 40, so the upper edge stays put: origin 0.25 and height 0.5 give
    // 160 to 480, widened to 120 to 480.
    const CCRect inside(frame.origin.x * 1136, frame.origin.y * 640 - 40, frame.size.width * 1136, frame.size.height * 640 + 40);
    // Starts with the two places where the character stands, the path's origin and the exit. The
    // path's own points are added once they are shifted to section coordinates.
    std::vector<CCPoint> route{path->position(0, 0), exit->position(0, 0)};
    for (const CCPoint& p : path->points()) {
        route.push_back(path->position(0, 0) + p);
    }
    for (const CCPoint& p : route) {
        EXPECT_TRUE(inside.containsPoint(p)) << p.x << ", " << p.y;
    }
}

} // namespace
