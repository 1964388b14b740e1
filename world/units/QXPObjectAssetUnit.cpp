/*
 * Runs a placed unit: it turns the model's texts into settings, shows an idle or a defeated
 * animation, moves the body, filters contacts and, as a spawner, creates copies from its own
 * model. Starting movement and applying position changes wait for update; activate and the pending
 * setters only note them. For one-way shapes, beginContact notes which models may pass, preSolve
 * disables their contacts and endContact drops the note. A defeated unit becomes removed when its
 * defeated animation ends, or at once if it has none.
 */
#include "world/units/QXPObjectAssetUnit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/catalog/QXModelObjectAssetUnit.h"
#include "model/flow/QXModelObjectAsset.h"
#include "model/resources/QXModelAnimation.h"
#include "model/resources/QXModelPolygon.h"
#include "model/resources/QXModelSound.h"
#include "physics/QXPhysicsChecks.h"
#include "physics/QXPhysicsWorld.h"
#include "runtime/QXPAnimationObject.h"
#include "runtime/QXPGameplayWorld.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPObjectFactory.h"
#include "world/QXPScreenScene.h"
#include "world/components/QXPGroundedCharacter.h"

USING_NS_CC;

namespace {

// One metre of physics is 20 pixels: x = 200 pixels becomes 10 metres.
constexpr float kMetresPerPixel = 0.05f;
constexpr float kDegreesToRadians = 0.017453292f;

// Uniform in [-1, 1] from the process's generator.
float randomUnit()
{
    return static_cast<float>(std::rand()) / 32767.0f * 2.0f - 1.0f;
}

struct KeyValue {
    const char* key;
    int value;
};

// The value of the key in the table; `fallback` for any other key.
template <size_t N>
int lookup(const KeyValue (&table)[N], const std::string& key, int fallback)
{
    for (const KeyValue& row : table) {
        if (key == row.key) {
            return row.value;
        }
    }
    return fallback;
}

// These tables map the model's texts to numbers. For an unknown text the constructor falls back to
// 0, to kDestroyNo or, for the collision type, to the value the unit already has.
const KeyValue kObjectTypes[] = {
    {"kPlatformObjectType", 1}, {"kEnemyObjectType", 2}, {"kDecorationObjectType", 3}};
const KeyValue kCollisionTypes[] = {{"kNoCollision", 0}, {"kCharacterCollision", 1}};
const KeyValue kDestroyTypes[] = {{"kDestroyNo", kDestroyNo},
                                  {"kDestroyCollision", kDestroyCollision},
                                  {"kDestroyEnemyCollision", kDestroyEnemyCollision},
                                  {"kDestroyAllCollision", kDestroyAllCollision}};
const KeyValue kWakeupModes[] = {{"kNoWakeup", 0}, {"kTimeBasedWakeup", 1}, {"kCollisionBasedWakeup", 2}};
const KeyValue kSleepTypes[] = {{"kNoSleep", 0}, {"kDistanceBasedSleep", 1}};

constexpr int kWakeupDistance = 1;
constexpr int kWakeupCollision = 2;

// Null when there is no object or its model is not an asset; isOneWayContactAllowed takes a
// missing shape as no restriction.
QXModelPolygon* shapeOf(QXPObject* object)
{
    auto* model = object ? dynamic_cast<QXModelObjectAsset*>(object->model()) : nullptr;
    return model ? model->shapeModel() : nullptr;
}

// On false, `id` is left untouched, so callers test the result first. The id belongs to the model,
// so objects made from the same model share it.
bool modelIdOf(QXPObject* object, unsigned int& id)
{
    QXModelObject* model = object ? object->model() : nullptr;
    if (!model) {
        return false;
    }
    id = model->id();
    return true;
}

}  // namespace

// With amount 3, a value of 10 becomes 13 by kAdd, 30 by kMultiply and 3 by kReplace; an unknown
// operation leaves it at 10.
float QXPObjectAssetUnit::PendingOperation::applyTo(float value) const
{
    if (operation == "kAdd") {
        return value + amount;
    }
    if (operation == "kMultiply") {
        return value * amount;
    }
    if (operation == "kReplace") {
        return amount;
    }
    return value;
}

