#pragma once
// The geometry of a light: a fan of vertices around its centre, cut by the shadow casters of
// the physics world. Fixed arrays sized for the worst case (the four box corners and 80
// polygons of 8 vertices, two vertices per ray target, the centre and the closing copy), so a
// frame allocates nothing but the query lists.
#include <box2d/box2d.h>

#include "base/CCGeometry.h"
#include "world/fx/QXLightCallbacks.h"

class QXPhysicsWorld;

class QXLightFan {
public:
    static constexpr int kMaxTargets = 4 + static_cast<int>(QXLightFixturesQueryCallback::kMaxFixtures) * b2_maxPolygonVertices;
    static constexpr int kMaxVertices = 1 + 2 * kMaxTargets + 1;

    // Builds the fan of a light of `radius` metres at `centre` (metres). Without shadows, or
    // without a world, the fan is the light box. A radius that is not above 0 gives no
    // vertices; a centre inside a caster gives the centre alone.
    void build(const QXPhysicsWorld* world, const b2Vec2& centre, float radius, bool castShadow,
               QXShadowTest castsShadow);

    // Sorts vertices 1 to count - 1 by descending angle, closes the fan with a copy of vertex 1
    // and fills the texture coordinates. Returns the vertices to draw (count + 1), or 0 when
    // the fan has fewer than 2 vertices.
    int prepareDraw(float radius);

    void clear()
    {
        m_vertexCount = 0;
        m_targetCount = 0;
    }
    int vertexCount() const { return m_vertexCount; }
    // Design pixels relative to the centre; vertex 0 is the centre.
    const cocos2d::CCPoint* vertices() const { return m_vertices; }
    const cocos2d::CCPoint* texCoords() const { return m_texCoords; }
    int targetCount() const { return m_targetCount; }
    const b2Vec2& centre() const { return m_centre; }

    // Steps of `build`, open for tests of the single rays. A target is relative to the centre;
    // one shorter than the float epsilon is dropped when the rays are cast.
    void beginBox(const b2Vec2& centre, float radius);
    bool addTarget(const b2Vec2& target, const b2Vec2& nudge);
    void castRays(const QXPhysicsWorld& world, QXShadowTest castsShadow);

    // The two points where the lines from `point` touch the circle; false when the point lies
    // inside it (or on it).
    static bool intersectCircle(const b2Vec2& circleCentre, float circleRadius, const b2Vec2& point, b2Vec2& first,
                                b2Vec2& second);
    static bool compareByAngle(const cocos2d::CCPoint& a, const cocos2d::CCPoint& b);

private:
    void addVertex(const b2Vec2& metres);
    void addFixtureTargets(const b2Fixture* fixture);

    cocos2d::CCPoint m_vertices[kMaxVertices];
    cocos2d::CCPoint m_texCoords[kMaxVertices];
    b2Vec2 m_targets[kMaxTargets];
    b2Vec2 m_nudges[kMaxTargets];
    int m_targetCount = 0;
    int m_vertexCount = 0;
    float m_radius = 0.0f;
    b2Vec2 m_lower{0.0f, 0.0f};
    b2Vec2 m_upper{0.0f, 0.0f};
    b2Vec2 m_centre{0.0f, 0.0f};
};
