/*
 * Owns a b2World and puts checks and a queue between it and its callers. While the world steps or
 * a body is being destroyed, destruction and changes of transform, type or enabled state are
 * queued, whereas creation is refused with null. `step` refreshes the mouse springs, steps Box2D,
 * then runs the queue; `destroyBody` runs it too. The queue and the spring table hold raw
 * pointers, so a destroyed object must leave both, through the destroy methods or through the
 * goodbyes Box2D sends when a body takes its joints and fixtures with it.
 */
#include "physics/QXPhysicsWorld.h"

#include <algorithm>
#include "base/CCAssert.h"
#include "base/DebugLog.h"
#include "physics/QXPhysicsChecks.h"
#include "physics/QXShapes.h"

// Box2D holds one destruction listener, so this one hands its calls to the owner, which tells the
// registered ones. Box2D calls it for joints and fixtures that go with their body, not for a
// direct DestroyJoint or DestroyFixture.
class QXPhysicsWorld::Goodbyes : public b2DestructionListener {
public:
    explicit Goodbyes(QXPhysicsWorld* owner)
        : m_owner(owner)
    {}
    void SayGoodbye(b2Joint* joint) override { m_owner->forgetJoint(joint); }
    void SayGoodbye(b2Fixture* fixture) override { m_owner->forgetFixture(fixture); }

private:
    QXPhysicsWorld* m_owner;
};

namespace {

// Stiffness is mass * w^2 and damping 2 * mass * ratio * w, with w = 2 * pi * frequency. With a
// static body A and a body B of 2 kg, 5 Hz and ratio 0.7 give w = 31.4, stiffness about 1974 and
// damping about 88.
void applySpring(b2MouseJoint* joint, float frequencyHz, float dampingRatio)
{
    float stiffness = 0.0f;
    float damping = 0.0f;
    b2LinearStiffness(stiffness, damping, frequencyHz, dampingRatio, joint->GetBodyA(),
                      joint->GetBodyB());
    joint->SetStiffness(stiffness);
    joint->SetDamping(damping);
}

} // namespace

QXPhysicsWorld::QXPhysicsWorld(const b2Vec2& gravity)
    : m_world(std::make_unique<b2World>(qxIsFinite(gravity) ? gravity : b2Vec2(0.0f, 0.0f))),
      m_goodbyes(std::make_unique<Goodbyes>(this))
{
    m_world->SetDestructionListener(m_goodbyes.get());
}

// Listeners are detached and raw pointers dropped before the world is freed; the explicit reset
// frees it while the other members still exist.
QXPhysicsWorld::~QXPhysicsWorld()
{
    m_world->SetDestructionListener(nullptr);
    m_world->SetContactListener(nullptr);
    m_world->SetDebugDraw(nullptr);
    m_listeners.clear();
    m_queue.clear();
    m_springs.clear();
    m_world.reset();
}

// Box2D's own lock covers `Step` but not `DestroyBody`, which walks the body's joints and
// fixtures; the counter marks that time as busy too.
bool QXPhysicsWorld::isBusy() const
{
    return m_world->IsLocked() || m_destroying > 0;
}

// True means the work was queued and the caller must return without doing it; false means do it
// now. `a`, `b` and `c` name the objects the work uses, so its entry can be dropped when one is
// destroyed.
bool QXPhysicsWorld::deferred(std::function<void()> work, const void* a, const void* b,
                              const void* c)
{
    if (!isBusy()) {
        return false;
    }
    m_queue.push(std::move(work), a, b, c);
    return true;
}

// The running() test keeps a queued `destroyBody`, which ends by calling this, from starting the
// queue inside itself.
void QXPhysicsWorld::runQueue()
{
    // Work run from the queue can queue more (a destruction listener's changes); a few rounds
    // settle it, and anything left waits for the next step rather than looping here.
    for (int round = 0; round < 4 && m_queue.size() > 0 && !isBusy() && !m_queue.running();
         ++round) {
        m_queue.run();
    }
}

b2Body* QXPhysicsWorld::createBody(const b2BodyDef& def)
{
    // The caller needs the pointer at once, so creation cannot be queued like the other changes.
    if (isBusy()) {
        debugLog("[Box2D] body creation refused: the world is stepping");
        return nullptr;
    }
    if (!qxIsValidBodyDef(def)) {
        debugLog("[Box2D] body creation refused: definition not finite or out of range (%g, %g)",
                 static_cast<double>(def.position.x), static_cast<double>(def.position.y));
        return nullptr;
    }
    return m_world->CreateBody(&def);
}

void QXPhysicsWorld::destroyBody(b2Body* body)
{
    if (!body) {
        return;
    }
    CC_ASSERT_OR_RETURN(body->GetWorld() == m_world.get(),
                        "[Box2D] body destruction refused: the body is not in this world");
    if (deferred([this, body]() { destroyBody(body); }, body)) {
        return;
    }
    // Work still queued for the body, a second destroy request included, would use it after it is
    // freed.
    m_queue.dropEntriesOf(body);
    // Box2D tells the goodbyes of each joint and fixture while it destroys them; changes asked
    // for meanwhile are queued.
    ++m_destroying;
    m_world->DestroyBody(body);
    --m_destroying;
    runQueue();
}

