#pragma once
#include "world/components/QXComponentInput.h"

class QXModelComponentSlide;
class QXPAnimationObject;

// While an action button is held ("kEventButton": action 11 starts, 12 ends) the owner slides:
// it is not controllable, its collision fixture is swapped for "Collision Shape" and the slide
// animation shows. A press while the owner is not controllable starts the slide as soon as it
// is again, if still held.
//
// Ownership: the model is not owned; the animation is retained and a child of the owner.
class QXComponentSlide : public QXComponentInput {
public:
    QXComponentSlide() = default;
    ~QXComponentSlide() override;

    void update(float dt) override;
    void initWithModel(QXModelComponent* model) override;
    void setOwner(QXPObject* owner) override;
    void ownerStateChanged() override;

    void startSlide();
    void endSlide();

    bool isHeld() const { return m_held; }
    QXPAnimationObject* animation() const { return m_animation; }

private:
    QXModelComponentSlide* m_model = nullptr;
    QXPAnimationObject* m_animation = nullptr;
    bool m_held = false;
    int m_soundId = -1;
};
