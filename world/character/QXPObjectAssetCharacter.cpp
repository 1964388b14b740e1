/*
 * Runs a controllable character: turns input and the shared gameplay values into body motion,
 * finds the ground under it, and ties object states to animations, sounds and removal. With a
 * fixed position, a mouse joint pulls the body to a target point; otherwise `update` writes its
 * velocity. `jump` and `setMoveDirection` leave bits and an input vector behind, which `update`
 * turns into motion. `setState` guards the transitions and finishes by letting `showAnimations`
 * pick the one animation to show. Defeat leads to removal when the defeat animation ends, or at
 * once without one.
 */
#include "world/character/QXPObjectAssetCharacter.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "model/catalog/QXModelAssetCharacter.h"
#include "model/catalog/QXModelComponents.h"
#include "model/catalog/QXModelObjectAssetUnit.h"
#include "model/catalog/QXModelPlacedAssets.h"
#include "model/resources/QXModelAnimation.h"
#include "model/resources/QXModelSound.h"
#include "physics/QXPhysicsWorld.h"
#include "runtime/QXPAnimationObject.h"
#include "runtime/QXPGameplayValues.h"
#include "runtime/QXPInputController.h"
#include "world/QXPScreenScene.h"

using namespace cocos2d;

namespace {

constexpr float kMetres = 1.0f / QXPObject::kPixelsPerMetre;
constexpr float kRadToDeg = 57.29578f;

// The ground probe: keeps the nearest solid, harmless object that the ray meets.
class GroundRaycast : public b2RayCastCallback {
public:
    explicit GroundRaycast(QXPObjectAssetCharacter* character) : m_character(character) {}
    // Box2D reports fixtures in no fixed order. Returning -1 ignores a fixture and goes on, while
    // returning the fraction cuts the ray at this hit, so a later report is nearer and the last
    // one stored is the nearest.
    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override
    {
        if (fixture->IsSensor()) {
            return -1.0f;
        }
        QXPObject* object = QXPObject::objectOf(fixture);
        if (!object || object == m_character) {
            return -1.0f;
        }
        auto* asset = dynamic_cast<QXPObjectAsset*>(object);
        // An object that destroys on touch does not count as ground; the ray goes on to whatever
        // lies behind it.
        if (asset && (asset->collisionRole() == kDestroyCollision || asset->collisionRole() == kDestroyAllCollision)) {
            return -1.0f;
        }
        m_found = object;
        return fraction;
    }
    QXPObject* found() const { return m_found; }

private:
    QXPObjectAssetCharacter* m_character;
    QXPObject* m_found = nullptr;
};

// Searches from the node itself upwards; null when the character is not inside a screen scene.
QXPScreenScene* sceneOf(CCNode* node)
{
    for (CCNode* n = node; n; n = n->getParent()) {
        if (auto* scene = dynamic_cast<QXPScreenScene*>(n)) {
            return scene;
        }
    }
    return nullptr;
}

bool hasFrames(QXModelAnimation* animation)
{
    return animation && animation->frameCount() > 0;
}

} // namespace

QXPObjectAssetCharacter* QXPObjectAssetCharacter::create(QXModelObjectAssetCharacter* model)
{
    if (!model) {
        return nullptr;
    }
    auto* character = new QXPObjectAssetCharacter(model);
    character->autorelease();
    return character;
}

QXPObjectAssetCharacter::QXPObjectAssetCharacter(QXModelObjectAssetCharacter* model)
    : QXPObjectAsset(model), m_characterModel(model)
{
    setCollisionType(1);
    setCollisionRole(kDestroyEnemyCollision);
    setTypeFlags(kObjectKindCharacter);
    setMover(false);
    // Remembered from the start, so that the first `update` does not take the present bounce force
    // for a change.
    m_lastBounceForce = QXPGameplayValues::instance()->bounceForce();

    m_defaultAnimation = buildAnimation(model->defaultAnimation(), false);
    m_shootingAnimation = buildAnimation(model->shootingAnimation(), false);
    m_jumpAnimation = buildAnimation(model->jumpAnimation(), true);
    // When jumps need no ground, the end of the jump animation brings the default one back.
    // Otherwise the jump animation stays until a state change replaces it.
    if (m_jumpAnimation && !QXPGameplayValues::instance()->upForceFromGround()) {
        m_jumpAnimation->setFinishCallback(callfunc_selector(QXPObjectAssetCharacter::jumpAnimationDidEnd), this);
    }
    m_moveAnimation = buildAnimation(model->moveAnimation(), false);
    // The default animation alone starts visible; from then on `showAnimations` decides.
    for (QXPAnimationObject* a : {m_shootingAnimation, m_jumpAnimation, m_moveAnimation}) {
        if (a) {
            a->setVisible(false);
        }
    }
}

