#pragma once
// Bodies that touch the trigger kinds: characters and units with a dynamic box body.
#include <functional>
#include <string>
#include <vector>

#include "WorldObjects.h"

#include "model/catalog/QXModelPlacedAssets.h"
#include "world/QXPObjectAsset.h"
#include "world/triggers/QXPLogicTarget.h"

// An asset object of kind `flags` with a 1 x 1 m dynamic box at its node's place, recording what
// a logic trigger queues on it.
class ContactBody : public QXPObjectAsset, public QXPLogicTarget {
public:
    struct Pending {
        float amount;
        std::string operation;
    };

    static ContactBody* create(QXPhysicsWorld* world, QXModelObjectAsset* model, int flags, const cocos2d::CCPoint& at)
    {
        auto* object = new ContactBody(model, flags);
        object->autorelease();
        object->setPosition(at);
        object->QXPObject::initPhysics(world, false);
        if (world) {
            object->setBody(testBoxBody(world, object, b2_dynamicBody, b2Vec2(at.x / 20.0f, at.y / 20.0f)));
        }
        return object;
    }

    void setPendingX(float amount, const std::string& op) override { pendingX.push_back({amount, op}); }
    void setPendingY(float amount, const std::string& op) override { pendingY.push_back({amount, op}); }
    void setPendingRotation(float amount, const std::string& op) override { pendingRotation.push_back({amount, op}); }
    void setLinearMoveVector(const cocos2d::CCPoint& v) override { setMoveVector(v); }
    void makeLinearMover(const cocos2d::CCPoint& moveVector, float angularSpeed)
    {
        setMover(true);
        setMoveVector(moveVector);
        setAngularSpeed(angularSpeed);
    }

    std::vector<Pending> pendingX;
    std::vector<Pending> pendingY;
    std::vector<Pending> pendingRotation;

private:
    ContactBody(QXModelObjectAsset* model, int flags) : QXPObjectAsset(model)
    {
        setTypeFlags(flags);
        setMover(false);
    }
};

// A unit model of an obstacle asset (the asset id is what triggers filter on).
inline QXModelObjectAsset* makeUnitModel(QXModel** assetOut = nullptr)
{
    auto* unit = makeModel<QXModelObjectAsset>("QXModelObjectAssetUnit");
    QXModel* asset = QXModelController::sharedInstance()->createModel("QXModelAssetObstacle");
    unit->setAsset(asset);
    if (assetOut) {
        *assetOut = asset;
    }
    return unit;
}

// Runs `work` on its update (so that work happens inside a scene's frame).
class FrameProbe : public QXPObject {
public:
    static FrameProbe* create(std::function<void()> work)
    {
        auto* probe = new FrameProbe();
        probe->autorelease();
        probe->m_work = std::move(work);
        return probe;
    }
    void update(float dt) override
    {
        QXPObject::update(dt);
        if (m_work) {
            m_work();
        }
    }

private:
    std::function<void()> m_work;
};
