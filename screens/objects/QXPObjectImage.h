#pragma once
#include "runtime/QXPAnimationChild.h"
#include "scene/CCNode.h"
#include "screens/QXPUiObject.h"

namespace cocos2d {
class CCAction;
}
class QXModelObject;

// An image model's sprite animation (or any object model whose `displaySprite` gives one),
// replaying the model's curves on the screen's track and fading out after "Autohide". It is
// also the image child of animation objects (the runtime's image creator).
//
// Ownership: the model is a plain pointer; the frame animation action is retained and released
// with the node; the sprite child belongs to the node tree.
class QXPObjectImage : public cocos2d::CCNode, public QXPUiObject, public QXPAnimationChild {
public:
    static constexpr int kFrameAnimationTag = 76;
    static constexpr float kFadeSeconds = 2.0f;

    // Autoreleased; an image without children when the model has no sprite container.
    static QXPObjectImage* create(QXModelObject* model, float speed, bool loop);
    ~QXPObjectImage() override;

    void update(float dt) override;
    void setAnimationTrack(int track) override { m_track = track; }
    void resetTimer() override;

    void pauseAnimations() override;
    void resumeAnimations() override;
    void stopAnimations() override;
    void showFrame(int index) override;
    void setOpacityFactor(float factor) override { m_opacityFactor = factor; }

    QXModelObject* model() const { return m_model; }
    bool faded() const { return m_faded; }
    float opacityFactor() const { return m_opacityFactor; }

private:
    QXPObjectImage(QXModelObject* model, float speed, bool loop);
    bool stickToEdge() const;

    QXModelObject* m_model;
    bool m_faded = false;
    float m_time = 0.0f;
    cocos2d::CCAction* m_frameAnimation = nullptr;
    int m_track = 0;
    float m_opacityFactor = 1.0f;
};