QXPObjectAssetUnit* QXPObjectAssetUnit::create(QXModelObjectAssetUnit* model)
{
    if (!model) {
        return nullptr;
    }
    auto* unit = new QXPObjectAssetUnit(model);
    unit->autorelease();
    return unit;
}

QXPObjectAssetUnit::QXPObjectAssetUnit(QXModelObjectAssetUnit* model)
    : QXPObjectAsset(model), m_unitModel(model)
{
    setTypeFlags(kObjectKindUnit);
    // Spawned copies outlive their template, and a character's bullet model goes with its
    // character while its bullets still fly: each unit keeps its model.
    holdModel(m_unitModel);
    if (!m_unitModel) {
        return;
    }
    const float opacity = m_unitModel->opacity(0.0f, 0);
    if (QXModelAnimation* idle = m_unitModel->idleAnimation()) {
        m_idleAnimation = QXPAnimationObject::create(idle, nullptr, true);
        addChild(m_idleAnimation);
        m_idleAnimation->setOpacityFactor(opacity);
        m_idleAnimation->setZOrder(m_unitModel->zDepth());
        // The unit holds its own reference besides the one as a child, because setState takes the
        // animation out of the tree on defeat while the pointer stays in use until the destructor.
        m_idleAnimation->retain();
    }
    if (QXModelAnimation* defeated = m_unitModel->defeatedAnimation()) {
        m_defeatedAnimation = QXPAnimationObject::create(defeated, nullptr, true);
        // This animation is not added as a child yet; setState does that on defeat. Its finish
        // callback then takes the unit from defeated to removed.
        m_defeatedAnimation->setFinishCallback(
            static_cast<SEL_CallFunc>(&QXPObjectAssetUnit::onDefeatedAnimationFinished), this);
        m_defeatedAnimation->retain();
    }
    setUnitObjectType(lookup(kObjectTypes, m_unitModel->objectType(), 0));
    setCollisionType(lookup(kCollisionTypes, m_unitModel->collisionType(), collisionType()));
    setCollisionRole(lookup(kDestroyTypes, m_unitModel->destroyType(), kDestroyNo));
    setWakeupMode(lookup(kWakeupModes, m_unitModel->wakeupMode(), 0));
    setSleepType(lookup(kSleepTypes, m_unitModel->sleepMode(), 0));
    // Only linear movement makes the unit a mover and draws its spin here. A unit moved by physics
    // gets 0 for now and draws its spin in startMovement.
    const bool linear = m_unitModel->movementType() == "kMovementLinear";
    setMover(linear);
    setAngularSpeed(linear ? m_unitModel->angularVelocity() + randomUnit() * m_unitModel->angularVelocityVariation()
                           : 0.0f);
    const CCPoint& v = m_unitModel->linearVelocity();
    const CCPoint& variation = m_unitModel->linearVelocityVariation();
    // Both draws go into locals because the evaluation order of constructor arguments is
    // unspecified, which would leave open which draw belongs to x.
    const float rx = randomUnit();
    const float ry = randomUnit();
    setMoveVector(CCPoint(v.x + rx * variation.x, v.y + ry * variation.y));
    refreshBounds();
}

QXPObjectAssetUnit::~QXPObjectAssetUnit()
{
    leaveSpawnerLists();
    if (m_idleAnimation) {
        m_idleAnimation->release();
    }
    if (m_defeatedAnimation) {
        // Another owner may keep the animation alive after this release, so the callback to this
        // unit is cleared first.
        m_defeatedAnimation->setFinishCallback(nullptr, nullptr);
        m_defeatedAnimation->release();
    }
}

void QXPObjectAssetUnit::refreshBounds()
{
    float w = 0.0f;
    float h = 0.0f;
    if (m_idleAnimation) {
        w = m_idleAnimation->boundingRect().size.width;
        h = m_idleAnimation->boundingRect().size.height;
    }
    // Absolute scales keep the size positive for a mirrored unit. A 100 x 40 animation at scale
    // (-2, 1) gives the origin (-100, -20) and the size 200 x 40, centred on the unit's position.
    const float sx = std::fabs(getScaleX());
    const float sy = std::fabs(getScaleY());
    m_bounds = CCRect(-w / 2.0f * sx, -h / 2.0f * sy, w * sx, h * sy);
}

