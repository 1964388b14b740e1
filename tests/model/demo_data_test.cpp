// The demo game in demo/data loads whole through the loader: every file read, every entry made
// into a model of its class, every id it links resolved to a model of the class that needs it.
#include <map>
#include <set>
#include <gtest/gtest.h>
#include "cocos2d.h"
#include "model/QXDataAccess.h"
#include "model/resources/QXModelAnimation.h"
#include "model/resources/QXModelAtlas.h"
#include "model/QXModelController.h"
#include "model/flow/QXModelLevelSection.h"
#include "model/flow/QXModelLinker.h"
#include "model/flow/QXModelScreen.h"
#include "model/resources/QXModelSpriteContainer.h"
#include "model/flow/QXNode.h"
#include "model/attributes/QXPAttributeAction.h"
#include "model/attributes/QXPAttributeAnimation.h"
#include "model/attributes/QXPAttributeAsset.h"
#include "model/attributes/QXPAttributeParticlesEmitters.h"
#include "model/attributes/QXPAttributeSound.h"
#include "model/attributes/QXPAttributeSprite.h"
#include "model/catalog/QXModelAssetCharacter.h"
#include "model/catalog/QXModelAssetObstacle.h"
#include "model/catalog/QXModelAssetPowerup.h"
#include "model/catalog/QXModelComponents.h"
#include "model/catalog/QXModelObjectUi.h"
#include "model/catalog/QXModelObjectAssetUnit.h"
#include "model/catalog/QXModelPlacedAssets.h"

USING_NS_CC;

