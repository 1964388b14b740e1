#pragma once
// Box2D shapes from data. Box2D 2.4.1 keeps its assertions on, so a polygon it would refuse
// (too few points, a sliver, a non-finite point) must never reach `Set`: these builders check
// first. On false the shape is left unusable and must not be used.
#include <box2d/box2d.h>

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