CCRect QXPObjectAssetUnit::boundingRect()
{
    const CCPoint p = toGameField(getPosition());
    return CCRect(p.x + m_bounds.origin.x, p.y + m_bounds.origin.y, m_bounds.size.width, m_bounds.size.height);
}

void QXPObjectAssetUnit::initPhysics(QXPhysicsWorld* world, bool bodyOptional)
{
    if (!m_idleAnimation) {
        // No look, no body: only the world is remembered.
        QXPObject::initPhysics(world, bodyOptional);
        return;
    }
    QXPObjectAsset::initPhysics(world, bodyOptional);
    if (isSpawner() && body() && body()->GetFixtureList()) {
        body()->GetFixtureList()->SetSensor(true);
    }
}

void QXPObjectAssetUnit::activate()
{
    // A second activation does nothing. Without a body the unit stays inactive, so a later call
    // can still succeed.
    if (state() == kObjectStateRemoved || isActivated() || !body()) {
        return;
    }
    setActivated(true);
    if (m_unitModel) {
        QXModelSound* sound = m_unitModel->wakeUpSound();
        if (sound && wakeupMode() != 0) {
            m_wakeUpSoundId = sound->play(false);
        }
        const std::string& movement = m_unitModel->movementType();
        // Movement is only marked here because beginContact also calls activate, and Box2D does
        // not allow a body's type to change during its step. A spawner itself does not start
        // moving, and neither does a body that is no longer static.
        if ((movement == "kMovementLinear" || movement == "kMovementPhysics") &&
            body()->GetType() == b2_staticBody && !isSpawner()) {
            m_movementPending = true;
        }
    }
}

float QXPObjectAssetUnit::activationDistance()
{
    if (state() == kObjectStateRemoved) {
        return 3000.0f;
    }
    // Mode 1 comes from the model text "kTimeBasedWakeup", yet it is the model's wakeup distance
    // that counts here.
    if (wakeupMode() == kWakeupDistance && m_unitModel) {
        return m_unitModel->wakeupDistance();
    }
    if (wakeupMode() == kWakeupCollision) {
        // Never by distance: only a character's touch wakes it.
        return -3000.0f;
    }
    return 3000.0f;
}

float QXPObjectAssetUnit::travelDistanceLimit()
{
    return sleepType() == 1 && m_unitModel ? m_unitModel->sleepDistance() : 0.0f;
}

void QXPObjectAssetUnit::startMovement()
{
    b2Body* body = this->body();
    QXPhysicsWorld* world = physicsWorld();
    if (!body || !world || !m_unitModel) {
        return;
    }
    if (isMover()) {
        // Box2D makes contacts only where at least one body is dynamic, so a mover that is to be
        // destroyed by enemies or by everything cannot be kinematic. The bullet flag adds
        // continuous collision against other moving bodies, so that a fast one does not skip
        // through them.
        if (collisionRole() == kDestroyEnemyCollision || collisionRole() == kDestroyAllCollision) {
            world->setType(body, b2_dynamicBody);
            body->SetBullet(true);
        } else {
            world->setType(body, b2_kinematicBody);
        }
        // Fixed rotation and zero gravity keep collisions from turning the mover and its weight
        // from bending its course.
        body->SetFixedRotation(true);
        body->SetGravityScale(0.0f);
        return;
    }
    world->setType(body, b2_dynamicBody);
    const CCPoint& variation = m_unitModel->linearVelocityVariation();
    const float vx = moveVector().x + randomUnit() * variation.x;
    const float vy = moveVector().y + randomUnit() * variation.y;
    // The move vector is in the unit's own frame and is turned by the body's angle into the
    // world's: (3, 0) at 90 degrees becomes (0, 3). The velocity the body already has is added,
    // not replaced.
    const float a = body->GetAngle();
    b2Vec2 velocity(vx * std::cos(a) - vy * std::sin(a), vx * std::sin(a) + vy * std::cos(a));
    velocity += body->GetLinearVelocity();
    if (velocity.x != 0.0f || velocity.y != 0.0f) {
        body->SetAwake(true);
    }
    qxSetLinearVelocity(body, velocity);
    const float omega = m_unitModel->angularVelocity() + randomUnit() * m_unitModel->angularVelocityVariation();
    if (omega != 0.0f) {
        body->SetAwake(true);
    }
    qxSetAngularVelocity(body, omega);
}

