// A character in a running scene: the bullets its shooting fires, and the distance score that
// counts only while a character lives.
#include "CharacterFixture.h"

#include "host/store/QXPScoreRecord.h"
#include "model/catalog/QXModelObjectAssetUnit.h"
#include "runtime/QXComponent.h"
#include "runtime/QXPGameplayWorld.h"
#include "runtime/QXPObjectFactory.h"
#include "world/components/QXWorldUnitsAndComponents.h"
#include "world/units/QXPObjectAssetUnit.h"

USING_NS_CC;

namespace {

QXPScreenScene* g_scene = nullptr;

class CharacterRunTest : public CharacterTest {
protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        qxRegisterWorldUnitsAndComponents();
        // Every unit the factory builds, the bullets among them.
        QXPObjectFactory::registerClass("QXModelObjectAssetUnit", [this](QXModel* model) -> QXPObject* {
            QXPObjectAssetUnit* unit = QXPObjectAssetUnit::create(dynamic_cast<QXModelObjectAssetUnit*>(model));
            if (unit) {
                unit->retain();
                built.push_back(unit);
            }
            return unit;
        });
        QXPGameplayWorld::setCurrentSource([]() -> QXPGameplayWorld* { return g_scene; });
    }
    void TearDown() override
    {
        for (QXPObject* unit : built) {
            unit->release();
        }
        built.clear();
        QXPGameplayWorld::setCurrentSource(nullptr);
        g_scene = nullptr;
        QXComponent::clearCreators();
        CharacterTest::TearDown();
    }
    // The copies among the units built so far (their kind is set once the copy is made).
    std::vector<QXPObject*> bullets() const
    {
        std::vector<QXPObject*> out;
        for (QXPObject* unit : built) {
            if (unit->typeFlags() & kObjectKindSpawned) {
                out.push_back(unit);
            }
        }
        return out;
    }
    std::vector<QXPObject*> built;
};

} // namespace

TEST_F(CharacterRunTest, HeldShootFiresUnitCopiesAtTheBulletRateUntilReleased)
{
    g_scene = sideScene();
    ASSERT_NE(g_scene, nullptr);
    giveBulletAnimation();
    floor(g_scene);
    QXPObjectAssetCharacter* c = character(g_scene, CCPoint(300, 80));
    ASSERT_NE(c->bulletSpawner(), nullptr);
    frames(g_scene, 10);
    EXPECT_TRUE(bullets().empty()) << "nothing fires before the shoot action";

    g_scene->inputController()->actionPressed(kActionShoot, nullptr);
    frames(g_scene, 60);
    const std::vector<QXPObject*> fired = bullets();
    EXPECT_EQ(fired.size(), 4u) << "one bullet per quarter second";
    for (QXPObject* bullet : fired) {
        // A unit copy, not a character: gatekeepers, jumps and wake-ups do not take it for one.
        EXPECT_EQ(bullet->typeFlags(), kObjectKindUnit | kObjectKindSpawned);
    }
    g_scene->inputController()->actionReleased(kActionShoot, nullptr);
    frames(g_scene, 60);
    EXPECT_EQ(bullets().size(), fired.size()) << "released: no more bullets";
}

TEST_F(CharacterRunTest, DistanceScoresOnlyWhileACharacterLives)
{
    g_scene = sideScene();
    ASSERT_NE(g_scene, nullptr);
    values()->setScoreMultiplier(0.5f);
    values()->setGameSpeedMin(2.0f);
    values()->setGameSpeedMax(2.0f);
    values()->setGameSpeed(2.0f);
    g_scene->setNextSectionDistance(1.0e9f);
    floor(g_scene);
    QXPObjectAssetCharacter* c = character(g_scene, CCPoint(300, 80));
    QXPScoreRecord* all = scoreRecordForKey("");
    QXPScoreRecord* own = scoreRecordForKey("World");

    frames(g_scene, 10);
    const float travelled = g_scene->travelledDistance();
    ASSERT_GT(travelled, 0.0f);
    EXPECT_NEAR(all->distance.current, 0.5f * travelled, 1e-3f);
    EXPECT_NEAR(own->distance.current, 0.5f * travelled, 1e-3f);

    c->setState(kObjectStateDefeated);
    const float scored = all->distance.current;
    frames(g_scene, 10);
    EXPECT_GT(g_scene->travelledDistance(), travelled) << "the camera still moves on";
    EXPECT_FLOAT_EQ(all->distance.current, scored);
    EXPECT_FLOAT_EQ(own->distance.current, scored);
}

TEST_F(CharacterRunTest, ASceneWithAShootingCharacterTakesItsControllerAlong)
{
    g_scene = sideScene();
    ASSERT_NE(g_scene, nullptr);
    giveBulletAnimation();
    floor(g_scene);
    character(g_scene, CCPoint(300, 80));
    g_scene->inputController()->actionPressed(kActionShoot, nullptr);
    frames(g_scene, 20);
    for (QXPObject* unit : built) {
        unit->release();
    }
    built.clear();
    // The bullet spawner holds the controller it joined; the controller holds the character
    // that holds the spawner. The scene going breaks that ring.
    drop(ownScene);
    ownScene = nullptr;
    g_scene = nullptr;
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    EXPECT_TRUE(logged("QXPScreenScene - deallocated"));
    EXPECT_TRUE(logged("QXPInputController - deallocated"));
}
