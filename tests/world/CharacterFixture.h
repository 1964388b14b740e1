/*
 * Puts characters and powerups into a gameplay scene with fixed physics values and steps it by
 * hand. A test takes a scene from runningScene or sideScene, both of which apply the neutral
 * values, then adds a floor, characters and powerups made from registry models and advances with
 * frames. Characters share one asset model per test, and each is also listed with the scene's
 * input controller. The fixture remembers both scenes, because TearDown must let go of them before
 * the navigator, controllers and models.
 */
#pragma once
// Characters and powerups on the game field of a gameplay scene, either the navigator's
// running scene or a scene of its own, with a wide solid floor.
#include "SceneFixture.h"

#include "model/attributes/QXPAttributeAnimation.h"
#include "model/catalog/QXModelAssetCharacter.h"
#include "model/catalog/QXModelAssetPowerup.h"
#include "model/catalog/QXModelPlacedAssets.h"
#include "model/resources/QXModelAnimation.h"
#include "world/character/QXPObjectAssetCharacter.h"
#include "world/powerup/QXPObjectAssetPowerup.h"

// A unit stand-in whose kind fields a test can set.
class TestUnit : public QXPObjectAsset {
public:
    static TestUnit* create(QXModelObjectAsset* model)
    {
        TestUnit* unit = new TestUnit(model);
        unit->autorelease();
        return unit;
    }
    using QXPObjectAsset::setCollisionRole;
    using QXPObjectAsset::setUnitObjectType;
    using QXPObject::setActivated;

private:
    // Private, so units come from create and are autoreleased. Collision type 1 is fixed here,
    // while the role and object type are opened to tests by the using lines above.
    explicit TestUnit(QXModelObjectAsset* model) : QXPObjectAsset(model) { setCollisionType(1); }
};

class CharacterTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The navigator now builds the real gameplay scene, the type runningScene casts to.
        QXPScreenFlow::setGameplaySceneBuilder(&QXPScreenScene::scene);
    }
    void TearDown() override
    {
        // Scenes go before the controllers they release and the models their objects show, as
        // they do at the end of a frame.
        cocos2d::CCPoolManager* pool = cocos2d::CCPoolManager::sharedPoolManager();
        if (ownScene) {
            drop(ownScene);
        }
        if (running) {
            running->cleanup(); // the scheduler lets go of it
        }
        // Frees what the cleanup above left autoreleased while the navigator still exists. The
        // second pop does the same for what purging the navigator releases.
        pool->pop();
        QXPScreenFlow::purgeSharedScreenFlow();
        pool->pop();
        QXPScreenFlow::setGameplaySceneBuilder(nullptr);
        SceneTest::TearDown();
    }

    // The navigator's scene (the running one), with neutral values and gravity (0, -50).
    QXPScreenScene* runningScene()
    {
        cocos2d::CCScene* node = QXPScreenFlow::sharedScreenFlow()->currentNode();
        // The gameplay layer is the child with tag 0 of the navigator's scene. The result is null
        // when there is no scene or the layer has another type.
        auto* scene = node ? dynamic_cast<QXPScreenScene*>(node->getChildByTag(0)) : nullptr;
        if (scene) {
            neutral(scene);
        }
        // Stored even when null, so TearDown cleans up only a scene that was really found.
        running = scene;
        return scene;
    }
    // A scene the navigator does not run.
    QXPScreenScene* sideScene()
    {
        // Use it once per test: TearDown drops only the scene stored last.
        ownScene = buildScene();
        if (ownScene) {
            neutral(ownScene);
        }
        return ownScene;
    }
    // Takes out scrolling, bouncing and scaling, so that a test sees only the effect it sets up
    // itself. Values changed by a test have to be set after the scene is fetched, or this
    // overwrites them.
    void neutral(QXPScreenScene* scene)
    {
        QXPGameplayValues* v = values();
        v->setSimulationTimeScale(1.0f);
        v->setVelocityScale(1.0f);
        v->setGameSpeed(0.0f);
        v->setGameSpeedMin(0.0f);
        v->setGameSpeedMax(0.0f);
        v->setGameplayAngleDirection(0.0f);
        // A million points, far beyond any position used here, so objects are not deleted for
        // leaving the field.
        v->setBackDeletionThreshold(1.0e6f);
        v->setSidesDeletionThreshold(1.0e6f);
        v->setCharacterFriction(1.0f, 1.0f);
        v->setRotationScale(1.0f);
        v->setMoveSpeed(0.0f, 0.0f);
        v->setUpForce(0.0f, 10.0f);
        v->setUpForceDuration(0.2f);
        v->setUpForceCounter(0.0f);
        v->setUpForceFromGround(false);
        v->setBounceForce(0.0f, 0.0f);
        v->setJumpGroundThreshold(0.2f);
        v->setFixedPosition(false);
        v->setFixedRotation(true);
        v->setGravity(0.0f, -50.0f);
        // The physics world already exists at this point, so it is given the gravity directly as
        // well as through the values.
        scene->physicsWorld()->setGravity(b2Vec2(0.0f, -50.0f));
        scene->setGameOverDelay(1.0e9f);
    }

    // A 1200 x 60 solid floor centred at (600, 30).
    TestAsset* floor(QXPScreenScene* scene)
    {
        auto* model = makeModel<QXModelObjectAsset>("QXModelObjectAssetTeleport");
        // The unscaled shape is 60 x 60, so (20, 1) gives 1200 x 60. Its top lies at y 30 + 30 =
        // 60, and a 40 point high character rests with its centre near 80.
        model->setScale(cocos2d::CCPoint(20.0f, 1.0f));
        return place(scene, TestAsset::create(model, false, "floor"), cocos2d::CCPoint(600, 30));
    }

    QXModelAssetCharacter* characterAsset()
    {
        // Made on first use and then shared by all characters of the test, so a change to it
        // concerns each of them.
        if (!asset) {
            asset = makeModel<QXModelAssetCharacter>("QXModelAssetCharacter");
            asset->makeDefaultShape(cocos2d::CCSize(40, 40), cocos2d::CCPointZero);
        }
        return asset;
    }
    void giveBulletAnimation()
    {
        auto* bullet = makeModel<QXModelAnimation>("QXModelAnimation");
        // A single empty frame, so that the animation is not one without frames.
        bullet->addFrame(makeModel<QXModelObject>("QXModelObject"));
        characterAsset()->slots().as<QXPAttributeAnimation>(QXModelAssetCharacter::kBulletAnimation)->setAnimation(bullet);
    }

    // A character on the game field, listed by the scene's controller.
    QXPObjectAssetCharacter* character(QXPScreenScene* scene, const cocos2d::CCPoint& at)
    {
        // The placed model links to the shared asset, and the object is made from the placed
        // model, so the asset has to be set first.
        auto* placed = makeModel<QXModelObjectAssetCharacter>("QXModelObjectAssetCharacter");
        placed->setAsset(characterAsset());
        QXPObjectAssetCharacter* c = QXPObjectAssetCharacter::create(placed);
        place(scene, c, at);
        scene->inputController()->addCharacter(c);
        return c;
    }

    QXModelAssetPowerup* powerupAsset(const char* kind, float duration)
    {
        auto* p = makeModel<QXModelAssetPowerup>("QXModelAssetPowerup");
        p->slots().enumAttr(QXModelAssetPowerup::kPowerupType)->setValue(kind);
        p->slots().floatAttr(QXModelAssetPowerup::kDuration)->setValue(duration);
        // No coins or points, so that the kind and duration are what a test observes.
        p->slots().floatAttr(QXModelAssetPowerup::kRewardCoins)->setValue(0);
        p->slots().floatAttr(QXModelAssetPowerup::kRewardPoints)->setValue(0);
        return p;
    }
    QXPObjectAssetPowerup* powerup(QXPScreenScene* scene, QXModelAssetPowerup* asset, const cocos2d::CCPoint& at)
    {
        auto* placed = makeModel<QXModelObjectAssetPowerup>("QXModelObjectAssetPowerup");
        placed->setAsset(asset);
        return place(scene, QXPObjectAssetPowerup::create(placed), at);
    }

    static void frames(QXPScreenScene* scene, int n)
    {
        for (int i = 0; i < n; ++i) {
            // Steps this scene directly and not through the director, which also works for a scene
            // that is not running. 60 calls make one second.
            scene->update(1.0f / 60.0f);
        }
    }
    // Returns a count and not a yes or no, so a test can also notice an object listed twice.
    static int countOf(const std::vector<QXPObject*>& list, QXPObject* object)
    {
        return static_cast<int>(std::count(list.begin(), list.end(), object));
    }

    QXModelAssetCharacter* asset = nullptr;
    QXPScreenScene* ownScene = nullptr;
    QXPScreenScene* running = nullptr;
};