void QXPObjectAssetUnit::update(float dt)
{
    QXPObjectAsset::update(dt);
    // The object's update has ticked its children already; an animation that is one of them
    // is not ticked twice (it would run at double speed).
    if (state() == kObjectStateIdle && m_idleAnimation && m_idleAnimation->getParent() != this) {
        m_idleAnimation->update(dt);
    } else if (state() == kObjectStateDefeated && m_defeatedAnimation && m_defeatedAnimation->getParent() != this) {
        m_defeatedAnimation->update(dt);
    }
    if (m_movementPending) {
        m_movementPending = false;
        startMovement();
    }
    // A defeated unit no longer blocks others while its defeated animation plays.
    if (state() == kObjectStateDefeated && body() && body()->GetFixtureList()) {
        body()->GetFixtureList()->SetSensor(true);
    }
    // Spawning comes before the countdown in the same update. With a rate of 1 and dt = 0.25, the
    // timer is set to 1 and falls to 0.75, 0.5, 0.25 and 0, so the next copy comes four updates
    // later.
    if (isSpawning() && isSpawner() && isActivated()) {
        spawnCopy();
    }
    if (spawnTimer() > 0.0f) {
        setSpawnTimer(spawnTimer() - dt);
    }
    applyPendingOperations();
    resetComponents();
}

void QXPObjectAssetUnit::applyPendingOperations()
{
    if (!m_pendingX.pending() && !m_pendingY.pending() && !m_pendingRotation.pending()) {
        return;
    }
    const float x = m_pendingX.applyTo(getPosition().x);
    const float y = m_pendingY.applyTo(getPosition().y);
    const float rotation = m_pendingRotation.applyTo(getRotation());
    // The operations are cleared even when there is no body to move, so they do not take effect
    // later.
    m_pendingX = PendingOperation();
    m_pendingY = PendingOperation();
    m_pendingRotation = PendingOperation();
    if (body() && physicsWorld()) {
        // The body is moved, not the node. Cocos2d-x counts rotation clockwise in degrees and
        // Box2D counter-clockwise in radians, hence the minus: 90 becomes about -1.57.
        physicsWorld()->setTransform(body(), b2Vec2(x * kMetresPerPixel, y * kMetresPerPixel),
                                     -(rotation * kDegreesToRadians));
    }
}

// Only one operation is kept for each value: a second call before the next update replaces the
// first, so two kAdd calls do not add up.
void QXPObjectAssetUnit::setPendingX(float amount, const std::string& operation)
{
    m_pendingX.amount = amount;
    m_pendingX.operation = operation;
}

void QXPObjectAssetUnit::setPendingY(float amount, const std::string& operation)
{
    m_pendingY.amount = amount;
    m_pendingY.operation = operation;
}

void QXPObjectAssetUnit::setPendingRotation(float amount, const std::string& operation)
{
    m_pendingRotation.amount = amount;
    m_pendingRotation.operation = operation;
}

b2Vec2 QXPObjectAssetUnit::contactNormal(b2Contact* contact) const
{
    b2Body* body = this->body();
    if (!contact || !body) {
        return b2Vec2(0.0f, 0.0f);
    }
    // A contact without points (a sensor's) leaves the manifold's normal unwritten.
    b2WorldManifold manifold;
    manifold.normal.SetZero();
    if (contact->GetManifold()->pointCount > 0) {
        contact->GetWorldManifold(&manifold);
    }
    // Box2D's normal points from fixture A to fixture B. Flipping it when this body is B makes it
    // point from this unit to the other, and the local vector puts it in the same frame as the
    // shape's one-way vector.
    b2Vec2 normal = manifold.normal;
    if (contact->GetFixtureB() && contact->GetFixtureB()->GetBody() == body) {
        normal = -normal;
    }
    return body->GetLocalVector(normal);
}

