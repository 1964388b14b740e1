#pragma once
#include "cocos2d.h"
#include "model/catalog/QXGameplayOverrideTarget.h"

class QXModelComponentCharacterGameplaySettings;
class QXModelGeneralSettings;
class QXModelScreenScene;

// The gameplay tunables the world reads every step. One process-wide instance, built on first
// use from the shared general settings; each gameplay scene overwrites its world column
// (`applySceneSettings`) and each character its own column (`applyCharacterSettings`).
// Gameplay powerups change values for a while through the nested snapshot: the values from
// before the outermost `saveSnapshot` come back with the matching `restoreSnapshot`.
//
// Units are those of the general settings: points and speeds as the editor writes them,
// the game angle in degrees, the deletion thresholds in design pixels.
class QXPGameplayValues : public QXGameplayOverrideTarget {
public:
    // The instance, built on first call (and `install`ed then).
    static QXPGameplayValues* instance();
    // Deletes the instance with its snapshot; the next `instance()` starts from the settings
    // of that time. Run when the general settings read a new dictionary.
    static void destroyInstance();
    // Makes the instance reachable from the model layer: the catalog's gameplay override
    // target and the general settings' read hook. Idempotent; call once at start.
    static void install();

    // The scene's World column; nothing for null.
    void applySceneSettings(QXModelScreenScene* scene);
    // The character column; nothing for null.
    void applyCharacterSettings(QXModelComponentCharacterGameplaySettings* settings);

    // Nested snapshot of the 22 overridable values (QXGameplayOverrideTarget).
    void saveSnapshot() override;
    void restoreSnapshot() override;
    // Called before the screen-flow navigator builds a new scene or UI node: a snapshot left
    // open (a scene left during a gameplay powerup) is put back first, then the depth is 0.
    void resetSnapshotDepth();
    int snapshotDepth() const { return m_snapshotDepth; }

    // forAngle of minus the game angle: (cos a, -sin a). The direction the world scrolls in.
    cocos2d::CCPoint gameDirection() const;

    const cocos2d::CCPoint& gravity() const { return m_gravity; }
    const cocos2d::CCPoint& moveSpeed() const { return m_moveSpeed; }
    const cocos2d::CCPoint& bounceForce() const { return m_bounceForce; }
    const cocos2d::CCPoint& upForce() const { return m_upForce; }
    float upForceDuration() const { return m_upForceDuration; }
    float upForceCounter() const { return m_upForceCounter; }
    float jumpGroundThreshold() const { return m_jumpGroundThreshold; }
    float leftLeanForce() const { return m_leftLeanForce; }
    float rightLeanForce() const { return m_rightLeanForce; }
    float simulationTimeScale() const { return m_simulationTimeScale; }
    float friction() const { return m_friction; }
    const cocos2d::CCPoint& characterFriction() const { return m_characterFriction; }
    float velocityScale() const { return m_velocityScale; }
    float rotationScale() const { return m_rotationScale; }
    float restitution() const { return m_restitution; }
    float platformFriction() const { return m_platformFriction; }
    float scoreMultiplier() const { return m_scoreMultiplier; }
    bool upForceFromGround() const { return m_upForceFromGround; }
    bool fixedPosition() const { return m_fixedPosition; }
    bool forcedMovement() const { return m_forcedMovement; }
    bool fixedRotation() const { return m_fixedRotation; }
    bool autoImageDirection() const { return m_autoImageDirection; }
    float gameSpeedMin() const { return m_gameSpeedMin; }
    float gameSpeedMax() const { return m_gameSpeedMax; }
    float gameSpeed() const { return m_gameSpeed; }
    float gameSpeedIncrease() const { return m_gameSpeedIncrease; }
    float gameplayAngleDirection() const { return m_gameplayAngleDirection; }
    float sidesDeletionThreshold() const { return m_sidesDeletionThreshold; }
    float backDeletionThreshold() const { return m_backDeletionThreshold; }

