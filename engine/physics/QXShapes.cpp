/*
 * Turns raw numbers into Box2D shapes and re-checks finished ones, so that refused data ends in a
 * false return instead of reaching Box2D. A polygon goes through scaling, a coordinate check,
 * welding, hull building and validHull before Set runs; qxIsValidShape applies validHull again to
 * a polygon it is handed. A refused polygon or box is left with no vertices and a refused circle
 * with radius 0, so both also fail qxIsValidShape later.
 */
#include "physics/QXShapes.h"

#include <algorithm>
#include "physics/QXPhysicsChecks.h"

namespace {

// Box2D welds polygon points closer than half the linear slop.
constexpr float kWeldDistanceSquared = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);

// Box2D's polygon hull (gift wrapping from the rightmost point), on already welded points.
// Returns the hull size, 0 when it would overrun the vertex limit.
int buildHull(const b2Vec2* ps, int n, b2Vec2* hullOut)
{
    int i0 = 0;
    float x0 = ps[0].x;
    for (int i = 1; i < n; ++i) {
        const float x = ps[i].x;
        // On equal x the lower point wins, so the walk starts at a true corner even when the right
        // side is vertical.
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = x;
        }
    }
    int hull[b2_maxPolygonVertices];
    int m = 0;
    int ih = i0;
    for (;;) {
        // Tested before the write below, so a walk that rounding keeps from returning to i0 can't
        // run past the array.
        if (m >= b2_maxPolygonVertices) {
            return 0;
        }
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            // The candidate is still the current point, which gives no direction to compare, so
            // the next point replaces it.
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r = ps[ie] - ps[hull[m]];
            const b2Vec2 v = ps[j] - ps[hull[m]];
            const float c = b2Cross(r, v);
            // A negative cross product puts point j to the right of the candidate edge, so j takes
            // over and the hull comes out counter-clockwise. From (1,0) with candidate (0,0), the
            // point (1,1) gives r = (-1,0), v = (0,1) and c = -1, so (1,1) is taken.
            if (c < 0.0f) {
                ie = j;
            }
            // Among points on one line the farthest wins, which leaves points in the middle of a
            // side out of the hull.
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
    // The sum is signed: counter-clockwise vertices give a positive area, clockwise ones a
    // negative area that validHull refuses. The terms touching vs[0] are zero; a unit square sums
    // to 0 + 0.5 + 0.5 + 0 = 1.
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
    // Also catches the 0 that buildHull returns when it gives up.
    if (count < 3) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const b2Vec2 edge = vs[(i + 1) % count] - vs[i];
        if (edge.LengthSquared() <= b2_epsilon * b2_epsilon) {
            return false;
        }
    }
    return hullArea(vs, count) >= kQXMinShapeArea;
}

} // namespace

// --- Shapes -------------------------------------------------------------------------------------

bool qxMakePolygon(const b2Vec2* points, int count, float scale, b2PolygonShape& out)
{
    out.m_count = 0;
    if (!points || count < 3 || !qxIsFinite(scale) || scale == 0.0f) {
        return false;
    }
    // The cut comes before welding, so later points don't fill in for duplicates: ten points with
    // two duplicates among the first eight leave six.
    const int n = std::min(count, static_cast<int>(b2_maxPolygonVertices));
    b2Vec2 welded[b2_maxPolygonVertices];
    int unique = 0;
    for (int i = 0; i < n; ++i) {
        const b2Vec2 v(points[i].x * scale, points[i].y * scale);
        if (!qxIsUsableCoordinate(v)) {
            return false;
        }
        bool duplicate = false;
        for (int j = 0; j < unique; ++j) {
            // Compared only with points already kept, so the first of a close group stays and the
            // order of the input can decide which points survive.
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

// The area test uses the full sides: half sizes of 0.0004 give 4 x 0.0004 x 0.0004 = 6.4e-7 and
// are refused, while 0.001 gives 4e-6 and passes.
bool qxSetAsBox(b2PolygonShape& out, float halfWidth, float halfHeight, const b2Vec2& center,
                float angle)
{
    out.m_count = 0;
    if (!qxIsFinite(halfWidth) || !qxIsFinite(halfHeight) || halfWidth <= 0.0f ||
        halfHeight <= 0.0f || halfWidth > kQXMaxCoordinate || halfHeight > kQXMaxCoordinate ||
        !qxIsUsableCoordinate(center) || !qxIsFinite(angle) ||
        4.0f * halfWidth * halfHeight < kQXMinShapeArea) {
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
    if (!qxIsFinite(radius) || radius <= 0.0f || radius > kQXMaxCoordinate ||
        !qxIsUsableCoordinate(center)) {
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
        return qxIsFinite(circle->m_radius) && circle->m_radius > 0.0f &&
               qxIsUsableCoordinate(circle->m_p);
    }
    case b2Shape::e_polygon: {
        const auto* polygon = static_cast<const b2PolygonShape*>(shape);
        if (polygon->m_count < 3 || polygon->m_count > b2_maxPolygonVertices) {
            return false;
        }
        for (int i = 0; i < polygon->m_count; ++i) {
            if (!qxIsUsableCoordinate(polygon->m_vertices[i])) {
                return false;
            }
        }
        // Reached only with a count in range and usable vertices, as validHull reads the array
        // without checking either.
        return validHull(polygon->m_vertices, polygon->m_count);
    }
    case b2Shape::e_edge: {
        const auto* edge = static_cast<const b2EdgeShape*>(shape);
        return qxIsUsableCoordinate(edge->m_vertex1) && qxIsUsableCoordinate(edge->m_vertex2);
    }
    case b2Shape::e_chain:
        return static_cast<const b2ChainShape*>(shape)->m_count >= 2;
    default:
        return false;
    }
}