QXPObjectAssetCharacter::~QXPObjectAssetCharacter()
{
    // The shooting sound is a loop and would go on playing after its character is gone.
    endShootSound(false);
    if (m_defeatedSoundId >= 0) {
        if (QXModelSound* sound = m_characterModel->defeatedSound()) {
            sound->stop(m_defeatedSoundId);
        }
    }
    for (QXPAnimationObject* a : {m_defaultAnimation, m_shootingAnimation, m_jumpAnimation, m_moveAnimation}) {
        if (a) {
            // The callbacks point at this character, so they are cleared in case an animation is
            // still held elsewhere after the release.
            a->setFinishCallback(nullptr, nullptr);
            a->release();
        }
    }
    if (m_defeatedAnimation) {
        m_defeatedAnimation->setFinishCallback(nullptr, nullptr);
        m_defeatedAnimation->removeFromParentAndCleanup(true);
        m_defeatedAnimation->release();
    }
    // The bullet unit goes before the model it was built from.
    if (m_bulletUnit) {
        m_bulletUnit->removeFromParentAndCleanup(true);
        m_bulletUnit->release();
        m_bulletUnit = nullptr;
    }
    if (m_bulletModel) {
        m_bulletModel->release();
    }
    // Without its own body the world is being torn down and takes the ground body with it.
    if (m_groundBody && body() && physicsWorld()) {
        physicsWorld()->destroyBody(m_groundBody); // its mouse joint goes with it
    }
    // Removal by state does this too; here it covers a character destroyed without having reached
    // that state.
    if (QXPInputController* controller = QXPInputController::currentInputController()) {
        controller->removeCharacter(this);
    }
}

// The result is held twice, as a child and by the extra retain that the destructor gives back.
// With `onlyWithFrames` an animation without frames yields null; without it the object exists and
// `showAnimations` has to test for frames.
QXPAnimationObject* QXPObjectAssetCharacter::buildAnimation(QXModelAnimation* animation, bool onlyWithFrames)
{
    if (!animation || (onlyWithFrames && !hasFrames(animation))) {
        return nullptr;
    }
    QXPAnimationObject* object = QXPAnimationObject::create(animation, this, true);
    if (!object) {
        return nullptr;
    }
    object->setOpacityFactor(m_characterModel->opacity(0.0f, 0));
    addChild(object, m_characterModel->zDepth());
    object->retain();
    return object;
}

bool QXPObjectAssetCharacter::isFixedPosition() const
{
    return QXPGameplayValues::instance()->fixedPosition();
}

QXModelComponentHealth* QXPObjectAssetCharacter::healthComponentModel()
{
    QXModelAssetCharacter* asset = m_characterModel->character();
    return asset ? dynamic_cast<QXModelComponentHealth*>(asset->componentOfClass("QXModelComponentHealth")) : nullptr;
}

void QXPObjectAssetCharacter::initPhysics(QXPhysicsWorld* world, bool bodyOptional)
{
    // Comes first because the body that the rest sets up is taken from the base class.
    QXPObjectAsset::initPhysics(world, bodyOptional);
    QXPGameplayValues* values = QXPGameplayValues::instance();
    b2Body* body = this->body();
    if (body && world) {
        world->setType(body, b2_dynamicBody);
        if (b2Fixture* fixture = body->GetFixtureList()) {
            // The shared negative group keeps characters from colliding with each other. With
            // other groups the masks decide: the fixture meets those of category 0x0001 whose own
            // mask accepts 0x0002, which Box2D's default filter does.
            b2Filter filter;
            filter.categoryBits = 0x0002;
            filter.maskBits = 0x0001;
            filter.groupIndex = -1;
            fixture->SetFilterData(filter);
            fixture->SetSensor(false);
        }
        body->SetFixedRotation(values->fixedRotation());
    }
    m_targetPosition = getPosition();
    // The mouse joint needs a second body as its fixed reference, so an empty static one is made,
    // once. The target is the present position, and the joint therefore does not pull at the
    // start.
    if (body && world && values->fixedPosition() && !m_groundBody) {
        b2BodyDef def;
        m_groundBody = world->createBody(def);
        if (m_groundBody) {
            b2MouseJointDef jd;
            jd.bodyA = m_groundBody;
            jd.bodyB = body;
            jd.target = b2Vec2(m_targetPosition.x * kMetres, m_targetPosition.y * kMetres);
            // The same force that `setControllable` restores; the two values belong together.
            jd.maxForce = 10000.0f;
            m_mouseJoint = static_cast<b2MouseJoint*>(world->createJoint(jd));
            if (m_mouseJoint) {
                world->setMouseSpring(m_mouseJoint, 10.0f, 1.0f);
            }
        }
    }
    buildBulletSpawner(world);
}

