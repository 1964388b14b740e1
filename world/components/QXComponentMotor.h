#pragma once
#include "world/components/QXComponentInput.h"

class QXModelComponentMotor;
class QXPObjectAsset;

// Drives its owner's body at a fixed velocity every step; a boost (action 11 for "kEventButton",
// or a collision with a unit of the affected asset for "kEventCollision") multiplies the
// velocities by the multipliers, for good.
//
// Ownership: the model is not owned; the collision listener lives as long as the owner.
class QXComponentMotor : public QXComponentInput {
public:
    QXComponentMotor() = default;
    ~QXComponentMotor() override;

    void update(float dt) override;
    void initWithModel(QXModelComponent* model) override;
    void setOwner(QXPObject* owner) override;

    void boost();
    void onCollision(QXPObjectAsset* owner, QXPObject* other);

    const cocos2d::CCPoint& linearVelocity() const { return m_linearVelocity; }
    float angularVelocity() const { return m_angularVelocity; }

private:
    cocos2d::CCPoint m_linearVelocity;
    float m_angularVelocity = 0.0f;
    QXModelComponentMotor* m_model = nullptr;
};
