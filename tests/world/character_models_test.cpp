// The models a character makes for itself: the bullets its spawner shoots keep their model when
// the character goes, and the replacement model of the selected character goes with its
// character instead of piling up in the registry.
#include "CharacterFixture.h"

#include "model/catalog/QXModelObjectAssetUnit.h"
#include "runtime/QXComponent.h"
#include "runtime/QXPGameplayWorld.h"
#include "world/QXWorldCharacters.h"
#include "world/components/QXWorldUnitsAndComponents.h"
#include "world/units/QXPObjectAssetUnit.h"

USING_NS_CC;

namespace {

QXPScreenScene* s_scene = nullptr;

class CharacterModelsTest : public CharacterTest {
protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        qxRegisterWorldUnitsAndComponents();
        QXPGameplayWorld::setCurrentSource([]() -> QXPGameplayWorld* { return s_scene; });
    }
    void TearDown() override
    {
        QXPGameplayWorld::setCurrentSource(nullptr);
        s_scene = nullptr;
        QXComponent::clearCreators();
        CharacterTest::TearDown();
    }
};

} // namespace

TEST_F(CharacterModelsTest, BulletsInFlightOutliveTheCharacterThatShotThem)
{
    s_scene = sideScene();
    ASSERT_NE(s_scene, nullptr);
    giveBulletAnimation();
    QXPObjectAssetCharacter* c = character(s_scene, CCPoint(300, 300));
    auto* spawner = dynamic_cast<QXPObjectAssetUnit*>(c->bulletSpawner());
    ASSERT_NE(spawner, nullptr);
    spawner->spawnCopy();
    QXPObjectAssetUnit* bullet = nullptr;
    CCObject* child = nullptr;
    CCARRAY_FOREACH(s_scene->gameField()->getChildren(), child)
    {
        auto* unit = dynamic_cast<QXPObjectAssetUnit*>(child);
        if (unit && (unit->typeFlags() & kObjectKindSpawned)) {
            bullet = unit;
        }
    }
    ASSERT_NE(bullet, nullptr);
    QXModelObjectAssetUnit* model = bullet->unitModel();
    EXPECT_EQ(model, spawner->unitModel());

    // The character is rebuilt (a restart, a teleport): its bullet model goes with it, but not
    // while the bullet still flies on it.
    c->removeFromParentAndCleanup(true);
    s_scene->inputController()->removeCharacter(c);
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(model->retainCount(), 1u) << "held by the bullet alone";
    const float x = bullet->getPositionX();
    frames(s_scene, 10); // the sanitizer build catches a read of a freed model here
    EXPECT_GT(bullet->getPositionX(), x) << "still moving on its model's velocity";
    EXPECT_EQ(bullet->unitModel()->spawnRate(), 0.25f);
    bullet->removeFromParentAndCleanup(true); // the model goes with the last bullet
}

TEST_F(CharacterModelsTest, SelectedCharactersModelIsUnregisteredAndGoesWithItsCharacter)
{
    s_scene = sideScene();
    ASSERT_NE(s_scene, nullptr);
    qxRegisterWorldCharacters();
    QXPSettingsController::sharedInstance()->setSelectedCharacter(0);
    QXModelAssetCharacter* chosen = characterAsset();
    auto* placed = makeModel<QXModelObjectAssetCharacter>("QXModelObjectAssetCharacter");
    placed->setAsset(chosen);
    placed->setPosition(CCPoint(120, 80));
    placed->setZDepth(7);
    const size_t models = QXModelController::sharedInstance()->modelCount();

    for (int build = 0; build < 3; ++build) {
        auto* made = dynamic_cast<QXPObjectAssetCharacter*>(QXPObjectAsset::createFromModel(placed));
        ASSERT_NE(made, nullptr);
        made->retain();
        auto* model = dynamic_cast<QXModelObjectAssetCharacter*>(made->model());
        ASSERT_NE(model, nullptr);
        EXPECT_NE(model, placed);
        // What is placed is unchanged: the placement and the chosen asset.
        EXPECT_EQ(model->asset(), chosen);
        EXPECT_EQ(model->position(0.0f, 0), CCPoint(120, 80));
        EXPECT_EQ(model->zDepth(), 7);
        EXPECT_EQ(QXModelController::sharedInstance()->modelCount(), models) << "build " << build;
        model->retain();
        QXPInputController::sharedInputController()->removeCharacter(made);
        made->release();
        CCPoolManager::sharedPoolManager()->pop();
        EXPECT_EQ(model->retainCount(), 1u) << "the character let it go";
        model->release();
    }
}