// Makes the hidden unit that fires the character's bullets. It runs once, and does nothing until
// there are a game field and a physics world, so a later `initPhysics` can still build it.
void QXPObjectAssetCharacter::buildBulletSpawner(QXPhysicsWorld* world)
{
    CCNode* field = gameFieldNode();
    if (m_bulletUnit || !field || !world) {
        return;
    }
    m_bulletModel = QXModelObjectAssetUnit::createCharacterBullet(m_characterModel->character(), getZOrder());
    if (!m_bulletModel) {
        return;
    }
    auto* unit = dynamic_cast<QXPObjectAsset*>(QXPObjectAsset::createFromModel(m_bulletModel));
    if (!unit) {
        return;
    }
    // This reference keeps the unit alive while it has no parent between the field and the
    // character.
    unit->retain();
    m_bulletUnit = unit;
    unit->setSpawner(true);
    field->addChild(unit, getZOrder() - 1);
    unit->setGameFieldNode(field);
    unit->initPhysics(world, true);
    unit->setTypeFlags(kObjectKindCharacter);
    // The unit is a child of the field just while its physics is built. Passing false keeps its
    // actions and scheduled callbacks through the move.
    unit->removeFromParentAndCleanup(false);
    addChild(unit, getZOrder() - 1);
    // The template's body stays where it was made (activation needs a body), so it must meet
    // nothing: left at the origin it would pass for a character.
    if (b2Body* body = unit->body()) {
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            b2Filter filter = f->GetFilterData();
            filter.maskBits = 0;
            f->SetFilterData(filter);
        }
    }
}

