#pragma once

// What a gameplay powerup writes its overrides into: the shared gameplay values of the world.
// The model layer knows the world only through this interface; the world's gameplay values
// implement it and install themselves with `setShared`.
class QXGameplayOverrideTarget {
public:
    virtual ~QXGameplayOverrideTarget() = default;

    // Nested snapshot of the 22 overridable values (the values before the outermost save come
    // back when the matching restore leaves the nesting).
    virtual void saveSnapshot() = 0;
    virtual void restoreSnapshot() = 0;

    virtual void setMoveSpeed(float x, float y) = 0;
    virtual void setGravity(float x, float y) = 0;
    virtual void setUpForce(float x, float y) = 0;
    virtual void setUpForceCounter(float value) = 0;
    virtual void setUpForceDuration(float value) = 0;
    virtual void setUpForceFromGround(bool value) = 0;
    virtual void setRightLeanForce(float value) = 0;
    virtual void setLeftLeanForce(float value) = 0;
    virtual void setGameSpeedMin(float value) = 0;
    virtual void setGameSpeedMax(float value) = 0;
    virtual void setGameSpeedIncrease(float value) = 0;
    virtual void setFriction(float value) = 0;
    virtual void setSimulationTimeScale(float value) = 0;
    virtual void setVelocityScale(float value) = 0;
    virtual void setRotationScale(float value) = 0;
    virtual void setBounceForce(float x, float y) = 0;
    virtual void setRestitution(float value) = 0;
    virtual void setScoreMultiplier(float value) = 0;
    virtual void setCharacterFriction(float x, float y) = 0;
    virtual void setPlatformFriction(float value) = 0;
    virtual void setGameplayAngleDirection(float degrees) = 0;
    virtual void setFixedRotation(bool value) = 0;

    // The shared gameplay values; none until the world installs them. Not owned.
    static QXGameplayOverrideTarget* shared();
    // The function that yields the shared values (the world builds them on first use).
    static void setSharedProvider(QXGameplayOverrideTarget* (*provider)());
};
