#pragma once
#include <functional>
#include <map>
#include <set>
#include <vector>
#include <box2d/box2d.h>
#include "runtime/QXPAnimationChild.h"
#include "runtime/QXPObject.h"

class QXModel;
class QXModelObjectAsset;
class QXModelSound;
class QXPGameplayValues;

// Whom an object damages on contact.
enum QXPCollisionRole {
    kDestroyNo = 0,
    kDestroyCollision = 1,       // characters, and units of role 2
    kDestroyEnemyCollision = 2,  // units of role 1
    kDestroyAllCollision = 3,    // units and characters
};

// Keys of the state children in use (the lowest key present is shown).
enum QXPStateChildKey {
    kStateChildHealth = 0,
    kStateChildPowerup = 1,
    kStateChildIsoJump = 2,
    kStateChildRotationMapper = 3,
    kStateChildMove = 4,
};

// What the damage rule needs of a victim's health component (the health component implements
// it; the rule finds it among the victim's components).
class QXPDamageable {
public:
    virtual ~QXPDamageable() = default;
    virtual void applyDamage(float damage, float delay) = 0;
    virtual float health() const = 0;
    virtual void startDeathCountdown() = 0;
};

// The runtime object of a placed-asset model: characters, units, powerups, teleports, mirrors,
// lights, logic triggers, gatekeepers, screen jumps, trails, flags, paths and particle
// emitters. It takes its transform from the model, builds one component per component model
// of the asset, owns a body made from the asset's collision shape, moves it by its move
// vector, keeps contact and removal listeners, keyed state children (one shown), attachments
// and a positional loop sound, and decides who damages whom.
//
// Ownership: the model is not owned (the model controller keeps it) unless the kind or the
// factory hands it to `holdModel` (units; a character's replacement model). State children and
// attachments are children of this node (the node tree owns them); the containers only index
// them. Listener targets are plain pointers: a target removes itself (`removeListener`) before
// it goes. The body belongs to the physics world given to `initPhysics` (see QXPObject).
// An animation object that holds one reaches it through QXPAnimationChild (opacity factor,
// follows-node flag; the particle emitter's reset and stop).
class QXPObjectAsset : public QXPObject, public QXPAnimationChild {
public:
    // Listener kinds.
    static constexpr int kListenerRemoval = 0;
    static constexpr int kListenerBeginContact = 1;
    // Called with (this object, other object); other is null for removal.
    using Listener = std::function<void(QXPObjectAsset* self, QXPObject* other)>;
    // Builds the kind's object for a model of its class (autoreleased), or null.
    using KindCreator = std::function<QXPObjectAsset*(QXModelObjectAsset* model)>;

    // Placement from the model at time 0 in state 0, its idle sound as loop sound, and one
    // component per component model of the asset, in order. The model is not owned.
    explicit QXPObjectAsset(QXModelObjectAsset* model);
    ~QXPObjectAsset() override;

    // The runtime object factory: the object of the model's kind by class name (instances
    // followed to the model they reference), autoreleased; null when the model yields none.
    static QXPObject* createFromModel(QXModel* model);
    // Registers a kind's creator with the runtime object factory for a placed-asset class,
    // wrapped in the factory's tests for that class: a unit needs an asset; a placed character
    // or powerup needs an asset of its own class; a character is replaced by the player's
    // selected character, needs a valid shape and joins the shared input controller; a powerup
    // is left out by its appearance chance.
    static void registerKind(const char* className, KindCreator create);

    // QXPObject
    void update(float dt) override;
    void setState(int state) override;
    QXModelObject* model() override;
    void setVisible(bool visible) override;
    // Creates the body from the asset's collision shape (none for a zero scale, a missing or
    // empty shape, or a still decoration when `bodyOptional`).
    void initPhysics(QXPhysicsWorld* world, bool bodyOptional) override;

    // Contacts (see QXPObject). The asset object calls every begin-contact listener with
    // (this, other).
    void beginContact(QXPObject* other, b2Contact* contact, bool physical) override;
    void endContact(QXPObject* other, b2Contact* contact) override;
    void preSolve(QXPObject* other, b2Contact* contact, const b2Manifold* oldManifold) override;
    // Move vector = (x, y) times the current move vector's length.
    virtual void setMoveDirection(float x, float y);
    virtual void spawnCopy() {}
    virtual float activationDistance() { return 1000.0f; }
    virtual float travelDistanceLimit() { return 0.0f; }
    virtual void refreshBounds() {}
    virtual bool isGroundSurface() { return true; }
    // Only characters can be invincible.
    virtual bool isInvincible() const { return false; }
    void setOpacityFactor(float factor) override { m_opacityFactor = factor; }
    virtual void addStateChild(int key, cocos2d::CCNode* node);
    virtual void removeStateChild(int key, cocos2d::CCNode* node);
    virtual void addAttachment(cocos2d::CCNode* node);
    virtual void removeAttachment(cocos2d::CCNode* node);

    // Listeners: appended in order; `removeListener` removes the first record of the target.
    void addListener(int kind, cocos2d::CCObject* target, Listener listener);
    template <class T>
    void addListener(int kind, T* target, void (T::*member)(QXPObjectAsset*, QXPObject*))
    {
        addListener(kind, target, [target, member](QXPObjectAsset* self, QXPObject* other) {
            (target->*member)(self, other);
        });
    }
    void removeListener(cocos2d::CCObject* target);
    size_t listenerCount() const { return m_listeners.size(); }