void QXPObjectAssetUnit::beginContact(QXPObject* other, b2Contact* contact, bool physical)
{
    if (!other || !isVisible() || !other->isVisible() || other->state() == kObjectStateDefeated ||
        other->state() == kObjectStateRemoved) {
        return;
    }
    QXPObjectAsset::beginContact(other, contact, physical);
    auto* otherAsset = dynamic_cast<QXPObjectAsset*>(other);
    // One side with a destroy role is enough for damage to be worked out, so a unit without a role
    // still takes part when the other has one.
    if (otherAsset && (collisionRole() != kDestroyNo || otherAsset->collisionRole() != kDestroyNo)) {
        applyDamageFrom(this, otherAsset);
    }
    if ((other->typeFlags() & kObjectKindCharacter) && body() && body()->GetType() == b2_staticBody &&
        wakeupMode() == kWakeupCollision) {
        activate();
    }
    if (collisionType() == 0) {
        return;
    }
    const b2Vec2 normal = contactNormal(contact);
    if (physical) {
        // When the other comes from the barred side, its model id is noted and preSolve keeps the
        // contact from blocking. An id may be in the list more than once; endContact takes out one
        // entry at a time.
        m_groundSurface = isOneWayContactAllowed(other, normal);
        unsigned int id = 0;
        if (!m_groundSurface && modelIdOf(other, id)) {
            m_passThrough.push_back(id);
        }
    }
    const int mine = typeFlags();
    const int theirs = other->typeFlags();
    const int pair = kObjectKindCharacter | kObjectKindUnit;
    // Characters joined to this body become grounded in two cases: both objects carry the
    // character and the unit flag, or this one is a character and the other a unit.
    if (((theirs & pair) == pair && mine != kObjectKindCharacter && (mine & pair) == pair) ||
        ((theirs & kObjectKindUnit) && (mine & kObjectKindCharacter))) {
        groundJoinedCharacters(true);
    }
}

bool QXPObjectAssetUnit::isOneWayContactAllowed(QXPObject* other, const b2Vec2& normal)
{
    QXModelPolygon* mine = shapeOf(this);
    if (!mine || !shapeOf(other)) {
        return true;
    }
    // A zero vector means the shape is not one-way. With (0, 1), a normal of (0.6, -0.8) gives
    // -0.8 and is refused, while (1, 0) gives 0 and is still allowed.
    const CCPoint v = mine->oneWayCollisionVector();
    if (v.x == 0.0f && v.y == 0.0f) {
        return true;
    }
    b2Vec2 n = normal;
    // For an unrotated body, an object falling at (0, -5) gives the normal (0, 1). If the other is
    // at rest, the normal stays zero and the contact is allowed.
    if (n.LengthSquared() == 0.0f) {
        // No normal: the way the other is moving, seen from this body, reversed.
        if (other->body() && body()) {
            n = body()->GetLocalVector(other->body()->GetLinearVelocity());
            n.Normalize();
            n = -n;
        }
    }
    // Within 90 degrees of the one-way vector, whatever the vector's quadrant.
    return n.x * v.x + n.y * v.y >= 0.0f;
}

void QXPObjectAssetUnit::preSolve(QXPObject* other, b2Contact* contact, const b2Manifold* oldManifold)
{
    QXPObjectAsset::preSolve(other, contact, oldManifold);
    if (!contact || !other) {
        return;
    }
    unsigned int id = 0;
    if (modelIdOf(other, id) && std::find(m_passThrough.begin(), m_passThrough.end(), id) != m_passThrough.end()) {
        // Box2D enables a contact again at each step, so it has to be disabled on every preSolve,
        // not just once when the touch begins.
        contact->SetEnabled(false);
    }
    // A unit that follows its node or moves by itself must not be pushed by the parent that
    // carries it.
    if ((followsNode() || isMover()) && other == getParent()) {
        contact->SetEnabled(false);
    }
}