// The order of the steps matters. Jump force and landing bounce write the velocity first, the
// ground probe then settles the grounded bit, and steering adds to that velocity and reads the bit
// for its drag. The fall comes after steering, which would otherwise overwrite its velocity.
void QXPObjectAssetCharacter::update(float dt)
{
    QXPGameplayValues* values = QXPGameplayValues::instance();
    b2Body* body = this->body();
    placeNodeFromBody();
    QXPObject::update(dt);
    m_frameVelocity = CCPointZero;

    if (body && (m_bits & kBitJumpForce)) {
        const CCPoint& up = values->upForce();
        // Sets the vertical speed anew on each frame of the push and leaves the horizontal one.
        // With an up force of (0, 10) the body gets 10 here and, without a fixed position, 10 more
        // from `m_frameVelocity` below, before limits and drag.
        body->SetLinearVelocity(b2Vec2(body->GetLinearVelocity().x, up.y));
        m_frameVelocity = m_frameVelocity + up;
        m_jumpTimer += dt;
        // Tested after the push, so even a duration of 0 pushes for one frame. A duration of 0.1
        // at dt 0.04 gives three frames: 0.04, 0.08, 0.12.
        if (m_jumpTimer >= values->upForceDuration()) {
            m_bits &= ~kBitJumpForce;
        }
    }
    // The bit comes from a landing found in an earlier update. The bounce replaces the whole
    // velocity, so it wins over a jump force applied just above and ends it.
    if (body && (m_bits & kBitJustLanded)) {
        const CCPoint& bounce = values->bounceForce();
        body->SetLinearVelocity(b2Vec2(bounce.x, bounce.y));
        m_bits &= ~(kBitJustLanded | kBitJumpForce);
    }
    if (!values->fixedPosition()) {
        checkGround();
    }
    if (body) {
        float w = body->GetAngularVelocity();
        const bool left = m_bits & kBitRotateLeft;
        const bool right = m_bits & kBitRotateRight;
        if (left && w > -5.0f) {
            w += values->leftLeanForce() * m_rotationFactor;
        }
        if (right && w < 5.0f) {
            w -= values->rightLeanForce() * m_rotationFactor;
        }
        // Without lean input the spin fades per frame: a scale of 0.9 turns 2 into 1.8, then 1.62.
        if (!left && !right) {
            w *= values->rotationScale();
        }
        body->SetAngularVelocity(w);

        const CCPoint d = values->gameDirection();
        const CCPoint& speed = values->moveSpeed();
        if (values->fixedPosition()) {
            // The game speed part is scaled to 60 frames a second: speed 2 moves the target by 2
            // units at dt 1/60 and by 4 at dt 1/30.
            if (values->forcedMovement()) {
                m_targetPosition = m_targetPosition + CCPoint(speed.x * m_moveInput.x, speed.y * m_moveInput.y) +
                                   d * (values->gameSpeed() * dt * 60.0f);
            }
            if (m_mouseJoint) {
                m_mouseJoint->SetTarget(b2Vec2(m_targetPosition.x * kMetres, m_targetPosition.y * kMetres));
            }
            if (m_characterModel->autoTilt()) {
                // Leans against the horizontal speed, up to a quarter turn at 20. A speed of 10
                // gives t = -0.785; from rest the smoothed tilt becomes 0.6 * -0.785 = -0.471, and
                // at angle 0 the spin is -9.42. This replaces the spin set above.
                const float t = clampf(body->GetLinearVelocity().x, -20.0f, 20.0f) / -20.0f * (b2_pi / 2.0f);
                m_tilt = t * 0.6f + m_tilt * 0.4f;
                body->SetAngularVelocity((m_tilt - body->GetAngle()) * 20.0f);
            }
        } else {
            if (values->gameSpeed() != 0.0f && values->forcedMovement()) {
                m_frameVelocity = m_frameVelocity + d * values->gameSpeed();
            }
            m_frameVelocity =
                m_frameVelocity + CCPoint(speed.x * m_moveInput.x * 1.25f, speed.y * m_moveInput.y * 1.25f);
            // The input is added to the velocity the body already has, so the limits below are
            // what bound it. With speed 5 and input 1 a body at rest gets 6.25, cut to 5. A speed
            // of 0 on an axis means no limit there.
            b2Vec2 v = body->GetLinearVelocity() + b2Vec2(m_frameVelocity.x, m_frameVelocity.y);
            if (speed.x > 0.0f) {
                v.x = clampf(v.x, -speed.x, speed.x);
            }
            if (speed.y > 0.0f) {
                v.y = clampf(v.y, -speed.y, speed.y);
            }
            if (!(m_bits & kBitGrounded)) {
                const CCPoint& drag = values->characterFriction();
                v.x *= drag.x;
                v.y *= drag.y;
            }
            body->SetLinearVelocity(v);
        }
    }
    if (m_falls) {
        // Cleared at once, so the fall starts a single time. As sensors, the body and those joined
        // to it pass through everything; the mouse joint's ground body has no fixture, hence the
        // null test.
        m_falls = false;
        if (body) {
            if (b2Fixture* f = body->GetFixtureList()) {
                f->SetSensor(true);
            }
            for (b2JointEdge* je = body->GetJointList(); je; je = je->next) {
                if (b2Fixture* f = je->other->GetFixtureList()) {
                    f->SetSensor(true);
                }
            }
            body->SetLinearVelocity(b2Vec2(0.0f, m_characterModel->fallAttribute() * 20.0f));
        }
    }
    if (isDefeatPending()) {
        // Cleared before the state change, so a defeat refused by invincibility is dropped and not
        // tried again on the next frame. A fall that it sets off waits for the next update, as
        // that block lies above.
        clearDefeatPending();
        setState(kObjectStateDefeated);
    }
    const CCPoint& bounce = values->bounceForce();
    // A new bounce force counts as leaving the ground: the next probe that finds ground is then a
    // landing, and the new bounce takes effect on a character that was standing.
    if (!bounce.equals(m_lastBounceForce)) {
        m_lastBounceForce = bounce;
        m_bits &= ~kBitGrounded;
    }
    // Follows a change of the setting during play. When rotation becomes fixed, the body first
    // returns to the model's angle, since it could no longer turn there itself; 90 degrees becomes
    // -1.571 radians.
    if (body && body->IsFixedRotation() != values->fixedRotation()) {
        body->SetFixedRotation(values->fixedRotation());
        if (values->fixedRotation() && physicsWorld()) {
            physicsWorld()->setTransform(body, body->GetPosition(),
                                         -m_characterModel->rotation(0.0f, 0) / kRadToDeg);
        }
    }
}

void QXPObjectAssetCharacter::jump()
{
    QXPGameplayValues* values = QXPGameplayValues::instance();
    // The first jump needs ground, but once a jump has been counted further ones may start in the
    // air. Landing sets the count back to 0.
    if (values->upForceFromGround() && !(m_bits & kBitGrounded) && m_jumps == 0) {
        return;
    }
    // A counter of 2 lets jumps through at counts 0 and 1 and refuses the third; a counter of 0
    // sets no limit.
    if (values->upForceCounter() > 0.0f && m_jumps >= values->upForceCounter()) {
        return;
    }
    const CCPoint& up = values->upForce();
    // Without any up force nothing is counted, played or shown.
    if (up.x == 0.0f && up.y == 0.0f) {
        return;
    }
    ++m_jumps;
    m_bits |= kBitJumpForce;
    m_jumpTimer = 0.0f;
    if (QXModelSound* sound = m_characterModel->jumpSound()) {
        m_jumpSoundId = sound->play(false);
    }
    if (isControllable()) {
        setState(kObjectStateJumping);
    }
    const CCPoint& bounce = values->bounceForce();
    if (bounce.x != 0.0f && bounce.y != 0.0f) {
        m_bits &= ~kBitGrounded;
    }
}

