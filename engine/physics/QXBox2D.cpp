/*
 * Guards calls into Box2D, turning input that would trip its asserts or upset its solver into a
 * null, a false or an early return. Changes that Box2D forbids while the world is locked go to a
 * `QXPostStepQueue` where one is given, and `qxStep` runs that queue after stepping. Queued work
 * is tagged with bodies, and mouse springs live in a map keyed by joint. Bodies and joints
 * therefore have to be destroyed through `qxDestroyBody` and `qxDestroyJoint`, which drop those
 * records before the pointers die.
 */
#include "physics/QXBox2D.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include "base/DebugLog.h"

namespace {

// Beyond this, products of coordinates leave the float range inside Box2D's hull and mass code.
constexpr float kMaxCoordinate = 1e15f;
// Box2D welds polygon points closer than half the linear slop.
constexpr float kWeldDistanceSquared = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);

bool finite(float v)
{
    return std::isfinite(v);
}

bool finite(const b2Vec2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool usableCoordinate(const b2Vec2& v)
{
    return finite(v) && std::fabs(v.x) <= kMaxCoordinate && std::fabs(v.y) <= kMaxCoordinate;
}

struct Spring {
    float frequencyHz;
    float dampingRatio;
};
// Shared by all worlds. An entry has to go before its joint is freed, or a later joint at the same
// address would pick up the old spring.
std::unordered_map<const b2Joint*, Spring>& springs()
{
    static std::unordered_map<const b2Joint*, Spring> map;
    return map;
}

// `b2LinearStiffness` scales by the mass of the two bodies, so the same 5 Hz on twice the mass
// needs twice the stiffness. The result goes stale when a mass changes, which is why `qxStep`
// applies it again.
void applySpring(b2MouseJoint* joint, const Spring& spring)
{
    float stiffness = 0.0f;
    float damping = 0.0f;
    b2LinearStiffness(stiffness, damping, spring.frequencyHz, spring.dampingRatio,
                      joint->GetBodyA(), joint->GetBodyB());
    joint->SetStiffness(stiffness);
    joint->SetDamping(damping);
}

// Box2D's polygon hull (gift wrapping from the rightmost point), on already welded points.
// Returns the hull size, 0 when it would overrun the vertex limit.
int buildHull(const b2Vec2* ps, int n, b2Vec2* hullOut)
{
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        const float x = ps[i].x;
        // The rightmost point, lowest on a tie, is sure to be a hull corner, so the walk can start
        // and end there.
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = x;
        }
    }
    int hull[b2_maxPolygonVertices];
    int m = 0;
    int ih = i0;
    for (;;) {
        // One vertex is written per pass. Rounding could keep the walk from closing, and this
        // stops it before it overruns `hull`.
        if (m >= b2_maxPolygonVertices) {
            return 0;
        }
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r = ps[ie] - ps[hull[m]];
            const b2Vec2 v = ps[j] - ps[hull[m]];
            const float c = b2Cross(r, v);
            // A negative cross product puts `j` to the right of the edge to `ie`, so `j` is
            // further out. From (1, 0) with candidate (0, 0), the point (0, 1) gives -1 and
            // replaces it, which makes the walk counter-clockwise.
            if (c < 0.0f) {
                ie = j;
            }
            // Of points on one line the farthest wins, so points in the middle of an edge are left
            // out.
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) {
                ie = j;
            }
        }
        ++m;
        ih = ie;
        if (ie == i0) {
            break;
        }
    }
    for (int i = 0; i < m; ++i) {
        hullOut[i] = ps[hull[i]];
    }
    return m;
}

// The area as Box2D's centroid computation sums it (triangles from the first vertex).
float hullArea(const b2Vec2* vs, int count)
{
    // Triangles that touch the first vertex twice add 0. A counter-clockwise unit square sums to
    // 0.5 + 0.5 = 1; clockwise order gives a negative area.
    const b2Vec2 s = vs[0];
    float area = 0.0f;
    for (int i = 0; i < count; ++i) {
        const b2Vec2 e1 = vs[i] - s;
        const b2Vec2 e2 = (i + 1 < count ? vs[i + 1] : vs[0]) - s;
        area += 0.5f * b2Cross(e1, e2);
    }
    return area;
}

