/*
 * Computes the lit area of a light as a triangle fan. `build` starts with the corners of the light
 * box, adds the corners and tangent points of nearby casters as targets, and casts one ray towards
 * each target; where the rays end become the vertices. `prepareDraw` then sorts these by angle and
 * closes the fan, so it has to follow `build` and precede drawing. Targets and nudges are metres
 * relative to the centre, while stored vertices are pixels.
 */
#include "world/fx/QXLightFan.h"

#include <algorithm>
#include <cmath>

#include "physics/QXPhysicsChecks.h"
#include "physics/QXPhysicsWorld.h"

using namespace cocos2d;

namespace {
const float kPixelsPerMetre = 20.0f;
// Metres, a tenth of a pixel: enough for a ray to slip past a corner without a visible shift.
const float kNudge = 0.005f;
const float kEpsilon = 1.1920929e-7f;
static_assert(sizeof(CCPoint) == 2 * sizeof(float), "vertices are handed to the renderer as float pairs");

// A vector too short to have a direction gives zero instead of a division by almost nothing.
b2Vec2 normalised(const b2Vec2& v)
{
    const float length = v.Length();
    return length < kEpsilon ? b2Vec2(0.0f, 0.0f) : b2Vec2(v.x / length, v.y / length);
}
} // namespace

// The points are relative to the light's centre, so the order runs from pi down to -pi.
bool QXLightFan::compareByAngle(const CCPoint& a, const CCPoint& b)
{
    return std::atan2(a.y, a.x) > std::atan2(b.y, b.x);
}

// The radius to a tangent point is at right angles to the tangent, so the angle at the circle's
// centre has cosine radius / distance. For radius 1 and a point 2 away on the x axis that is
// acos(0.5), 60 degrees, giving (0.5, 0.866) and (0.5, -0.866).
bool QXLightFan::intersectCircle(const b2Vec2& circleCentre, float circleRadius, const b2Vec2& point, b2Vec2& first,
                                 b2Vec2& second)
{
    const b2Vec2 d = point - circleCentre;
    const float distance = d.Length();
    // Written as a negation so that a NaN distance is refused too.
    if (!(distance > circleRadius) || distance < kEpsilon) {
        return false;
    }
    const float angle = std::acos(circleRadius / distance);
    const float base = std::atan2(d.y, d.x);
    first = circleCentre + circleRadius * b2Vec2(std::cos(base + angle), std::sin(base + angle));
    second = circleCentre + circleRadius * b2Vec2(std::cos(base - angle), std::sin(base - angle));
    return true;
}

void QXLightFan::addVertex(const b2Vec2& metres)
{
    // The last slot stays free for the copy that closes the fan.
    if (m_vertexCount < kMaxVertices - 1) {
        m_vertices[m_vertexCount++] = CCPoint(metres.x * kPixelsPerMetre, metres.y * kPixelsPerMetre);
    }
}

// Target and nudge share an index in two parallel arrays. False means full, and callers can stop
// adding.
bool QXLightFan::addTarget(const b2Vec2& target, const b2Vec2& nudge)
{
    if (m_targetCount >= kMaxTargets) {
        return false;
    }
    m_targets[m_targetCount] = target;
    m_nudges[m_targetCount] = nudge;
    ++m_targetCount;
    return true;
}

// Vertex 0 becomes the centre and targets 0 to 3 the box corners; `build` relies on those
// positions when it draws without shadows.
void QXLightFan::beginBox(const b2Vec2& centre, float radius)
{
    m_vertexCount = 0;
    m_targetCount = 0;
    m_radius = radius;
    m_centre = centre;
    m_lower = centre - b2Vec2(radius, radius);
    m_upper = centre + b2Vec2(radius, radius);
    m_vertices[m_vertexCount++] = CCPointZero;
    const b2Vec2 zero(0.0f, 0.0f);
    addTarget(b2Vec2(-radius, -radius), zero);
    addTarget(b2Vec2(-radius, radius), zero);
    addTarget(b2Vec2(radius, radius), zero);
    addTarget(b2Vec2(radius, -radius), zero);
}