void QXPObjectAssetUnit::endContact(QXPObject* other, b2Contact* contact)
{
    QXPObjectAsset::endContact(other, contact);
    m_groundSurface = true;
    if (contact) {
        contact->SetEnabled(true);
    }
    unsigned int id = 0;
    if (modelIdOf(other, id)) {
        auto found = std::find(m_passThrough.begin(), m_passThrough.end(), id);
        if (found != m_passThrough.end()) {
            m_passThrough.erase(found);
        }
    }
    if (collisionType() != 0 && other && (other->typeFlags() & kObjectKindUnit) &&
        (typeFlags() & kObjectKindCharacter)) {
        groundJoinedCharacters(false);
    }
}

void QXPObjectAssetUnit::groundJoinedCharacters(bool grounded)
{
    b2Body* body = this->body();
    if (!body) {
        return;
    }
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
        // Each joint edge leads to the body at its other end; joined objects that are not grounded
        // characters are skipped.
        if (auto* character = dynamic_cast<QXPGroundedCharacter*>(QXPObject::objectOf(edge->other))) {
            character->setGrounded(grounded);
        }
    }
}

void QXPObjectAssetUnit::setState(int state)
{
    QXPObjectAsset::setState(state);
    if (state == kObjectStateDefeated) {
        if (m_idleAnimation && m_idleAnimation->getParent()) {
            // Passing false leaves the animation's actions and schedules in place; the unit's own
            // reference keeps it alive outside the tree.
            m_idleAnimation->removeFromParentAndCleanup(false);
        }
        if (m_unitModel) {
            if (QXModelSound* sound = m_unitModel->deathSound()) {
                m_deathSoundId = sound->play(false);
            }
        }
        if (m_defeatedAnimation) {
            if (!m_defeatedAnimation->getParent()) {
                addChild(m_defeatedAnimation);
            }
        } else {
            // Without a defeated animation no finish callback would come, so the unit would stay
            // defeated. The nested call also runs the removal branch below.
            setState(kObjectStateRemoved);
        }
    } else if (state == kObjectStateRemoved) {
        if (isSpawner()) {
            leaveSpawnerLists();
        }
        if (m_defeatedAnimation && m_defeatedAnimation->getParent()) {
            m_defeatedAnimation->removeFromParentAndCleanup(false);
        }
        // The id of -1 means there is no wake-up sound to stop, so a repeated removal does not
        // stop it again.
        if (m_unitModel && m_wakeUpSoundId >= 0) {
            if (QXModelSound* sound = m_unitModel->wakeUpSound()) {
                sound->stop(m_wakeUpSoundId);
            }
            m_wakeUpSoundId = -1;
        }
    }
}

void QXPObjectAssetUnit::onDefeatedAnimationFinished()
{
    // The state may have changed before the animation ends; only a unit that is still defeated is
    // removed.
    if (state() == kObjectStateDefeated) {
        setState(kObjectStateRemoved);
    }
}

void QXPObjectAssetUnit::setVisible(bool visible)
{
    QXPObjectAsset::setVisible(visible);
    const bool spawned = (typeFlags() & kObjectKindSpawned) != 0;
    // Hiding a spawned copy ends it: it is removed, not kept for being shown again.
    if (spawned && !visible && state() != kObjectStateRemoved) {
        setState(kObjectStateRemoved);
    }
    bool showIdle = false;
    bool showDefeated = false;
    // At most one of the two animations is shown, and neither while a state child is current. A
    // spawner hides its idle look but can still show its defeat.
    if ((visible || spawned) && !currentStateChild()) {
        if (state() == kObjectStateDefeated) {
            showDefeated = true;
        } else if (state() != kObjectStateRemoved && !isSpawner()) {
            showIdle = true;
        }
    }
    if (m_idleAnimation) {
        m_idleAnimation->setVisible(showIdle);
    }
    if (m_defeatedAnimation) {
        m_defeatedAnimation->setVisible(showDefeated);
    }
}

void QXPObjectAssetUnit::setOpacityFactor(float factor)
{
    QXPObjectAsset::setOpacityFactor(factor);
    // The model's opacity is read afresh on each call, so factors do not pile up: 0.5 in the model
    // and a factor of 0.5 give 0.25 however often it is set.
    const float opacity = m_unitModel ? m_unitModel->opacity(0.0f, 0) : 1.0f;
    if (m_idleAnimation) {
        m_idleAnimation->setOpacityFactor(opacity * factor);
    }
    if (m_defeatedAnimation) {
        m_defeatedAnimation->setOpacityFactor(opacity * factor);
    }
}

