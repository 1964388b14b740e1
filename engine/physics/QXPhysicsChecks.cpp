/*
 * Tests floats, vectors and body definitions before they reach Box2D, and wraps calls on a single
 * body or fixture so that null pointers and bad numbers stop here. The definition check builds on
 * the coordinate check, which builds on the finite check. The functions keep no state of their own
 * and do not test whether the world is locked. Object pointers travel through Box2D's integer user
 * data: the setters store the address and the getters cast it back.
 */
#include "physics/QXPhysicsChecks.h"

#include <cmath>
#include <cstdint>
#include "base/DebugLog.h"

bool qxIsFinite(float v)
{
    return std::isfinite(v);
}

bool qxIsFinite(const b2Vec2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool qxIsUsableCoordinate(const b2Vec2& v)
{
    return qxIsFinite(v) && std::fabs(v.x) <= kQXMaxCoordinate &&
           std::fabs(v.y) <= kQXMaxCoordinate;
}

// Box2D asserts on the position, angle, velocities and dampings when it builds the body. The
// dampings need the finite test as well, because infinity passes `>= 0.0f`.
bool qxIsValidBodyDef(const b2BodyDef& def)
{
    return qxIsUsableCoordinate(def.position) && qxIsFinite(def.angle) &&
           qxIsFinite(def.linearVelocity) && qxIsFinite(def.angularVelocity) &&
           qxIsFinite(def.linearDamping) && def.linearDamping >= 0.0f &&
           qxIsFinite(def.angularDamping) && def.angularDamping >= 0.0f &&
           qxIsFinite(def.gravityScale);
}

// --- User data ----------------------------------------------------------------------------------

void qxSetUserData(b2BodyDef& def, void* object)
{
    def.userData.pointer = reinterpret_cast<uintptr_t>(object);
}

void qxSetUserData(b2FixtureDef& def, void* object)
{
    def.userData.pointer = reinterpret_cast<uintptr_t>(object);
}

void qxSetUserData(b2JointDef& def, void* object)
{
    def.userData.pointer = reinterpret_cast<uintptr_t>(object);
}

void qxSetUserData(b2Body* body, void* object)
{
    if (body) {
        body->GetUserData().pointer = reinterpret_cast<uintptr_t>(object);
    }
}

void qxSetUserData(b2Fixture* fixture, void* object)
{
    if (fixture) {
        fixture->GetUserData().pointer = reinterpret_cast<uintptr_t>(object);
    }
}

void* qxObjectOf(const b2Fixture* fixture)
{
    // GetUserData is not a const member in Box2D 2.4.1, hence the cast; the value is only read.
    return fixture ? reinterpret_cast<void*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer)
                   : nullptr;
}

void* qxObjectOf(const b2Body* body)
{
    return body ? reinterpret_cast<void*>(const_cast<b2Body*>(body)->GetUserData().pointer)
                : nullptr;
}

void* qxObjectOf(const b2Joint* joint)
{
    return joint ? reinterpret_cast<void*>(const_cast<b2Joint*>(joint)->GetUserData().pointer)
                 : nullptr;
}

// --- Motion -------------------------------------------------------------------------------------

void qxSetLinearVelocity(b2Body* body, const b2Vec2& velocity)
{
    if (!body) {
        return;
    }
    if (!qxIsFinite(velocity)) {
        debugLog("[Box2D] velocity refused: not finite");
        return;
    }
    body->SetLinearVelocity(velocity);
}

void qxSetAngularVelocity(b2Body* body, float omega)
{
    if (!body) {
        return;
    }
    if (!qxIsFinite(omega)) {
        debugLog("[Box2D] angular velocity refused: not finite");
        return;
    }
    body->SetAngularVelocity(omega);
}

b2AABB qxFixtureAABB(const b2Fixture* fixture, int childIndex)
{
    b2AABB box;
    box.lowerBound.SetZero();
    box.upperBound.SetZero();
    if (!fixture) {
        return box;
    }
    const b2Body* body = fixture->GetBody();
    // GetAABB asserts on an index without a proxy, so these cases must return first.
    if (!body->IsEnabled() || childIndex < 0 ||
        childIndex >= fixture->GetShape()->GetChildCount()) {
        box.lowerBound = body->GetPosition();
        box.upperBound = body->GetPosition();
        return box;
    }
    return fixture->GetAABB(childIndex);
}

// Compares addresses and does not read through `fixture`, so that pointer may be to one already
// destroyed; the body must be alive.
bool qxHasFixture(const b2Body* body, const b2Fixture* fixture)
{
    if (!body || !fixture) {
        return false;
    }
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (f == fixture) {
            return true;
        }
    }
    return false;
}