namespace {

const std::string kDemo = std::string(QX_SOURCE_DIR) + "/demo/data";

// One model file of the demo, read directly.
struct DemoFile {
    std::string fileClass;
    int pass;
    CCDictionary* root;
};

class DemoData : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string missing;
        for (const std::string& name : controller()->classNames()) {
            if (!controller()->hasCreator(name)) {
                missing += " " + name;
            }
        }
        if (!missing.empty()) {
            GTEST_SKIP() << "the demo loads whole only once every class has a creator; missing:" << missing;
        }
        controller()->clean();
        for (int calls = 0; calls < 100000; ++calls) {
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
        for (int pass = 0; pass < 2; ++pass) {
            for (const std::string& name : controller()->classNames()) {
                for (int index = 0;; ++index) {
                    std::string path = kDemo + "/" + name + "." + std::to_string(index) +
                                       (pass == 0 ? ".attributes.xml" : ".connections.xml");
                    if (!CCFileUtils::sharedFileUtils()->isFileExist(path)) {
                        break;
                    }
                    CCDictionary* root = CCDictionary::createWithContentsOfFile(path.c_str());
                    ASSERT_NE(root, nullptr) << path;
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
    return registryName == "QXModelObjectAsset" ? "QXModelObject" : registryName;
}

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
    EXPECT_EQ(controller()->loadState().pass, QXLoadPass::Done);
    EXPECT_EQ(controller()->loadReport().skippedEntries, 0u);
    EXPECT_EQ(controller()->loadReport().skippedConnections, 0u);
    EXPECT_TRUE(controller()->loadReport().brokenFiles.empty());
    EXPECT_TRUE(controller()->errorText().empty());

    std::map<std::string, size_t> entriesOfClass;
    std::set<std::string> named;
    forEachEntry(0, [&](const std::string& fileClass, CCDictionary* entry) {
        std::string className = entry->valueForKey("className")->getCString();
        EXPECT_EQ(className, fileClass);
        named.insert(className);
        QXModel* model = controller()->modelById(entry->valueForKey("id")->uintValue());
        ASSERT_NE(model, nullptr) << className << " " << entry->valueForKey("id")->getCString();
        EXPECT_EQ(model->className(), madeClass(className));
        EXPECT_TRUE(model->isFromData());
        ++entriesOfClass[madeClass(className)];
    });
    for (const std::string& name : controller()->classNames()) {
        EXPECT_TRUE(named.count(name)) << "the demo names no " << name;
    }
    // Loading made no model beyond the entries (no legacy conversion, no placeholder).
    size_t total = 0;
    for (const auto& count : entriesOfClass) {
        EXPECT_EQ(controller()->modelsOfClassRef(count.first).size(), count.second) << count.first;
        total += count.second;
    }
    EXPECT_EQ(controller()->modelCount(), total);
    EXPECT_EQ(named.size(), 68u);
}

TEST_F(DemoData, EveryLinkResolvesToAModelOfTheNeededClass)
{
    size_t links = 0;
    forEachEntry(1, [&](const std::string& fileClass, CCDictionary* entry) {
        QXModel* model = controller()->modelById(entry->valueForKey("id")->uintValue());
        ASSERT_NE(model, nullptr) << fileClass;
        const std::string where = fileClass + " " + model->name() + " ";
        // Every id that the entry names is a model.
        for (const char* key : {"components", "children", "childLinkers", "sprites", "objects"}) {
            for (unsigned int id : idList(entry, key)) {
                EXPECT_NE(controller()->modelById(id), nullptr) << where << key << " " << id;
                ++links;
            }
        }
        for (const char* key : {"reference", "modelId", "objectA", "objectB"}) {
            if (const CCString* id = qxNonEmptyValue(entry, key)) {
                EXPECT_NE(controller()->modelById(id->uintValue()), nullptr) << where << key;
                ++links;
            }
        }
        // Components are attached with this model as their owner.
        if (auto* compound = dynamic_cast<QXModelCompound*>(model)) {
            std::vector<unsigned int> ids = idList(entry, "components");
            ASSERT_EQ(compound->componentsRef().size(), ids.size()) << where;
            for (size_t i = 0; i < ids.size(); ++i) {
                auto* component = dynamic_cast<QXModelComponent*>(compound->componentsRef()[i]);
                ASSERT_NE(component, nullptr) << where;
                EXPECT_EQ(component->id(), ids[i]);
                EXPECT_EQ(component->owner(), compound) << where;
            }
        }
        // Reference attributes hold a model of their kind's class.
        for (int i = 0; i < model->attributeCount(); ++i) {
            QXPAttribute* attribute = model->attributeAt(i);
            CCDictionary* value = qxDictionaryForKey(entry, attribute->name());
            if (!value) {
                continue;
            }
            const std::string what = where + attribute->name();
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
                EXPECT_EQ(static_cast<QXPAttributeParticlesEmitters*>(attribute)->emitters()->count(),
                          idList(value, "emitters").size())
                    << what;
                break;
            case kQXAttrAction:
                if (qxNonEmptyValue(value, "connectedModelId")) {
                    QXPAttributeAction* output = static_cast<QXPAttributeAction*>(attribute)->linkedOutput();
                    ASSERT_NE(output, nullptr) << what;
                    EXPECT_EQ(output->owner()->id(), value->valueForKey("connectedModelId")->uintValue()) << what;
                }
                break;
            default:
                continue;
            }
            ++links;
        }
        // Lists of the resource models hold every member they name.
        if (auto* section = dynamic_cast<QXModelLevelSection*>(model)) {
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
    auto* hopper = static_cast<QXModelObjectAssetCharacter*>(controller()->firstModelOfClass("QXModelObjectAssetCharacter"));
    ASSERT_NE(hopper, nullptr);
    ASSERT_NE(hopper->character(), nullptr);
    EXPECT_EQ(hopper->character()->name(), "Hopper");
    EXPECT_NE(hopper->bulletAnimation(), nullptr);
    EXPECT_FALSE(hopper->jumpAnimation()->isLooped());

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
    for (QXModel* m : controller()->modelsOfClass("QXModelComponentHealth")) {
        lives[m->name()] = static_cast<QXModelComponentHealth*>(m)->currentLives();
    }
    EXPECT_EQ(lives["Hopper Health"], 3);
    EXPECT_EQ(lives["Rocket Health"], 2);

    auto* star = static_cast<QXModelAssetPowerup*>(controller()->modelsOfClass("QXModelAssetPowerup")[1]);
    EXPECT_EQ(star->name(), "Star");
    EXPECT_EQ(star->appearanceChance(), 60);
}

} // namespace
