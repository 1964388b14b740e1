#pragma once
#include "runtime/QXComponent.h"

class QXModelComponentRotationMapper;
class QXPAnimationObject;

// Shows the frame of its animation that matches the body's rotation (one turn spans the
// animation's frames) as the owner's state child 3, and keeps the owner's node unrotated.
//
// Ownership: the model is not owned; the animation is retained.
class QXComponentRotationMapper : public QXComponent {
public:
    QXComponentRotationMapper() { m_active = true; }
    ~QXComponentRotationMapper() override;

    void update(float dt) override;
    void initWithModel(QXModelComponent* model) override;
    void setOwner(QXPObject* owner) override;
    void ownerStateChanged() override;
    void reset() override;
    void setActive(bool active) override;

    // The frame shown for an angle in degrees with n frames (n above 0).
    static int frameForAngle(float degrees, int frameCount);
    QXPAnimationObject* animation() const { return m_animation; }

private:
    QXModelComponentRotationMapper* m_model = nullptr;
    QXPAnimationObject* m_animation = nullptr;
    bool m_shown = false;
};