bool validHull(const b2Vec2* vs, int count)
{
    if (count < 3) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const b2Vec2 edge = vs[(i + 1) % count] - vs[i];
        if (edge.LengthSquared() <= b2_epsilon * b2_epsilon) {
            return false;
        }
    }
    // NaN makes this comparison false, so an area lost to overflow is refused as well.
    return hullArea(vs, count) >= kQXMinShapeArea;
}

bool validBodyDef(const b2BodyDef& def)
{
    return finite(def.position) && finite(def.angle) && finite(def.linearVelocity) &&
           finite(def.angularVelocity) && finite(def.linearDamping) && def.linearDamping >= 0.0f &&
           finite(def.angularDamping) && def.angularDamping >= 0.0f && finite(def.gravityScale);
}

// Compares addresses without reading through `fixture`, so it can be asked about one that is
// already destroyed.
bool hasFixture(const b2Body* body, const b2Fixture* fixture)
{
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (f == fixture) {
            return true;
        }
    }
    return false;
}

// Destroying a body also destroys its joints, so this has to run while the joint list is still
// there.
void forgetSpringsOf(b2Body* body)
{
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
        springs().erase(edge->joint);
    }
}

} // namespace

// --- QXPostStepQueue ----------------------------------------------------------------------------

void QXPostStepQueue::push(std::function<void()> work, b2Body* bodyA, b2Body* bodyB)
{
    m_entries.push_back(Entry{std::move(work), {bodyA, bodyB}});
}

void QXPostStepQueue::run()
{
    if (m_running) {
        return;
    }
    // Swapping the entries out lets work push or drop entries without disturbing this loop or the
    // function being executed. Anything pushed meanwhile waits for the next `run`.
    std::vector<Entry> entries;
    entries.swap(m_entries);
    m_running = true;
    m_destroyedWhileRunning.clear();
    for (Entry& entry : entries) {
        bool stale = false;
        // The batch is no longer in `m_entries`, so `dropEntriesOf` cannot erase from it and
        // records the body here instead. If two entries destroy the same body, the first one marks
        // it and the second is skipped.
        for (b2Body* gone : m_destroyedWhileRunning) {
            if (gone && (entry.bodies[0] == gone || entry.bodies[1] == gone)) {
                stale = true;
            }
        }
        if (!stale) {
            entry.work();
        }
    }
    m_destroyedWhileRunning.clear();
    m_running = false;
}

void QXPostStepQueue::dropEntriesOf(b2Body* body)
{
    // A null would match each entry with an empty body slot and drop unrelated work.
    if (!body) {
        return;
    }
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [body](const Entry& e) {
                                       return e.bodies[0] == body || e.bodies[1] == body;
                                   }),
                    m_entries.end());
    if (m_running) {
        m_destroyedWhileRunning.push_back(body);
    }
}

// --- User data ----------------------------------------------------------------------------------

void qxSetUserData(b2BodyDef& def, void* object)
{
    // The integer carries no type, so whoever reads it back through `qxObjectOf` must cast to the
    // pointer type stored here.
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
    return fixture ? reinterpret_cast<void*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer)
                   : nullptr;
}

void* qxObjectOf(const b2Body* body)
{
    return body ? reinterpret_cast<void*>(const_cast<b2Body*>(body)->GetUserData().pointer) : nullptr;
}

void* qxObjectOf(const b2Joint* joint)
{
    return joint ? reinterpret_cast<void*>(const_cast<b2Joint*>(joint)->GetUserData().pointer)
                 : nullptr;
}

// --- Shapes -------------------------------------------------------------------------------------

