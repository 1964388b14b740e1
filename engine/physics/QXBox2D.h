#pragma once
// The one place where game code meets Box2D 2.4.1. The library is built with its assertions
// on, so a bad polygon, a zero-length ray, a change to a locked world and the like end the
// process. Every such call goes through a wrapper here that checks first: a refused call
// returns null or false and logs one line; a change asked for during a step is queued and
// run right after it.
#include <cstdint>
#include <functional>
#include <vector>
#include <box2d/box2d.h>

// Box2D 2.3 spelled its float type so.
typedef float float32;

// Work that could not touch the world during a step. The owner runs it right after `Step`
// (`qxStep` does). Entries name the bodies they touch, so destroying a body drops the
// entries that would use it afterwards.
class QXPostStepQueue {
public:
    void push(std::function<void()> work, b2Body* bodyA = nullptr, b2Body* bodyB = nullptr);
    // Runs the entries queued so far, in order; entries queued while running wait for the
    // next call.
    void run();
    // Forgets the entries that use `body` (it is being destroyed).
    void dropEntriesOf(b2Body* body);
    size_t size() const { return m_entries.size(); }
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        std::function<void()> work;
        b2Body* bodies[2];
    };
    std::vector<Entry> m_entries;
    std::vector<b2Body*> m_destroyedWhileRunning;
    bool m_running = false;
};

// --- User data: Box2D 2.4 keeps an integer where 2.3 kept a pointer. ------------------------
void qxSetUserData(b2BodyDef& def, void* object);
void qxSetUserData(b2FixtureDef& def, void* object);
void qxSetUserData(b2JointDef& def, void* object);
void qxSetUserData(b2Body* body, void* object);
void qxSetUserData(b2Fixture* fixture, void* object);
// The object stored with the fixture (or body, joint); null for none or a null argument.
void* qxObjectOf(const b2Fixture* fixture);
void* qxObjectOf(const b2Body* body);
void* qxObjectOf(const b2Joint* joint);

// --- Shapes. On false the shape is left unusable and must not be used. ----------------------
// Area below which a polygon, box or circle is refused (square metres).
constexpr float kQXMinShapeArea = 1e-6f;
// The one way to build a polygon from data: takes the first min(n, 8) points times `scale`,
// drops near duplicates as Box2D welds them, builds the hull as Box2D does, and calls `Set`
// only for at least 3 hull points enclosing at least kQXMinShapeArea.
bool qxMakePolygon(const b2Vec2* points, int count, float scale, b2PolygonShape& out);
bool qxSetAsBox(b2PolygonShape& out, float halfWidth, float halfHeight);
bool qxSetAsBox(b2PolygonShape& out, float halfWidth, float halfHeight, const b2Vec2& center,
                float angle);
// Radius finite and > 0, centre finite.
bool qxMakeCircle(b2CircleShape& out, float radius, const b2Vec2& center = b2Vec2(0.0f, 0.0f));
// The shape can be handed to Box2D (polygons re-checked as above).
bool qxIsValidShape(const b2Shape* shape);

// --- World changes. ---------------------------------------------------------------------------
// Null, logged, for a locked world or a definition that is not finite.
b2Body* qxCreateBody(b2World* world, const b2BodyDef& def);
// Destroys now, or after the step when the world is locked. Also drops the body's queued work.
void qxDestroyBody(b2World* world, b2Body* body, QXPostStepQueue* queue);
// Null, logged, for a locked world or an invalid shape; a negative density counts as 0. The
// caller still owns and deletes the definition's shape.
b2Fixture* qxCreateFixture(b2Body* body, const b2FixtureDef& def);
// Does nothing when the fixture is no longer on the body.
void qxDestroyFixture(b2Body* body, b2Fixture* fixture, QXPostStepQueue* queue);
// Null, logged, for a locked world, a missing body or a joint between a body and itself.
b2Joint* qxCreateJoint(b2World* world, const b2JointDef& def);
void qxDestroyJoint(b2World* world, b2Joint* joint, QXPostStepQueue* queue);
// Refused, logged, when not finite; queued when the world is locked.
void qxSetTransform(b2Body* body, const b2Vec2& position, float angle, QXPostStepQueue* queue);
void qxSetType(b2Body* body, b2BodyType type, QXPostStepQueue* queue);
void qxSetEnabled(b2Body* body, bool enabled, QXPostStepQueue* queue);
// Refused, logged, when not finite.
void qxSetLinearVelocity(b2Body* body, const b2Vec2& velocity);
void qxSetAngularVelocity(b2Body* body, float omega);

// The fixture's box; an empty box at the body's position when the body is disabled (it has
// no proxies then) or the child index is out of range.
b2AABB qxFixtureAABB(const b2Fixture* fixture, int childIndex = 0);

// Skips rays of zero, tiny or non-finite length.
void qxRayCast(b2World* world, b2RayCastCallback* callback, const b2Vec2& from, const b2Vec2& to);

// --- Mouse joint spring: 2.3's frequency and damping ratio. ------------------------------------
// Sets the spring from the bodies' current masses and remembers the pair, so `qxStep`
// recomputes it before each step (masses change with fixture swaps and `SetType`).
void qxSetMouseSpring(b2MouseJoint* joint, float frequencyHz, float dampingRatio);

// Recomputes the remembered mouse springs, steps, then runs `queue` (if any).
void qxStep(b2World* world, float dt, int velocityIterations, int positionIterations,
            QXPostStepQueue* queue);

// Debug draw base: Box2D 2.4 added `DrawPoint`, drawn here as a small solid square.
class QXDebugDraw : public b2Draw {
public:
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;
};