void QXPObjectAssetUnit::setTypeFlags(int flags)
{
    QXPObjectAsset::setTypeFlags(flags);
    // Units nested in a spawned copy's idle animation stop being spawners, so copies do not bring
    // further spawners with them.
    if (!(flags & kObjectKindSpawned) || !m_idleAnimation || !m_idleAnimation->getChildren()) {
        return;
    }
    CCArray* children = m_idleAnimation->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        if (auto* unit = dynamic_cast<QXPObjectAssetUnit*>(static_cast<CCNode*>(children->objectAtIndex(i)))) {
            unit->setSpawner(false);
        }
    }
}

void QXPObjectAssetUnit::leaveSpawnerLists()
{
    // The member is cleared before the calls, so a nested call finds null and cannot release the
    // controller twice.
    QXPInputController* controller = m_spawnerController;
    m_spawnerController = nullptr;
    if (controller) {
        controller->removeSpawner(this);
        controller->release();
    }
}

void QXPObjectAssetUnit::joinSpawnerList(int action)
{
    leaveSpawnerLists();
    m_spawnerController = QXPInputController::sharedInputController();
    // The controller joined is retained and remembered, so that leaving goes to that same
    // instance.
    m_spawnerController->retain();
    m_spawnerController->addSpawner(this, action);
}

void QXPObjectAssetUnit::setSpawner(bool spawner)
{
    QXPObjectAsset::setSpawner(spawner);
    if (!spawner) {
        leaveSpawnerLists();
        if (m_idleAnimation) {
            m_idleAnimation->setVisible(true);
        }
        return;
    }
    if (m_idleAnimation) {
        m_idleAnimation->setVisible(false);
    }
    const std::string action = m_unitModel ? m_unitModel->spawnAction() : std::string();
    if (action == "kPermanentSpawning") {
        // Permanent spawning needs no input and is switched on at once; the shooting and jumping
        // kinds are entered in the input controller's list for their action.
        QXPObjectAsset::setSpawning(true);
    } else if (action == "kShootingSpawning") {
        setResetTimerOnTrigger(true);
        joinSpawnerList(kActionShoot);
    } else if (action == "kJumpingSpawning") {
        joinSpawnerList(kActionJump);
    } else if (action == "kNonResetShootingSpawning") {
        setResetTimerOnTrigger(false);
        joinSpawnerList(kActionShoot);
    }
}

void QXPObjectAssetUnit::spawnCopy()
{
    if (spawnTimer() > 0.0f || !m_unitModel) {
        return;
    }
    auto* scene = dynamic_cast<QXPScreenScene*>(QXPGameplayWorld::current());
    // While the physics world is busy no copy is made. The timer has not been set yet, so the next
    // update tries again.
    if (!scene || (scene->physicsWorld() && scene->physicsWorld()->isBusy())) {
        return;
    }
    // The timer is set before the copy is made, so a failed creation also waits for a full
    // interval.
    setSpawnTimer(m_unitModel->spawnRate());
    QXPObject* copy = QXPObjectFactory::createFromModel(m_unitModel);
    if (!copy) {
        return;
    }
    // The flag is set once the copy is fully built, because setTypeFlags then reaches the units
    // inside its idle animation.
    copy->setTypeFlags(copy->typeFlags() | kObjectKindSpawned);
    copy->setSpawner(false);
    copy->setZOrder(followsNode() ? getZOrder() : m_unitModel->zDepth());
    scene->addSpawnedObject(copy, this);
    // This comes after the copy is added to the scene, since activate does nothing without a body.
    copy->activate();
}

void qxRegisterWorldUnits()
{
    QXPObjectAsset::registerKind("QXModelObjectAssetUnit", [](QXModelObjectAsset* model) -> QXPObjectAsset* {
        // A model of another class becomes null in the cast, and create answers null with null.
        return QXPObjectAssetUnit::create(dynamic_cast<QXModelObjectAssetUnit*>(model));
    });
}
