#pragma once
#include <box2d/box2d.h>
#include "base/CCGeometry.h"

namespace cocos2d {
class CCNode;
}
class QXModelComponentHealth;

// What the input controller drives and asks of a character. The world's character object
// implements it; the controller retains the character's node while it lists the character.
class QXPControllableCharacter {
public:
    // Runtime object states the controller reads.
    static constexpr int kStateDefeated = 4;
    static constexpr int kStateRemoved = 5;

    virtual ~QXPControllableCharacter() = default;

    // The character's node on the game field (position, z order, lifetime).
    virtual cocos2d::CCNode* characterNode() = 0;
    virtual int characterState() const = 0;
    virtual void setCharacterState(int state) = 0;
    virtual void setInvincible(bool invincible) = 0;

    virtual void jump() = 0;
    virtual void releaseJump() = 0;
    virtual void startRotateLeft() = 0;
    virtual void stopRotateLeft() = 0;
    virtual void startRotateRight() = 0;
    virtual void stopRotateRight() = 0;
    // Tilt steering: 0..1, multiplies the lean forces while rotating (1 until set).
    virtual void setRotationInputFactor(float factor) { (void)factor; }
    virtual void setShooting(bool shooting) = 0;
    // Direction from the held move actions, each component -n..n.
    virtual void setMoveDirection(float x, float y) = 0;
    // Gamepad axes, -1..1.
    virtual void setMoveX(float x) = 0;
    virtual void setMoveY(float y) = 0;
    // One joystick step; the character applies its move speed.
    virtual void moveBy(float dx, float dy) = 0;

    // A fixed-position character follows its target position.
    virtual bool hasFixedPosition() const = 0;
    virtual cocos2d::CCPoint targetPosition() const = 0;
    virtual void setTargetPosition(const cocos2d::CCPoint& position) = 0;
    // Node and body to the point at once.
    virtual void teleport(const cocos2d::CCPoint& position) = 0;
    virtual void update(float dt) = 0;
    // The body's box in metres; a zero box without a body.
    virtual b2AABB physicsAABB() = 0;
    // The health component model of the character's asset, or null.
    virtual QXModelComponentHealth* healthComponentModel() = 0;
};