bool qxMakePolygon(const b2Vec2* points, int count, float scale, b2PolygonShape& out)
{
    // Cleared first, so a failed build leaves a shape that `qxIsValidShape` rejects.
    out.m_count = 0;
    if (!points || count < 3 || !finite(scale) || scale == 0.0f) {
        return false;
    }
    // Points beyond Box2D's vertex limit are ignored, not reported.
    const int n = std::min(count, static_cast<int>(b2_maxPolygonVertices));
    b2Vec2 welded[b2_maxPolygonVertices];
    int unique = 0;
    for (int i = 0; i < n; ++i) {
        // Scaling comes before welding, as the weld distance is in world units. With the default
        // slop of 0.005, points 0.04 apart at scale 0.05 end up 0.002 apart, under the limit of
        // 0.0025, and the first one is kept.
        const b2Vec2 v(points[i].x * scale, points[i].y * scale);
        if (!usableCoordinate(v)) {
            return false;
        }
        bool duplicate = false;
        for (int j = 0; j < unique; ++j) {
            if (b2DistanceSquared(v, welded[j]) < kWeldDistanceSquared) {
                duplicate = true;
                break;
            }
        }
        if (!duplicate) {
            welded[unique++] = v;
        }
    }
    if (unique < 3) {
        return false;
    }
    b2Vec2 hull[b2_maxPolygonVertices];
    const int hullCount = buildHull(welded, unique, hull);
    if (!validHull(hull, hullCount)) {
        return false;
    }
    out.Set(hull, hullCount);
    return true;
}

bool qxSetAsBox(b2PolygonShape& out, float halfWidth, float halfHeight, const b2Vec2& center,
                float angle)
{
    out.m_count = 0;
    if (!finite(halfWidth) || !finite(halfHeight) || halfWidth <= 0.0f || halfHeight <= 0.0f ||
        halfWidth > kMaxCoordinate || halfHeight > kMaxCoordinate || !usableCoordinate(center) ||
        !finite(angle) || 4.0f * halfWidth * halfHeight < kQXMinShapeArea) {
        return false;
    }
    out.SetAsBox(halfWidth, halfHeight, center, angle);
    return true;
}

bool qxSetAsBox(b2PolygonShape& out, float halfWidth, float halfHeight)
{
    return qxSetAsBox(out, halfWidth, halfHeight, b2Vec2(0.0f, 0.0f), 0.0f);
}

bool qxMakeCircle(b2CircleShape& out, float radius, const b2Vec2& center)
{
    if (!finite(radius) || radius <= 0.0f || radius > kMaxCoordinate || !usableCoordinate(center)) {
        out.m_radius = 0.0f;
        return false;
    }
    out.m_radius = radius;
    out.m_p = center;
    return true;
}

bool qxIsValidShape(const b2Shape* shape)
{
    if (!shape) {
        return false;
    }
    switch (shape->GetType()) {
    case b2Shape::e_circle: {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        return finite(circle->m_radius) && circle->m_radius > 0.0f && usableCoordinate(circle->m_p);
    }
    case b2Shape::e_polygon: {
        const auto* polygon = static_cast<const b2PolygonShape*>(shape);
        // Checked before the loop, since the count bounds the reads from the fixed-size
        // `m_vertices`.
        if (polygon->m_count < 3 || polygon->m_count > b2_maxPolygonVertices) {
            return false;
        }
        for (int i = 0; i < polygon->m_count; ++i) {
            if (!usableCoordinate(polygon->m_vertices[i])) {
                return false;
            }
        }
        return validHull(polygon->m_vertices, polygon->m_count);
    }
    case b2Shape::e_edge: {
        const auto* edge = static_cast<const b2EdgeShape*>(shape);
        return usableCoordinate(edge->m_vertex1) && usableCoordinate(edge->m_vertex2);
    }
    case b2Shape::e_chain:
        return static_cast<const b2ChainShape*>(shape)->m_count >= 2;
    default:
        return false;
    }
}

// --- World changes ------------------------------------------------------------------------------

b2Body* qxCreateBody(b2World* world, const b2BodyDef& def)
{
    if (!world) {
        return nullptr;
    }
    // Creation is not queued: the caller gets null and has to try again after the step.
    if (world->IsLocked()) {
        debugLog("[Box2D] body creation refused: the world is stepping");
        return nullptr;
    }
    if (!validBodyDef(def)) {
        debugLog("[Box2D] body creation refused: definition not finite (%f, %f)",
                 static_cast<double>(def.position.x), static_cast<double>(def.position.y));
        return nullptr;
    }
    return world->CreateBody(&def);
}

