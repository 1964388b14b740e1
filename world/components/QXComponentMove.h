#pragma once
#include <box2d/box2d.h>
#include "world/components/QXComponentEventKey.h"
#include "world/components/QXComponentInput.h"

class QXModelComponentMove;
class QXPAnimationObject;
class QXPObjectAsset;

// Sets (adds to, or multiplies) the velocity of its owner's body for a while when its event
// fires: a control press or release, the owner's start, or a collision with a unit of the
// affected asset. It may swap the owner's collision fixture (owners of collision type 1) and
// show an animation as the owner's state child 4. Only one move of an owner runs at a time.
//
// Ownership: the model is not owned (the registry keeps it); the animation is retained. The
// collision listener registered with the owner lives as long as the owner, which holds this
// component's only reference.
class QXComponentMove : public QXComponentInput {
public:
    QXComponentMove() = default;
    ~QXComponentMove() override;

    static constexpr int kOperationReplace = 0;
    static constexpr int kOperationAdd = 1;
    static constexpr int kOperationMultiply = 2;

    void update(float dt) override;
    void initWithModel(QXModelComponent* model) override;
    void setOwner(QXPObject* owner) override;
    void ownerStateChanged() override;
    void setActive(bool active) override { applyActive(active, false); }
    void takeCopiedActivity(bool active) override { applyActive(active, true); }

    void onControlPressed(cocos2d::CCObject* sender);
    void onControlReleased(cocos2d::CCObject* sender);
    void onCollision(QXPObjectAsset* owner, QXPObject* other);
    // The one road by which a move starts or stops.
    void applyActive(bool on, bool keepVelocity);
    void computeVelocity(bool keepVelocity);
    // Every stored switch-button state becomes its negation.
    static void toggleSwitchStates();

    int operation() const { return m_operation; }
    const QXComponentEventKey& eventKey() const { return m_event; }
    float timeLeft() const { return m_timeLeft; }
    bool isStartPending() const { return m_pendingStart; }
    bool isStopPending() const { return m_pendingStop; }
    bool isStopAllPending() const { return m_pendingStopAll; }
    b2Vec2 velocity() const { return b2Vec2(m_velocityX, m_velocityY); }
    float angularVelocity() const { return m_angularVelocity; }
    QXPAnimationObject* animation() const { return m_animation; }

private:
    bool animationHasChildren() const;
    QXPObjectAsset* assetOwner() const;

    int m_operation = kOperationReplace;
    QXModelComponentMove* m_model = nullptr;
    QXPAnimationObject* m_animation = nullptr;
    float m_timeLeft = 0.0f;
    bool m_pendingStart = false;
    bool m_pendingStopAll = false;
    bool m_pendingStop = false;
    bool m_startedOnSpawn = false;
    float m_velocityX = 0.0f;
    float m_velocityY = 0.0f;
    float m_angularVelocity = 0.0f;
    QXComponentEventKey m_event;
};