void QXPObjectAssetCharacter::checkGround()
{
    b2Body* body = this->body();
    // An enabled body is required because Box2D keeps a fixture's box just while the body is
    // enabled, and `GetAABB` below relies on it.
    if (!body || !body->IsEnabled() || !physicsWorld()) {
        return;
    }
    // During the push the feet are still close to the ground; a probe would take that for a
    // landing and reset the jump count.
    if (m_bits & kBitJumpForce) {
        setGrounded(false);
        return;
    }
    b2Fixture* fixture = body->GetFixtureList();
    if (!fixture || fixture->GetShape()->GetChildCount() < 1) {
        setGrounded(false);
        return;
    }
    const b2AABB box = fixture->GetAABB(0);
    const float g = QXPGameplayValues::instance()->jumpGroundThreshold();
    GroundRaycast ray(this);
    // Two crossing rays test the bottom edge, the second only when the first finds nothing. For a
    // box from x 1 to 2 with its bottom at 3 and a threshold of 0.1 they run (1, 3.1) to (2, 2.9)
    // and (2, 3.1) to (1, 2.9).
    physicsWorld()->rayCast(&ray, b2Vec2(box.lowerBound.x, box.lowerBound.y + g),
                            b2Vec2(box.upperBound.x, box.lowerBound.y - g));
    if (!ray.found()) {
        physicsWorld()->rayCast(&ray, b2Vec2(box.upperBound.x, box.lowerBound.y + g),
                                b2Vec2(box.lowerBound.x, box.lowerBound.y - g));
    }
    QXPObject* ground = ray.found();
    if (!ground) {
        m_reportedGround = nullptr;
        setGrounded(false);
        return;
    }
    // A ground object is reported once per landing on it, not on every step of standing.
    const bool report = ground != m_reportedGround || !(m_bits & kBitGrounded);
    m_reportedGround = ground;
    auto* asset = dynamic_cast<QXPObjectAsset*>(ground);
    if (report && asset) {
        // A ray hit has no Box2D contact, so null is passed; code that handles `beginContact` has
        // to accept that. The object is told even when it does not qualify as ground below.
        asset->beginContact(this, nullptr, false);
    }
    if (asset && asset->isGroundSurface() && asset->collisionType() == 1 && asset->unitObjectType() != 3) {
        if (report) {
            beginContact(asset, nullptr, false);
        }
        setGrounded(true);
    }
}

void QXPObjectAssetCharacter::setGrounded(bool grounded)
{
    if (!grounded) {
        m_bits &= ~kBitGrounded;
        return;
    }
    // Just the change from air to ground is a landing; while standing, the calls repeat without
    // resetting jumps or playing the sound again.
    if (!(m_bits & kBitGrounded)) {
        m_jumps = 0;
        if (state() != kObjectStateDefeated && state() != kObjectStateRemoved) {
            if (QXModelSound* sound = m_characterModel->groundCollisionSound()) {
                sound->play(false);
            }
            const CCPoint& bounce = QXPGameplayValues::instance()->bounceForce();
            // The bounce is only marked here and carried out by the next `update`. Once it has
            // lifted the character off, the probe clears the grounded bit, and the next landing
            // bounces again.
            if (bounce.x != 0.0f || bounce.y != 0.0f) {
                m_bits |= kBitJustLanded;
                m_bits &= ~kBitJumpForce;
            }
            setState((m_bits & kBitMoving) ? kObjectStateActive : kObjectStateIdle);
        }
    }
    m_bits |= kBitGrounded;
}

void QXPObjectAssetCharacter::setMoveDirection(float x, float y)
{
    m_moveInput = CCPoint(x, y);
    if (x != 0.0f || y != 0.0f) {
        m_bits |= kBitMoving;
        setState(kObjectStateActive);
        if (QXPGameplayValues::instance()->autoImageDirection()) {
            const float sx = getScaleX();
            // Flips when the image faces away from the movement: x = -1 with scale 0.5 gives -0.5.
            // Inputs within 0.1 of zero keep the present side.
            if ((x > 0.1f && sx < 0.0f) || (x < -0.1f && sx > 0.0f)) {
                setScaleX(-sx);
            }
        }
    } else {
        m_bits &= ~kBitMoving;
        setState(kObjectStateIdle);
    }
}