void qxDestroyBody(b2World* world, b2Body* body, QXPostStepQueue* queue)
{
    if (!world || !body) {
        return;
    }
    if (world->IsLocked()) {
        if (queue) {
            // The work calls back with the same queue, so it drops other entries of the body when
            // it runs. World and queue are held as raw pointers and must outlive the entry.
            queue->push([world, body, queue]() { qxDestroyBody(world, body, queue); }, body);
        } else {
            debugLog("[Box2D] body destruction refused: the world is stepping");
        }
        return;
    }
    // Waiting work holds raw pointers to the body and would use them after it is freed.
    if (queue) {
        queue->dropEntriesOf(body);
    }
    forgetSpringsOf(body);
    world->DestroyBody(body);
}

b2Fixture* qxCreateFixture(b2Body* body, const b2FixtureDef& def)
{
    if (!body) {
        return nullptr;
    }
    if (body->GetWorld()->IsLocked()) {
        debugLog("[Box2D] fixture creation refused: the world is stepping");
        return nullptr;
    }
    if (!qxIsValidShape(def.shape)) {
        debugLog("[Box2D] fixture creation refused: invalid shape");
        return nullptr;
    }
    // A bad density does not refuse the fixture. It becomes 0, which adds no mass, in a copy
    // because `def` is const.
    if (def.density < 0.0f || !finite(def.density)) {
        b2FixtureDef fixed = def;
        fixed.density = 0.0f;
        return body->CreateFixture(&fixed);
    }
    return body->CreateFixture(&def);
}

void qxDestroyFixture(b2Body* body, b2Fixture* fixture, QXPostStepQueue* queue)
{
    if (!body || !fixture) {
        return;
    }
    if (body->GetWorld()->IsLocked()) {
        if (queue) {
            queue->push([body, fixture, queue]() { qxDestroyFixture(body, fixture, queue); }, body);
        } else {
            debugLog("[Box2D] fixture destruction refused: the world is stepping");
        }
        return;
    }
    // The same fixture may be queued twice in one step, for example by two contacts; the second
    // request finds it gone from the list and stops.
    if (!hasFixture(body, fixture)) {
        return;
    }
    body->DestroyFixture(fixture);
}

b2Joint* qxCreateJoint(b2World* world, const b2JointDef& def)
{
    if (!world) {
        return nullptr;
    }
    if (world->IsLocked()) {
        debugLog("[Box2D] joint creation refused: the world is stepping");
        return nullptr;
    }
    if (!def.bodyA || !def.bodyB || def.bodyA == def.bodyB) {
        debugLog("[Box2D] joint creation refused: it needs two different bodies");
        return nullptr;
    }
    return world->CreateJoint(&def);
}

void qxDestroyJoint(b2World* world, b2Joint* joint, QXPostStepQueue* queue)
{
    if (!world || !joint) {
        return;
    }
    if (world->IsLocked()) {
        if (queue) {
            // Destroying either body destroys the joint too, which drops this entry.
            queue->push([world, joint, queue]() { qxDestroyJoint(world, joint, queue); },
                        joint->GetBodyA(), joint->GetBodyB());
        } else {
            debugLog("[Box2D] joint destruction refused: the world is stepping");
        }
        return;
    }
    springs().erase(joint);
    world->DestroyJoint(joint);
}

void qxSetTransform(b2Body* body, const b2Vec2& position, float angle, QXPostStepQueue* queue)
{
    if (!body) {
        return;
    }
    if (!finite(position) || !finite(angle)) {
        debugLog("[Box2D] transform refused: not finite");
        return;
    }
    if (body->GetWorld()->IsLocked()) {
        if (queue) {
            // The values are captured by copy, so they are those of the time of the call, and of
            // several queued moves the last one stands.
            queue->push([body, position, angle]() { body->SetTransform(position, angle); }, body);
        }
        return;
    }
    body->SetTransform(position, angle);
}

void qxSetType(b2Body* body, b2BodyType type, QXPostStepQueue* queue)
{
    if (!body) {
        return;
    }
    // Changing the type destroys contacts and recomputes the mass, so it has to wait for the step
    // to end. Without a queue the request is dropped.
    if (body->GetWorld()->IsLocked()) {
        if (queue) {
            queue->push([body, type]() { body->SetType(type); }, body);
        }
        return;
    }
    body->SetType(type);
}

