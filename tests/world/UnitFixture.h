#pragma once
// Units and components on a small physics world of their own (no scene): obstacle assets with a
// box shape and an empty idle animation, unit models with their keys, on-screen control senders
// and a stepping helper that ticks the owner's components as the owner's update does.
#include "WorldFixture.h"
#include "WorldObjects.h"

#include <memory>

#include "audio/AudioEngine.h"
#include "audio/silent/CCSilentAudioDevice.h"
#include "model/catalog/QXModelAssetObstacle.h"
#include "model/catalog/QXModelComponents.h"
#include "model/catalog/QXModelObjectAssetUnit.h"
#include "model/resources/QXModelAnimation.h"
#include "model/resources/QXModelPolygon.h"
#include "model/attributes/QXPAttributeAnimation.h"
#include "model/attributes/QXPAttributeShape.h"
#include "physics/QXPhysicsWorld.h"
#include "runtime/QXComponent.h"
#include "runtime/QXPGameplayValues.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPObjectFactory.h"
#include "world/components/QXWorldUnitsAndComponents.h"
#include "world/units/QXPObjectAssetUnit.h"

class UnitTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        cocos2d::experimental::AudioEngine::setDevice(new cocos2d::CCSilentAudioDevice());
        QXPGameplayValues::destroyInstance();
        qxRegisterWorldUnitsAndComponents();
        world = std::make_unique<QXPhysicsWorld>(b2Vec2(0.0f, 0.0f));
    }

    void TearDown() override
    {
        // Objects go before their world, the world before the controller.
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
        for (cocos2d::CCObject* object : held) {
            object->release();
        }
        held.clear();
        world.reset();
        QXPInputController::purgeSharedInstance();
        QXPObjectFactory::clear();
        QXComponent::clearCreators();
        QXPGameplayValues::destroyInstance();
        cocos2d::experimental::AudioEngine::setDevice(nullptr);
        WorldTest::TearDown();
    }

    template <class T>
    T* hold(T* object)
    {
        object->retain();
        held.push_back(object);
        return object;
    }

    // An obstacle with a w x h box and an empty idle animation (none with `withIdle` false).
    QXModelAssetObstacle* makeObstacle(float w = 40.0f, float h = 40.0f, bool withIdle = true)
    {
        auto* obstacle = makeModel<QXModelAssetObstacle>("QXModelAssetObstacle");
        obstacle->makeDefaultShape(cocos2d::CCSize(w, h), cocos2d::CCPoint(0, 0));
        if (withIdle) {
            obstacle->setIdleAnimation(makeModel<QXModelAnimation>("QXModelAnimation"));
        }
        return obstacle;
    }

    QXModelObjectAssetUnit* makeUnitModel(QXModelAssetObstacle* obstacle, const char* collision = "kCharacterCollision")
    {
        auto* model = makeModel<QXModelObjectAssetUnit>("QXModelObjectAssetUnit");
        model->setAsset(obstacle);
        model->setCollisionType(collision);
        return model;
    }

    // A unit on the test world at `at` (design pixels), held by the test; dynamic on request.
    QXPObjectAssetUnit* makeUnit(QXModelObjectAssetUnit* model, const cocos2d::CCPoint& at, bool dynamic)
    {
        model->setPosition(at);
        QXPObjectAssetUnit* unit = hold(QXPObjectAssetUnit::create(model));
        unit->initPhysics(world.get(), false);
        if (dynamic && unit->body()) {
            world->setType(unit->body(), b2_dynamicBody);
        }
        return unit;
    }

    // A component model of the class, with the component built for it added to the owner.
    template <class M>
    M* addComponent(QXPObject* owner, const char* className)
    {
        M* model = makeModel<M>(className);
        owner->addComponent(QXComponent::createWithModel(model));
        return model;
    }

    // As the owner's update: every component, in order.
    static void tick(QXPObject* owner, float dt = 1.0f / 60.0f, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            for (QXComponent* component : owner->components()) {
                component->update(dt);
            }
        }
    }

    // An on-screen control node whose user object is a control model of that class and name.
    cocos2d::CCNode* control(const char* className, const char* name)
    {
        QXModel* model = QXModelController::sharedInstance()->createModel(className);
        model->nameAttribute()->setValue(name);
        cocos2d::CCNode* node = hold(cocos2d::CCNode::create());
        node->setUserObject(model);
        return node;
    }

    // An animation model of `duration` seconds with one image frame.
    static QXModelAnimation* animation(float duration = 1.0f)
    {
        auto* a = makeModel<QXModelAnimation>("QXModelAnimation");
        a->setDuration(duration);
        a->addFrame(makeModel<QXModelObject>("QXModelObjectImage"));
        return a;
    }

    static QXPInputController* input() { return QXPInputController::sharedInputController(); }

    static QXModelPolygon* box(float w, float h)
    {
        auto* shape = new QXModelPolygon();
        shape->addDefaultShape(cocos2d::CCSize(w, h), cocos2d::CCPoint(0, 0));
        shape->autorelease();
        return shape;
    }

    std::unique_ptr<QXPhysicsWorld> world;
    std::vector<cocos2d::CCObject*> held;
};