    void setMoveSpeed(float x, float y) override { m_moveSpeed = cocos2d::CCPoint(x, y); }
    void setGravity(float x, float y) override { m_gravity = cocos2d::CCPoint(x, y); }
    void setUpForce(float x, float y) override { m_upForce = cocos2d::CCPoint(x, y); }
    void setUpForceCounter(float value) override { m_upForceCounter = value; }
    void setUpForceDuration(float value) override { m_upForceDuration = value; }
    void setUpForceFromGround(bool value) override { m_upForceFromGround = value; }
    void setRightLeanForce(float value) override { m_rightLeanForce = value; }
    void setLeftLeanForce(float value) override { m_leftLeanForce = value; }
    void setGameSpeedMin(float value) override { m_gameSpeedMin = value; }
    void setGameSpeedMax(float value) override { m_gameSpeedMax = value; }
    void setGameSpeedIncrease(float value) override { m_gameSpeedIncrease = value; }
    void setFriction(float value) override { m_friction = value; }
    void setSimulationTimeScale(float value) override { m_simulationTimeScale = value; }
    void setVelocityScale(float value) override { m_velocityScale = value; }
    void setRotationScale(float value) override { m_rotationScale = value; }
    void setBounceForce(float x, float y) override { m_bounceForce = cocos2d::CCPoint(x, y); }
    void setRestitution(float value) override { m_restitution = value; }
    void setScoreMultiplier(float value) override { m_scoreMultiplier = value; }
    void setCharacterFriction(float x, float y) override { m_characterFriction = cocos2d::CCPoint(x, y); }
    void setPlatformFriction(float value) override { m_platformFriction = value; }
    void setGameplayAngleDirection(float degrees) override { m_gameplayAngleDirection = degrees; }
    void setFixedRotation(bool value) override { m_fixedRotation = value; }
    void setGameSpeed(float value) { m_gameSpeed = value; }
    void setJumpGroundThreshold(float value) { m_jumpGroundThreshold = value; }
    void setFixedPosition(bool value) { m_fixedPosition = value; }
    void setForcedMovement(bool value) { m_forcedMovement = value; }
    void setAutoImageDirection(bool value) { m_autoImageDirection = value; }
    void setSidesDeletionThreshold(float value) { m_sidesDeletionThreshold = value; }
    void setBackDeletionThreshold(float value) { m_backDeletionThreshold = value; }

    // The snapshot's text of a key ("moveSpeed", "gravity", ...), empty when none was taken.
    std::string snapshotText(const std::string& key) const;

private:
    // From the settings; neutral values (no drag, time scale 1) without any.
    explicit QXPGameplayValues(const QXModelGeneralSettings* settings);
    ~QXPGameplayValues() override;
    QXPGameplayValues(const QXPGameplayValues&) = delete;
    QXPGameplayValues& operator=(const QXPGameplayValues&) = delete;

    // The 22 overridable values, in the order they are written.
    struct SnapshotRow;
    static const SnapshotRow* snapshotRows(size_t* count);
    void writeSnapshot();
    void readSnapshot();

    cocos2d::CCPoint m_gravity;
    cocos2d::CCPoint m_moveSpeed;
    cocos2d::CCPoint m_bounceForce;
    cocos2d::CCPoint m_upForce;
    float m_upForceDuration = 0.0f;
    float m_upForceCounter = 0.0f;
    float m_jumpGroundThreshold = 0.0f;
    float m_leftLeanForce = 0.0f;
    float m_rightLeanForce = 0.0f;
    float m_simulationTimeScale = 1.0f;
    float m_friction = 0.0f;
    cocos2d::CCPoint m_characterFriction;
    float m_velocityScale = 1.0f;
    float m_rotationScale = 0.0f;
    float m_restitution = 0.0f;
    float m_platformFriction = 0.0f;
    float m_scoreMultiplier = 1.0f;
    bool m_upForceFromGround = false;
    bool m_fixedPosition = false;
    bool m_forcedMovement = false;
    bool m_fixedRotation = false;
    bool m_autoImageDirection = false;
    float m_gameSpeedMin = 0.0f;
    float m_gameSpeedMax = 0.0f;
    float m_gameSpeed = 0.0f;
    float m_gameSpeedIncrease = 0.0f;
    float m_gameplayAngleDirection = 0.0f;
    float m_sidesDeletionThreshold = 0.0f;
    float m_backDeletionThreshold = 0.0f;
    int m_snapshotDepth = 0;
    // Texts by key, retained; its entries stay after a restore.
    cocos2d::CCDictionary* m_snapshot;
};