void qxSetEnabled(b2Body* body, bool enabled, QXPostStepQueue* queue)
{
    if (!body) {
        return;
    }
    if (body->GetWorld()->IsLocked()) {
        if (queue) {
            queue->push([body, enabled]() { body->SetEnabled(enabled); }, body);
        }
        return;
    }
    body->SetEnabled(enabled);
}

void qxSetLinearVelocity(b2Body* body, const b2Vec2& velocity)
{
    if (!body) {
        return;
    }
    if (!finite(velocity)) {
        debugLog("[Box2D] velocity refused: not finite");
        return;
    }
    // Velocity needs no queue: setting it leaves contacts and the broad phase alone, so it works
    // inside a contact callback.
    body->SetLinearVelocity(velocity);
}

void qxSetAngularVelocity(b2Body* body, float omega)
{
    if (!body) {
        return;
    }
    if (!finite(omega)) {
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
    // A disabled body has no proxies to read an AABB from, so the answer is an empty box at the
    // body's position.
    if (!body->IsEnabled() || childIndex < 0 || childIndex >= fixture->GetShape()->GetChildCount()) {
        box.lowerBound = body->GetPosition();
        box.upperBound = body->GetPosition();
        return box;
    }
    return fixture->GetAABB(childIndex);
}

void qxRayCast(b2World* world, b2RayCastCallback* callback, const b2Vec2& from, const b2Vec2& to)
{
    if (!world || !callback || !finite(from) || !finite(to)) {
        return;
    }
    const b2Vec2 d = to - from;
    // Box2D normalises the ray; a length whose square is 0 or not finite cannot be.
    const float lengthSquared = d.LengthSquared();
    // Finite ends can still overflow when squared: 1e20 apart gives 1e40, above the float maximum
    // of about 3.4e38. The negated test also catches NaN.
    if (!(lengthSquared > b2_epsilon * b2_epsilon) || !finite(lengthSquared)) {
        return;
    }
    world->RayCast(callback, from, to);
}

// --- Mouse spring and stepping ------------------------------------------------------------------

void qxSetMouseSpring(b2MouseJoint* joint, float frequencyHz, float dampingRatio)
{
    if (!joint || !finite(frequencyHz) || !finite(dampingRatio)) {
        return;
    }
    const Spring spring{frequencyHz, dampingRatio};
    springs()[joint] = spring;
    applySpring(joint, spring);
}

void qxStep(b2World* world, float dt, int velocityIterations, int positionIterations,
            QXPostStepQueue* queue)
{
    // A call from inside a contact callback ends here, before the queue could run in a locked
    // world.
    if (!world || world->IsLocked()) {
        return;
    }
    auto& map = springs();
    if (!map.empty()) {
        // The map may hold joints of other worlds, so the walk goes over this world's joints and
        // looks each mouse joint up; `find` adds no entry for one without a spring.
        for (b2Joint* joint = world->GetJointList(); joint; joint = joint->GetNext()) {
            if (joint->GetType() != e_mouseJoint) {
                continue;
            }
            auto it = map.find(joint);
            if (it != map.end()) {
                applySpring(static_cast<b2MouseJoint*>(joint), it->second);
            }
        }
    }
    // A dt of 0 skips the step but not the queue, so waiting work still runs while time stands
    // still.
    if (finite(dt) && dt > 0.0f) {
        world->Step(dt, velocityIterations, positionIterations);
    }
    if (queue) {
        queue->run();
    }
}

void QXDebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color)
{
    // `size` counts pixels at 20 pixels per metre.
    const float h = 0.025f * (size > 0.0f ? size : 1.0f);
    // A square of side 2h, counter-clockwise. For size 4, h is 0.1, so the side is 0.2 m or 4
    // pixels; a size of 0 or less counts as 1.
    const b2Vec2 corners[4] = {b2Vec2(p.x - h, p.y - h), b2Vec2(p.x + h, p.y - h),
                               b2Vec2(p.x + h, p.y + h), b2Vec2(p.x - h, p.y + h)};
    DrawSolidPolygon(corners, 4, color);
}