// With a fixed position the target moves at once: speed 4 and a = 0.5 shift it by 2. Otherwise the
// step is added to the input already held, so repeated calls add up until `setMoveDirection` sets
// a new one.
void QXPObjectAssetCharacter::moveBy(float a, float b)
{
    const CCPoint& speed = QXPGameplayValues::instance()->moveSpeed();
    if (!isFixedPosition()) {
        setMoveDirection(speed.x * a + m_moveInput.x, speed.y * b + m_moveInput.y);
        return;
    }
    m_targetPosition = m_targetPosition + CCPoint(speed.x * a, speed.y * b);
    if (a != 0.0f || b != 0.0f) {
        m_bits |= kBitMoving;
        setState(kObjectStateActive);
    } else {
        m_bits &= ~kBitMoving;
        setState(kObjectStateIdle);
    }
}

void QXPObjectAssetCharacter::setVelocity(float x, float y)
{
    // The mouse joint would work against a velocity set directly, so the values go to the target
    // as a step.
    if (isFixedPosition()) {
        moveBy(x, y);
        return;
    }
    if (b2Body* body = this->body()) {
        body->SetLinearVelocity(b2Vec2(x, y));
        if (x != 0.0f || y != 0.0f) {
            body->SetAwake(true);
        }
    }
}

void QXPObjectAssetCharacter::setShooting(bool shooting)
{
    if (shooting) {
        // The bit is set before the state because `setState` ends in `showAnimations`, which reads
        // it. The loop sound starts in the shooting state and runs out in the idle one.
        m_bits |= kBitShooting;
        setState(kObjectStateShooting);
    } else {
        m_bits &= ~kBitShooting;
        setState(kObjectStateIdle);
    }
}

void QXPObjectAssetCharacter::preSolve(QXPObject* other, b2Contact* contact, const b2Manifold* oldManifold)
{
    QXPObjectAsset::preSolve(other, contact, oldManifold);
    if (!contact) {
        return;
    }
    if (other && (((other->typeFlags() & 0x3) == 0x3) || other->isSpawner())) {
        // Box2D applies this to the current step alone, so it has to be repeated in each
        // `preSolve` for the character to keep passing through.
        contact->SetEnabled(false);
    }
    b2WorldManifold manifold;
    // `GetWorldManifold` leaves the normal untouched when there are no contact points, so it needs
    // a defined value; zero gives full friction.
    manifold.normal.SetZero();
    contact->GetWorldManifold(&manifold);
    // Friction fades as the surface gets steeper: a floor with normal (0, 1) keeps all of it, a 45
    // degree slope about 0.29, and a wall with normal (1, 0) none, so the character does not stick
    // to walls.
    contact->SetFriction(QXPGameplayValues::instance()->platformFriction() * (1.0f - std::fabs(manifold.normal.x)));
}

void QXPObjectAssetCharacter::beginContact(QXPObject* other, b2Contact* contact, bool physical)
{
    QXPObjectAsset::beginContact(other, contact, physical);
    // A defeated character neither gives nor takes damage here, though the base class has already
    // heard of the contact.
    if (state() == kObjectStateDefeated || state() == kObjectStateRemoved) {
        return;
    }
    auto* victim = dynamic_cast<QXPObjectAsset*>(other);
    if (victim && (collisionRole() != kDestroyNo || victim->collisionRole() != kDestroyNo)) {
        applyDamageFrom(this, victim);
    }
}

void QXPObjectAssetCharacter::setControllable(bool controllable)
{
    QXPObjectAsset::setControllable(controllable);
    if (!isFixedPosition() || !m_mouseJoint) {
        return;
    }
    if (controllable) {
        // The target is moved to the body before the force returns; otherwise the joint would drag
        // the character back to where control was lost. A force of 0 leaves the body to the rest
        // of the physics.
        m_targetPosition = getPosition();
        m_mouseJoint->SetTarget(b2Vec2(m_targetPosition.x * kMetres, m_targetPosition.y * kMetres));
        m_mouseJoint->SetMaxForce(10000.0f);
    } else {
        m_mouseJoint->SetMaxForce(0.0f);
    }
}

// The box of the first fixture in metres, or an empty box at the origin without an enabled body.
// With a mouse joint it is shifted by the distance from the centre of mass to the point where the
// joint holds the body.
b2AABB QXPObjectAssetCharacter::physicsAABB()
{
    b2AABB box;
    box.lowerBound.SetZero();
    box.upperBound.SetZero();
    b2Body* body = this->body();
    if (!body || !body->IsEnabled() || !body->GetFixtureList()) {
        return box;
    }
    box = body->GetFixtureList()->GetAABB(0);
    if (m_mouseJoint) {
        const b2Vec2 shift = m_mouseJoint->GetAnchorB() - body->GetWorldCenter();
        box.lowerBound += shift;
        box.upperBound += shift;
    }
    return box;
}