    // Signed distance ahead of the characters' centre along the game direction.
    float distanceAlongScroll();
    // The same from the centre of the screen; 0 without a game-field node.
    float distanceFromScreenCenter();
    // The damage rule (contact handlers of characters and units).
    static void applyDamageFrom(QXPObjectAsset* attacker, QXPObjectAsset* victim);
    // Fades the loop sound with the distance from the screen centre.
    void updateLoopSound(float dt);
    // The next update enters state 4.
    void markDefeated() { m_pendingDefeat = true; }
    bool isDefeatPending() const { return m_pendingDefeat; }
    // For kinds that replace the asset update (characters) and serve the defeat themselves.
    void clearDefeatPending() { m_pendingDefeat = false; }

    QXModelObjectAsset* assetModel() const { return m_model; }
    int collisionType() const { return m_collisionType; }
    int collisionRole() const { return m_collisionRole; }
    int unitObjectType() const { return m_unitObjectType; }
    int wakeupMode() const { return m_wakeupMode; }
    int sleepType() const { return m_sleepType; }
    const cocos2d::CCPoint& moveVector() const { return m_moveVector; }
    float angularSpeed() const { return m_angularSpeed; }
    void setAngularSpeed(float speed) { m_angularSpeed = speed; }
    bool isMover() const { return m_mover; }
    bool isStopped() const { return m_stopped; }
    float travelledDistance() const { return m_travelled; }
    // Set on objects that a linker attaches to another object, and on powerups inside an
    // animation object: the body is placed from the node every step.
    void setFollowsNode(bool follows) override { m_followsNode = follows; }
    bool followsNode() const { return m_followsNode; }
    void setSourceSection(unsigned int id) { m_sourceSection = id; }
    unsigned int sourceSection() const { return m_sourceSection; }
    // Sets the spawn trigger; zeroes the spawn timer when reset-on-trigger is set.
    void setSpawning(bool spawning);
    bool isSpawning() const { return m_spawnTrigger; }
    float opacityFactor() const { return m_opacityFactor; }
    int loopSoundId() const { return m_loopSoundId; }
    QXModelSound* loopSound() const { return m_loopSound; }
    // The shown state child, or null.
    cocos2d::CCNode* currentStateChild() const;
    int currentStateKey() const;
    bool hasAttachment(cocos2d::CCNode* node) const { return m_attachments.count(node) != 0; }

    // `point` in the parent's space converted into the game-field node's space; unchanged
    // without a game-field node or when the parent is the game-field node.
    cocos2d::CCPoint toGameField(const cocos2d::CCPoint& point);
    cocos2d::CCPoint gameFieldPosition() { return toGameField(getPosition()); }

protected:
    // For the kinds.
    void setCollisionType(int type) { m_collisionType = type; }
    void setCollisionRole(int role) { m_collisionRole = role; }
    void setWakeupMode(int mode) { m_wakeupMode = mode; }
    void setSleepType(int type) { m_sleepType = type; }
    void setMoveVector(const cocos2d::CCPoint& v) { m_moveVector = v; }
    void setMover(bool mover) { m_mover = mover; }
    void setStopped(bool stopped) { m_stopped = stopped; }
    void setUnitObjectType(int type) { m_unitObjectType = type; }
    void setResetTimerOnTrigger(bool reset) { m_resetTimerOnTrigger = reset; }
    // The effect kinds (light, trail, flag, particles): the effect flag, no collision type, and
    // movers, so that a linker hangs them on their object.
    void setEffectKind()
    {
        setTypeFlags(kObjectKindEffect);
        m_collisionType = 0;
        m_mover = true;
    }
    void setLoopSound(QXModelSound* sound) { m_loopSound = sound; }
    float spawnTimer() const { return m_spawnTimer; }
    void setSpawnTimer(float t) { m_spawnTimer = t; }
    QXPGameplayValues* gameplayValues() const { return m_values; }
    // A kind that forgets its model early (the model goes first).
    void forgetModel() { m_model = nullptr; }

private:
    struct ListenerRecord {
        int kind;
        cocos2d::CCObject* target;
        Listener call;
    };
    using StateChildren = std::multimap<int, cocos2d::CCNode*>;

    void runRemovalListeners();
    void applyVisibility();

    // Read every step (the loop sound and the shown state child): first.
    QXModelSound* m_loopSound = nullptr;
    bool m_hasCurrent = false;
    int m_loopSoundId = -1;
    QXPGameplayValues* m_values = nullptr;
    int m_collisionType = 0;
    int m_collisionRole = kDestroyNo;
    int m_wakeupMode = 0;
    int m_sleepType = 0;
    float m_angularSpeed = 0.0f;
    cocos2d::CCPoint m_moveVector;
    bool m_mover = false;
    bool m_stopped = false;
    float m_travelled = 0.0f;
    bool m_followsNode = false;
    bool m_spawnTrigger = false;
    float m_spawnTimer = 0.0f;
    bool m_resetTimerOnTrigger = true;
    unsigned int m_sourceSection = 0;
    int m_unitObjectType = 0;
    QXModelObjectAsset* m_model = nullptr;
    bool m_pendingDefeat = false;
    StateChildren m_stateChildren;
    StateChildren::iterator m_current;
    std::set<cocos2d::CCNode*> m_attachments;
    std::vector<ListenerRecord> m_listeners;
    float m_opacityFactor = 1.0f;
};
