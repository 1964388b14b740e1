#pragma once
#include <box2d/box2d.h>
#include "runtime/QXPControllableCharacter.h"
#include "world/components/QXPGroundedCharacter.h"
#include "world/QXPObjectAsset.h"

class QXModelAnimation;
class QXModelObjectAssetCharacter;
class QXModelObjectAssetUnit;
class QXPAnimationObject;

// The player's character: a dynamic body that the input controller steers through game
// actions. It plays one of five animations (default, move, shooting, jump, defeated), jumps
// with a timed upward force and a jump limit, finds ground with two crossing ray casts, leans
// with the lean forces, moves by the move speed with per-axis caps and air drag, lowers its
// friction against walls, optionally follows a target point through a mouse joint (fixed
// position), shoots through a bullet spawner unit built from its asset, can be invincible and
// falls through the world when defeated.
//
// Ownership: the four built animations and the defeated one are children and held once each.
// The bullet unit's model (with its obstacle, damage and spawner) is made here, owned and
// released in the destructor; the bullet spawner unit is a child, held once. The ground body of
// fixed-position control (with its mouse joint) lives in the physics world given to
// `initPhysics` and is destroyed with the character. The placed model is not owned.
class QXPObjectAssetCharacter : public QXPObjectAsset, public QXPControllableCharacter, public QXPGroundedCharacter {
public:
    enum ControlBits {
        kBitJumpForce = 0x1,
        kBitMoving = 0x2,
        kBitRotateLeft = 0x4,
        kBitRotateRight = 0x8,
        kBitGrounded = 0x10,
        kBitShooting = 0x20,
        kBitJustLanded = 0x40,
    };

    // Autoreleased; null for a null model.
    static QXPObjectAssetCharacter* create(QXModelObjectAssetCharacter* model);
    ~QXPObjectAssetCharacter() override;

    // QXPObject / QXPObjectAsset
    void update(float dt) override;
    void setVisible(bool visible) override;
    void setState(int state) override;
    b2AABB physicsAABB() override;
    bool castsShadow() override;
    void setControllable(bool controllable) override;
    void initPhysics(QXPhysicsWorld* world, bool bodyOptional) override;
    void beginContact(QXPObject* other, b2Contact* contact, bool physical) override;
    void preSolve(QXPObject* other, b2Contact* contact, const b2Manifold* oldManifold) override;
    void setMoveDirection(float x, float y) override;
    // A state child (a powerup's look, a component's animation) hides the character's own.
    void addStateChild(int key, cocos2d::CCNode* node) override;
    void removeStateChild(int key, cocos2d::CCNode* node) override;
    // 100 while invincible, else 0.
    virtual int invincibilityLevel() { return m_invincible ? 100 : 0; }
    bool isInvincible() const override { return m_invincible; }

    // QXPControllableCharacter
    cocos2d::CCNode* characterNode() override { return this; }
    int characterState() const override { return state(); }
    void setCharacterState(int s) override { setState(s); }
    void setInvincible(bool invincible) override { m_invincible = invincible; }
    void jump() override;
    void releaseJump() override { m_bits &= ~kBitJumpForce; }
    void startRotateLeft() override { m_bits |= kBitRotateLeft; }
    void stopRotateLeft() override { m_bits &= ~kBitRotateLeft; }
    void startRotateRight() override { m_bits |= kBitRotateRight; }
    void stopRotateRight() override { m_bits &= ~kBitRotateRight; }
    void setShooting(bool shooting) override;
    void setMoveX(float x) override { setMoveDirection(x, m_moveInput.y); }
    void setMoveY(float y) override { setMoveDirection(m_moveInput.x, y); }
    void moveBy(float a, float b) override;
    bool hasFixedPosition() const override { return isFixedPosition(); }
    cocos2d::CCPoint targetPosition() const override { return m_targetPosition; }
    void setTargetPosition(const cocos2d::CCPoint& position) override { m_targetPosition = position; }
    void teleport(const cocos2d::CCPoint& position) override;
    QXModelComponentHealth* healthComponentModel() override;

    // Joystick: the body's velocity (fixed position: `moveBy`).
    void setVelocity(float x, float y);
    bool isFixedPosition() const;
    // Body (metres = pixels x 0.05) and every body joined to it move by the same offset, each
    // once; the mouse joint's ground body stays.
    void teleportTo(float x, float y);
    void setGrounded(bool grounded) override;
    void checkGround();
    void deathAnimationDidEnd();
    void jumpAnimationDidEnd();

    int controlBits() const { return m_bits; }
    int jumpsSinceLanding() const { return m_jumps; }
    const cocos2d::CCPoint& moveInput() const { return m_moveInput; }
    const cocos2d::CCPoint& frameVelocity() const { return m_frameVelocity; }
    void setRotationInputFactor(float factor) { m_rotationFactor = factor; }
    float rotationInputFactor() const { return m_rotationFactor; }
    b2MouseJoint* mouseJoint() const { return m_mouseJoint; }
    QXPObjectAsset* bulletSpawner() const { return m_bulletUnit; }
    QXModelObjectAssetCharacter* characterModel() const { return m_characterModel; }
    QXPAnimationObject* defaultAnimation() const { return m_defaultAnimation; }
    QXPAnimationObject* moveAnimation() const { return m_moveAnimation; }
    QXPAnimationObject* shootingAnimation() const { return m_shootingAnimation; }
    QXPAnimationObject* jumpAnimation() const { return m_jumpAnimation; }
    QXPAnimationObject* defeatedAnimation() const { return m_defeatedAnimation; }
    int shootSoundId() const { return m_shootSoundId; }
    bool isFalling() const { return m_falls; }

private:
    explicit QXPObjectAssetCharacter(QXModelObjectAssetCharacter* model);
    QXPAnimationObject* buildAnimation(QXModelAnimation* animation, bool onlyWithFrames);
    void buildBulletSpawner(QXPhysicsWorld* world);
    void endShootSound(bool atEndOfPass);
    void showAnimations();

    QXPAnimationObject* m_defaultAnimation = nullptr;
    QXPAnimationObject* m_shootingAnimation = nullptr;
    QXPAnimationObject* m_jumpAnimation = nullptr;
    QXPAnimationObject* m_defeatedAnimation = nullptr;
    QXPAnimationObject* m_moveAnimation = nullptr;
    QXModelObjectAssetCharacter* m_characterModel = nullptr;
    int m_jumpSoundId = -1;
    int m_defeatedSoundId = -1;
    int m_shootSoundId = -1;
    cocos2d::CCPoint m_targetPosition;
    b2MouseJoint* m_mouseJoint = nullptr;
    b2Body* m_groundBody = nullptr;
    cocos2d::CCPoint m_moveInput;
    cocos2d::CCPoint m_frameVelocity;
    int m_bits = 0;
    float m_jumpTimer = 0.0f;
    int m_jumps = 0;
    cocos2d::CCPoint m_lastBounceForce;
    float m_tilt = 0.0f;
    float m_rotationFactor = 1.0f;
    bool m_falls = false;
    bool m_invincible = false;
    // The ground object the probe reported last; compared only, never used (it may be gone).
    const void* m_reportedGround = nullptr;
    QXModelObjectAssetUnit* m_bulletModel = nullptr;
    QXPObjectAsset* m_bulletUnit = nullptr;
};