b2Fixture* QXPhysicsWorld::createFixture(b2Body* body, const b2FixtureDef& def)
{
    if (!body) {
        return nullptr;
    }
    CC_ASSERT_OR_RETURN(body->GetWorld() == m_world.get(),
                        "[Box2D] fixture creation refused: the body is not in this world", nullptr);
    if (isBusy()) {
        debugLog("[Box2D] fixture creation refused: the world is stepping");
        return nullptr;
    }
    if (!qxIsValidShape(def.shape)) {
        debugLog("[Box2D] fixture creation refused: invalid shape");
        return nullptr;
    }
    if (!qxIsFinite(def.friction) || !qxIsFinite(def.restitution) ||
        !qxIsFinite(def.restitutionThreshold)) {
        debugLog("[Box2D] fixture creation refused: friction or restitution not finite");
        return nullptr;
    }
    // Box2D asserts on such a density. NaN < 0 is false, so NaN needs the second test. The copy
    // leaves the caller's definition alone: -2 there becomes 0 here, and the fixture adds no mass.
    if (def.density < 0.0f || !qxIsFinite(def.density)) {
        b2FixtureDef fixed = def;
        fixed.density = 0.0f;
        return body->CreateFixture(&fixed);
    }
    return body->CreateFixture(&def);
}

void QXPhysicsWorld::destroyFixture(b2Body* body, b2Fixture* fixture)
{
    if (!body || !fixture) {
        return;
    }
    CC_ASSERT_OR_RETURN(body->GetWorld() == m_world.get(),
                        "[Box2D] fixture destruction refused: the body is not in this world");
    if (deferred([this, body, fixture]() { destroyFixture(body, fixture); }, body, fixture)) {
        return;
    }
    // Checked when the destruction runs, not when it was asked for, since Box2D asserts on a
    // fixture that is not on the body.
    if (!qxHasFixture(body, fixture)) {
        return;
    }
    m_queue.dropEntriesOf(fixture);
    body->DestroyFixture(fixture);
}

b2Joint* QXPhysicsWorld::createJoint(const b2JointDef& def)
{
    if (isBusy()) {
        debugLog("[Box2D] joint creation refused: the world is stepping");
        return nullptr;
    }
    if (!def.bodyA || !def.bodyB || def.bodyA == def.bodyB) {
        debugLog("[Box2D] joint creation refused: it needs two different bodies");
        return nullptr;
    }
    CC_ASSERT_OR_RETURN(def.bodyA->GetWorld() == m_world.get() &&
                            def.bodyB->GetWorld() == m_world.get(),
                        "[Box2D] joint creation refused: a body is not in this world", nullptr);
    return m_world->CreateJoint(&def);
}

void QXPhysicsWorld::destroyJoint(b2Joint* joint)
{
    if (!joint) {
        return;
    }
    CC_ASSERT_OR_RETURN(joint->GetBodyA()->GetWorld() == m_world.get(),
                        "[Box2D] joint destruction refused: the joint is not in this world");
    if (deferred([this, joint]() { destroyJoint(joint); }, joint)) {
        return;
    }
    // No goodbye comes for a joint destroyed directly, so its spring goes here; otherwise the next
    // `step` would read a freed joint.
    m_springs.erase(joint);
    m_queue.dropEntriesOf(joint);
    m_world->DestroyJoint(joint);
}

void QXPhysicsWorld::setTransform(b2Body* body, const b2Vec2& position, float angle)
{
    if (!body) {
        return;
    }
    CC_ASSERT_OR_RETURN(body->GetWorld() == m_world.get(),
                        "[Box2D] transform refused: the body is not in this world");
    // Checked before queueing, so a refusal is logged at the call and the queued work can call
    // Box2D directly.
    if (!qxIsUsableCoordinate(position) || !qxIsFinite(angle)) {
        debugLog("[Box2D] transform refused: not finite or out of range (%g, %g, %g)",
                 static_cast<double>(position.x), static_cast<double>(position.y),
                 static_cast<double>(angle));
        return;
    }
    if (deferred([body, position, angle]() { body->SetTransform(position, angle); }, body)) {
        return;
    }
    body->SetTransform(position, angle);
}

// A type change alters the body's mass, and mouse springs on it follow at the next `step`.
void QXPhysicsWorld::setType(b2Body* body, b2BodyType type)
{
    if (!body) {
        return;
    }
    CC_ASSERT_OR_RETURN(body->GetWorld() == m_world.get(),
                        "[Box2D] type change refused: the body is not in this world");
    if (deferred([body, type]() { body->SetType(type); }, body)) {
        return;
    }
    body->SetType(type);
}

