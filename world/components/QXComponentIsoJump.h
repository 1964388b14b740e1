#pragma once
#include <vector>
#include "world/components/QXComponentEventKey.h"
#include "world/components/QXComponentInput.h"

class QXModelComponentIsoJump;
class QXPAnimationObject;
class QXPObjectAsset;

// A jump in a top-down view: the owner's visible nodes (its shown state child and its
// attachments) rise and fall while the body stays on the ground plane. Bound to a control
// event like the move component; up to "Jump Count" take-offs per jump, all within "Jump
// Duration". The active flag mirrors the jumping flag after every update.
//
// Ownership: the model is not owned; both animations are retained (the ground animation is
// also a child of the owner, the jump animation its state child 2 while jumping).
class QXComponentIsoJump : public QXComponentInput {
public:
    QXComponentIsoJump() = default;
    ~QXComponentIsoJump() override;

    void update(float dt) override;
    void initWithModel(QXModelComponent* model) override;
    void setOwner(QXPObject* owner) override;
    void ownerStateChanged() override;

    void onControlPressed(cocos2d::CCObject* sender);
    void onControlReleased(cocos2d::CCObject* sender);
    void startJump();
    void endJump();

    bool isJumping() const { return m_jumping; }
    bool isHeld() const { return m_held; }
    bool isRising() const { return m_rising; }
    int jumpCount() const { return m_jumpCount; }
    bool isJumpRequested() const { return m_jumpRequested; }
    const cocos2d::CCPoint& jumpVelocity() const { return m_jumpVelocity; }
    float totalJumpTime() const { return m_totalJumpTime; }
    QXPAnimationObject* jumpAnimation() const { return m_jumpAnimation; }
    QXPAnimationObject* groundAnimation() const { return m_groundAnimation; }
    // The frame "Syncronize Animation" shows for a vertical jump velocity: 0 at full upward
    // speed, n - 1 at full downward speed; -1 (none) for a top speed of 0 or below or no frames.
    static int syncFrame(float velocityY, float topSpeed, int frameCount);

private:
    QXPObjectAsset* assetOwner() const;
    // The owner's shown state child and its attachments.
    std::vector<cocos2d::CCNode*> liftedNodes(cocos2d::CCNode* stateChild) const;

    QXPAnimationObject* m_groundAnimation = nullptr;
    QXPAnimationObject* m_jumpAnimation = nullptr;
    bool m_jumping = false;
    bool m_held = false;
    bool m_rising = false;
    float m_totalJumpTime = 0.0f;
    float m_sinceTakeOff = 0.0f;
    bool m_jumpRequested = false;
    int m_jumpCount = 0;
    cocos2d::CCPoint m_jumpVelocity;
    QXModelComponentIsoJump* m_model = nullptr;
    QXComponentEventKey m_event;
    int m_jumpSoundId = -1;
    int m_doubleJumpSoundId = -1;
};