// Polygons and circles yield targets; other shapes add none, though a ray can still stop at them.
void QXLightFan::addFixtureTargets(const b2Fixture* fixture)
{
    const b2Shape* shape = fixture->GetShape();
    const b2Transform& xf = fixture->GetBody()->GetTransform();
    if (shape->GetType() == b2Shape::e_polygon) {
        const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(shape);
        for (int32 i = 0; i < polygon->m_count; ++i) {
            const b2Vec2 vertex = b2Mul(xf, polygon->m_vertices[i]);
            const b2Vec2 next = b2Mul(xf, polygon->m_vertices[(i + 1) % polygon->m_count]);
            // Points from the next vertex to this one and so past the corner along the edge. For a
            // corner (1, 1) followed by (2, 1) it is (-0.005, 0), and the ray aims at (0.995, 1)
            // instead of hitting the corner itself.
            const b2Vec2 push = kNudge * normalised(vertex - next);
            if (!addTarget(vertex + push - m_centre, push)) {
                return;
            }
        }
    } else if (shape->GetType() == b2Shape::e_circle) {
        const b2CircleShape* circle = static_cast<const b2CircleShape*>(shape);
        const b2Vec2 circleCentre = b2Mul(xf, circle->m_p);
        b2Vec2 first;
        b2Vec2 second;
        if (intersectCircle(circleCentre, circle->m_radius, m_centre, first, second)) {
            const b2Vec2 push = kNudge * normalised(first - circleCentre);
            addTarget(first + push - m_centre, push);
            addTarget(second - push - m_centre, -push);
        }
    }
}

void QXLightFan::castRays(const QXPhysicsWorld& world, QXShadowTest castsShadow)
{
    for (int i = 0; i < m_targetCount; ++i) {
        const b2Vec2& t = m_targets[i];
        const float length = t.Length();
        if (length < kEpsilon) {
            continue; // an almost empty ray
        }
        const b2Vec2 d(t.x / length, t.y / length);
        QXLightFixturesRaycastCallback ray(castsShadow);
        world.rayCast(&ray, m_centre, m_centre + m_radius * d);
        if (ray.hit()) {
            const b2Vec2 h = ray.point() - m_centre;
            // The ray slipped past its corner and struck something behind it, so the edge of the
            // shadow needs both points. With a target 3 m away, a hit at 4 m adds the corner and
            // the hit, while one at 3.02 m is within the 0.05 margin and adds the hit alone.
            if (h.Length() > length + 0.05f) {
                addVertex(t - m_nudges[i]); // the exact corner, which is lit
            }
            addVertex(h);
        } else {
            // Nothing in the way: the target and a point at full radius are both lit.
            addVertex(t);
            addVertex(m_nudges[i] + m_radius * d);
        }
    }
}

void QXLightFan::build(const QXPhysicsWorld* world, const b2Vec2& centre, float radius, bool castShadow,
                       QXShadowTest castsShadow)
{
    m_vertexCount = 0;
    m_targetCount = 0;
    // A light of no size draws nothing, and its rays would be empty.
    if (!(radius > 0.0f) || !qxIsUsableCoordinate(centre) || !qxIsFinite(radius)) {
        return;
    }
    beginBox(centre, radius);
    // The centre and four corners make 5 vertices, which `prepareDraw` turns into 6.
    if (!castShadow || !world) {
        for (int i = 0; i < 4; ++i) {
            addVertex(m_targets[i]);
        }
        return;
    }

    // The small box only narrows the search, because Box2D reports fixtures by their bounding
    // boxes; `TestPoint` then decides on the real shape.
    QXLightFixturesQueryCallback inside(castsShadow);
    b2AABB probe;
    probe.lowerBound = centre - b2Vec2(0.05f, 0.05f);
    probe.upperBound = centre + b2Vec2(0.05f, 0.05f);
    world->box2d().QueryAABB(&inside, probe);
    for (const b2Fixture* fixture : inside.fixtures()) {
        if (fixture->TestPoint(centre)) {
            return; // the centre alone: nothing is drawn
        }
    }

    QXLightFixturesQueryCallback casters(castsShadow);
    b2AABB box;
    box.lowerBound = m_lower;
    box.upperBound = m_upper;
    world->box2d().QueryAABB(&casters, box);
    for (const b2Fixture* fixture : casters.fixtures()) {
        addFixtureTargets(fixture);
    }
    castRays(*world, castsShadow);
}

int QXLightFan::prepareDraw(float radius)
{
    if (m_vertexCount < 2 || !(radius > 0.0f)) {
        return 0;
    }
    // Stable, so that two vertices on one ray keep the order in which the ray added them.
    std::stable_sort(m_vertices + 1, m_vertices + m_vertexCount, compareByAngle);
    // The count is not raised for this copy, so a repeated call sorts the same vertices and closes
    // the fan again.
    m_vertices[m_vertexCount] = m_vertices[1];
    m_texCoords[0] = CCPoint(0.5f, 0.5f);
    // Vertices are 20 pixels per metre, so if `radius` is the one given to `build`, a box side
    // lies at 20 * radius * 0.03 / radius = 0.6 from the middle, at coordinates -0.1 and 1.1 for
    // any light size.
    const float scale = 0.03f / radius;
    for (int i = 1; i <= m_vertexCount; ++i) {
        m_texCoords[i] = CCPoint(m_vertices[i].x * scale + 0.5f, m_vertices[i].y * scale + 0.5f);
    }
    return m_vertexCount + 1;
}