bool QXPObjectAssetCharacter::castsShadow()
{
    if (state() == kObjectStateDefeated || state() == kObjectStateRemoved) {
        return false;
    }
    return m_characterModel->castShadow();
}

void QXPObjectAssetCharacter::teleportTo(float x, float y)
{
    b2Body* body = this->body();
    QXPhysicsWorld* world = physicsWorld();
    if (!body || !world) {
        return;
    }
    // Directly joined bodies move by the same offset, so the joints are not stretched: going from
    // (2, 3) to (5, 3) takes a part at (2, 4) to (5, 4). The offset has to be taken before the
    // body moves.
    const b2Vec2 target(x * kMetres, y * kMetres);
    const b2Vec2 offset = target - body->GetPosition();
    std::set<b2Body*> moved;
    for (b2JointEdge* je = body->GetJointList(); je; je = je->next) {
        b2Body* other = je->other;
        // The ground body is the joint's fixed reference and stays. The set keeps a body tied by
        // two joints from being moved twice.
        if (other == m_groundBody || other == body || !moved.insert(other).second) {
            continue;
        }
        world->setTransform(other, other->GetPosition() + offset, other->GetAngle());
    }
    world->setTransform(body, target, body->GetAngle());
}

void QXPObjectAssetCharacter::teleport(const CCPoint& position)
{
    setPosition(position);
    // Without this the mouse joint would pull the character back to its old target.
    m_targetPosition = position;
    teleportTo(position.x, position.y);
}

// An id below 0 means that no loop is running. The id is reset in either case, so the next
// shooting state can start a new loop.
void QXPObjectAssetCharacter::endShootSound(bool atEndOfPass)
{
    QXModelSound* sound = m_shootSoundId >= 0 ? m_characterModel->shootSound() : nullptr;
    if (sound) {
        if (atEndOfPass) {
            sound->stopLoopAtEnd(m_shootSoundId);
        } else {
            sound->stop(m_shootSoundId);
        }
    }
    m_shootSoundId = -1;
}

void QXPObjectAssetCharacter::setState(int s)
{
    const int current = state();
    if (s == kObjectStateDefeated && m_invincible) {
        return;
    }
    // Defeat can only be followed by removal, and nothing follows removal. Late input or a landing
    // therefore cannot revive a character, and a second defeat does not repeat the sound or the
    // flash.
    if (current == kObjectStateDefeated && s != kObjectStateRemoved) {
        return;
    }
    if (current == kObjectStateRemoved) {
        return;
    }
    QXPObjectAsset::setState(s);
    switch (s) {
    case kObjectStateIdle:
        endShootSound(true);
        break;
    case kObjectStateShooting:
        if (m_shootingAnimation) {
            m_shootingAnimation->restart();
        }
        // One loop per character, however many press sources ask for it.
        if (m_shootSoundId < 0) {
            if (QXModelSound* sound = m_characterModel->shootSound()) {
                m_shootSoundId = sound->play(true);
            }
        }
        break;
    case kObjectStateJumping:
        if (m_jumpAnimation) {
            m_jumpAnimation->restart();
        }
        break;
    case kObjectStateDefeated: {
        // Only this character's own shooting stops: other characters may still be firing.
        m_bits &= ~kBitShooting;
        endShootSound(false);
        if (m_bulletUnit) {
            // The bullet unit is separate from the shooting bit and has to be stopped as well.
            m_bulletUnit->setSpawning(false);
        }
        m_moveInput = CCPointZero;
        m_bits &= ~kBitMoving;
        QXModelAnimation* defeated = m_characterModel->defeatedAnimation();
        if (hasFrames(defeated) && !m_defeatedAnimation) {
            m_defeatedAnimation = QXPAnimationObject::create(defeated, this, true);
            if (m_defeatedAnimation) {
                m_defeatedAnimation->retain();
                m_defeatedAnimation->setOpacityFactor(m_characterModel->opacity(0.0f, 0));
                // The end of this animation brings the removal, so the character stays in place
                // until it has played.
                m_defeatedAnimation->setFinishCallback(callfunc_selector(QXPObjectAssetCharacter::deathAnimationDidEnd),
                                                       this);
                m_defeatedAnimation->restart();
                addChild(m_defeatedAnimation, m_characterModel->zDepth());
                m_defeatedAnimation->setVisible(true);
            }
        }
        if (QXPScreenScene* scene = sceneOf(this)) {
            scene->flash(m_characterModel->cameraFlash());
            scene->shake(m_characterModel->cameraShake());
        }
        if (m_characterModel->fallAttribute() > 0.0f) {
            // Just a mark; `update` turns the fixtures into sensors and sets the velocity.
            m_falls = true;
        }
        if (QXModelSound* sound = m_characterModel->defeatedSound()) {
            m_defeatedSoundId = sound->play(false);
        }
        // Sets the removed state from inside this call. The outer call then goes on to
        // `showAnimations`, which shows nothing for a removed character.
        if (!m_defeatedAnimation) {
            deathAnimationDidEnd();
        }
        break;
    }
    case kObjectStateRemoved: {
        // Removal can drop the last outside reference while callers such as `update` still use the
        // object. The retain and the later autorelease keep it alive until the pool is emptied.
        retain();
        if (QXPInputController* controller = QXPInputController::currentInputController()) {
            controller->removeCharacter(this);
        }
        if (CCArray* children = getChildren()) {
            // The children are copied first, because one that is removed may leave the array while
            // it is being walked.
            std::vector<QXPObject*> objects;
            for (unsigned i = 0; i < children->count(); ++i) {
                if (auto* o = dynamic_cast<QXPObject*>(children->objectAtIndex(i))) {
                    objects.push_back(o);
                }
            }
            for (QXPObject* o : objects) {
                o->setState(kObjectStateRemoved);
            }
        }
        autorelease();
        break;
    }
    default:
        break;
    }
    showAnimations();
}