void QXPhysicsWorld::setEnabled(b2Body* body, bool enabled)
{
    if (!body) {
        return;
    }
    CC_ASSERT_OR_RETURN(body->GetWorld() == m_world.get(),
                        "[Box2D] enabling refused: the body is not in this world");
    if (deferred([body, enabled]() { body->SetEnabled(enabled); }, body)) {
        return;
    }
    body->SetEnabled(enabled);
}

void QXPhysicsWorld::setMouseSpring(b2MouseJoint* joint, float frequencyHz, float dampingRatio)
{
    if (!joint || !qxIsFinite(frequencyHz) || !qxIsFinite(dampingRatio)) {
        debugLog("[Box2D] mouse spring refused: no joint or not finite");
        return;
    }
    CC_ASSERT_OR_RETURN(joint->GetBodyA()->GetWorld() == m_world.get(),
                        "[Box2D] mouse spring refused: the joint is not in this world");
    // A second call for the same joint replaces the remembered pair.
    m_springs[joint] = Spring{frequencyHz, dampingRatio};
    applySpring(joint, frequencyHz, dampingRatio);
}

void QXPhysicsWorld::rayCast(b2RayCastCallback* callback, const b2Vec2& from,
                             const b2Vec2& to) const
{
    if (!callback || !qxIsFinite(from) || !qxIsFinite(to)) {
        return;
    }
    const b2Vec2 d = to - from;
    // Box2D normalises the ray; a length whose square is 0 or not finite cannot be.
    const float lengthSquared = d.LengthSquared();
    // b2_epsilon squared is about 1.4e-14: a ray of 1e-8 m (square 1e-16) is skipped, one of 1e-6
    // m (square 1e-12) is cast. The negated comparison also catches NaN, and a component of 1e20
    // overflows the square to infinity.
    if (!(lengthSquared > b2_epsilon * b2_epsilon) || !qxIsFinite(lengthSquared)) {
        return;
    }
    m_world->RayCast(callback, from, to);
}

void QXPhysicsWorld::setGravity(const b2Vec2& gravity)
{
    if (!qxIsFinite(gravity)) {
        debugLog("[Box2D] gravity refused: not finite");
        return;
    }
    m_world->SetGravity(gravity);
}

// The listener is not owned here and must stay alive while it is set; null detaches it.
void QXPhysicsWorld::setContactListener(b2ContactListener* listener)
{
    m_world->SetContactListener(listener);
}

void QXPhysicsWorld::setDebugDraw(b2Draw* draw)
{
    m_world->SetDebugDraw(draw);
}

void QXPhysicsWorld::drawDebugData()
{
    if (!m_world->IsLocked()) {
        m_world->DebugDraw();
    }
}

void QXPhysicsWorld::addDestructionListener(b2DestructionListener* listener)
{
    if (listener &&
        std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end()) {
        m_listeners.push_back(listener);
    }
}

void QXPhysicsWorld::removeDestructionListener(b2DestructionListener* listener)
{
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end()) {
        return;
    }
    // Erasing during a walk would shift later entries and make the index loop skip one.
    if (m_telling) {
        *it = nullptr; // compacted after the walk
    } else {
        m_listeners.erase(it);
    }
}

void QXPhysicsWorld::forgetJoint(b2Joint* joint)
{
    m_springs.erase(joint);
    m_queue.dropEntriesOf(joint);
    const bool outer = !m_telling;
    m_telling = true;
    // The count is taken first, so a listener added meanwhile is not told of this joint. Indexing
    // still works if that push_back reallocates.
    for (size_t i = 0, n = m_listeners.size(); i < n; ++i) {
        if (m_listeners[i]) {
            m_listeners[i]->SayGoodbye(joint);
        }
    }
    // Only the outermost walk compacts, since a nested one would move slots under the loop around
    // it.
    if (outer) {
        m_telling = false;
        m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), nullptr),
                          m_listeners.end());
    }
}

void QXPhysicsWorld::forgetFixture(b2Fixture* fixture)
{
    m_queue.dropEntriesOf(fixture);
    const bool outer = !m_telling;
    m_telling = true;
    for (size_t i = 0, n = m_listeners.size(); i < n; ++i) {
        if (m_listeners[i]) {
            m_listeners[i]->SayGoodbye(fixture);
        }
    }
    if (outer) {
        m_telling = false;
        m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), nullptr),
                          m_listeners.end());
    }
}

void QXPhysicsWorld::step(float dt, int velocityIterations, int positionIterations)
{
    if (isBusy()) {
        return;
    }
    for (auto& entry : m_springs) {
        // Only `setMouseSpring` adds entries, and it takes a b2MouseJoint, so the downcast holds.
        auto* joint = const_cast<b2MouseJoint*>(static_cast<const b2MouseJoint*>(entry.first));
        applySpring(joint, entry.second.frequencyHz, entry.second.dampingRatio);
    }
    // A zero, negative or non-finite `dt` skips the simulation, but the queue still runs.
    if (qxIsFinite(dt) && dt > 0.0f) {
        m_world->Step(dt, velocityIterations, positionIterations);
    }
    runQueue();
}
