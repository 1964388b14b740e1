#pragma once
#include <string>
#include <vector>
#include "runtime/QXPActionSpawner.h"
#include "world/QXPObjectAsset.h"
#include "world/triggers/QXPLogicTarget.h"

class QXModelObjectAssetUnit;
class QXPAnimationObject;
class QXPInputController;

// A placed unit: platform, physics object, enemy, bullet, decoration or wheel. It shows its
// obstacle's idle animation (and the defeated one once defeated), sleeps with a static body
// until woken by distance or by a character's touch, then moves linearly (driven by the asset's
// move vector) or as a physics body. It may be a one-way surface, a spawner template that
// spawns copies of itself while spawning is on, and a target of the logic's pending position
// and rotation operations.
//
// Ownership: the unit holds one reference to its model for its whole life (`holdModel`), so
// copies spawned from an unregistered model (a character's bullets) outlive its maker. Both animations are retained (the idle one is a child
// while shown, the defeated one once defeated). A spawner template registers with the shared
// input controller, holds that controller and leaves it when it stops being a spawner, is
// removed or goes.
class QXPObjectAssetUnit : public QXPObjectAsset, public QXPActionSpawner, public QXPLogicTarget {
public:
    // Autoreleased.
    static QXPObjectAssetUnit* create(QXModelObjectAssetUnit* model);
    ~QXPObjectAssetUnit() override;

    // QXPObject
    void update(float dt) override;
    void setState(int state) override;
    cocos2d::CCRect boundingRect() override;
    // Wake-up.
    void activate() override;
    void setSpawner(bool spawner) override;
    void setTypeFlags(int flags) override;
    bool castsShadow() override { return collisionType() != 0; }
    void initPhysics(QXPhysicsWorld* world, bool bodyOptional) override;
    void setVisible(bool visible) override;

    // QXPObjectAsset
    void beginContact(QXPObject* other, b2Contact* contact, bool physical) override;
    void endContact(QXPObject* other, b2Contact* contact) override;
    void preSolve(QXPObject* other, b2Contact* contact, const b2Manifold* oldManifold) override;
    void spawnCopy() override;
    float activationDistance() override;
    float travelDistanceLimit() override;
    void refreshBounds() override;
    bool isGroundSurface() override { return m_groundSurface; }
    void setOpacityFactor(float factor) override;

    // QXPActionSpawner
    void setSpawning(bool spawning) override { QXPObjectAsset::setSpawning(spawning); }

    // Whether `other` may rest on this unit's one-way surface, by the contact normal (pointing
    // from this unit to the other, in this body's frame): allowed within 90 degrees of the
    // shape's one-way vector, and always without a one-way vector.
    bool isOneWayContactAllowed(QXPObject* other, const b2Vec2& normal);
    // QXPLogicTarget
    // Queued for the next update: "kAdd", "kMultiply" or "kReplace" with the amount; other keys
    // leave the value.
    void setPendingX(float amount, const std::string& operation) override;
    void setPendingY(float amount, const std::string& operation) override;
    void setPendingRotation(float amount, const std::string& operation) override;
    void setLinearMoveVector(const cocos2d::CCPoint& moveVector) override { setMoveVector(moveVector); }

    QXModelObjectAssetUnit* unitModel() const { return m_unitModel; }
    QXPAnimationObject* idleAnimation() const { return m_idleAnimation; }
    QXPAnimationObject* defeatedAnimation() const { return m_defeatedAnimation; }
    const cocos2d::CCRect& bounds() const { return m_bounds; }
    bool isMovementPending() const { return m_movementPending; }
    const std::vector<unsigned int>& passThrough() const { return m_passThrough; }
    // The contact normal in this body's frame, pointing from this unit to the other; (0, 0)
    // without a contact or for a contact without points (sensors).
    b2Vec2 contactNormal(b2Contact* contact) const;

protected:
    explicit QXPObjectAssetUnit(QXModelObjectAssetUnit* model);

private:
    struct PendingOperation {
        float amount = 0.0f;
        std::string operation = "kNone";
        bool pending() const { return operation != "kNone"; }
        float applyTo(float value) const;
    };

    void onDefeatedAnimationFinished();
    void leaveSpawnerLists();
    void joinSpawnerList(int action);
    void startMovement();
    void applyPendingOperations();
    // Every character joined to this unit's body gets the grounded flag.
    void groundJoinedCharacters(bool grounded);

    QXModelObjectAssetUnit* m_unitModel = nullptr;
    int m_wakeUpSoundId = -1;
    int m_deathSoundId = -1;
    QXPAnimationObject* m_idleAnimation = nullptr;
    QXPAnimationObject* m_defeatedAnimation = nullptr;
    cocos2d::CCRect m_bounds;
    bool m_movementPending = false;
    bool m_groundSurface = true;
    std::vector<unsigned int> m_passThrough;
    PendingOperation m_pendingX;
    PendingOperation m_pendingY;
    PendingOperation m_pendingRotation;
    QXPInputController* m_spawnerController = nullptr;
};