void QXPObjectAssetCharacter::deathAnimationDidEnd()
{
    debugLog("deathAnimationDidEnd --- ");
    setState(kObjectStateRemoved);
}

// Swaps the pictures without touching the state, which stays jumping until something else sets it.
void QXPObjectAssetCharacter::jumpAnimationDidEnd()
{
    if (m_jumpAnimation) {
        m_jumpAnimation->setVisible(false);
    }
    if (m_defaultAnimation) {
        m_defaultAnimation->setVisible(true);
    }
}

void QXPObjectAssetCharacter::setVisible(bool visible)
{
    QXPObjectAsset::setVisible(visible);
    // The animations have flags of their own, so the choice is made again; a hidden character
    // shows none of them.
    showAnimations();
}

void QXPObjectAssetCharacter::addStateChild(int key, CCNode* node)
{
    QXPObjectAsset::addStateChild(key, node);
    // A child that stands for the current state takes the place of the animations, so adding or
    // removing one changes the choice.
    showAnimations();
}

void QXPObjectAssetCharacter::removeStateChild(int key, CCNode* node)
{
    QXPObjectAsset::removeStateChild(key, node);
    showAnimations();
}

// Picks at most one animation from the state, the moving and shooting bits and the frames
// available, and hides the others. It has to run after a change to any of these.
void QXPObjectAssetCharacter::showAnimations()
{
    QXPAnimationObject* all[] = {m_defaultAnimation, m_moveAnimation, m_shootingAnimation, m_jumpAnimation,
                                 m_defeatedAnimation};
    auto usable = [](QXPAnimationObject* a) { return a && hasFrames(a->animation()); };
    QXPAnimationObject* shown = nullptr;
    if (isVisible() && !currentStateChild()) {
        const bool moving = m_bits & kBitMoving;
        const bool shooting = m_bits & kBitShooting;
        switch (state()) {
        // Idle can still hold a bit from another input, such as walking on after shooting ends;
        // moving goes before shooting.
        case kObjectStateIdle:
            shown = (moving && usable(m_moveAnimation)) ? m_moveAnimation
                  : (shooting && usable(m_shootingAnimation)) ? m_shootingAnimation : nullptr;
            break;
        case kObjectStateActive:
            shown = usable(m_moveAnimation) ? m_moveAnimation : nullptr;
            break;
        case kObjectStateShooting:
            // A move animation already on screen stays, so a character that starts to shoot while
            // running keeps running.
            shown = (usable(m_moveAnimation) && m_moveAnimation->isVisible()) ? m_moveAnimation
                  : usable(m_shootingAnimation) ? m_shootingAnimation : nullptr;
            break;
        case kObjectStateJumping:
            shown = usable(m_jumpAnimation) ? m_jumpAnimation : nullptr;
            break;
        case kObjectStateDefeated:
            shown = usable(m_defeatedAnimation) ? m_defeatedAnimation : nullptr;
            break;
        default:
            break;
        }
        // Covers states whose own animation is missing or has no frames, for example a jump
        // without one. A removed character gets no fallback.
        if (!shown && state() != kObjectStateRemoved && usable(m_defaultAnimation)) {
            shown = m_defaultAnimation;
        }
    }
    for (QXPAnimationObject* a : all) {
        if (a) {
            a->setVisible(a == shown);
        }
    }
}
