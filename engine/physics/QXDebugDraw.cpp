/*
 * Draws a point as a square through DrawSolidPolygon: size 4 gives h = 0.1, a side of 0.2 m or 4
 * pixels.
 */
#include "physics/QXDebugDraw.h"

void QXDebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color)
{
    // `size` counts pixels at 20 pixels per metre.
    const float h = 0.025f * (size > 0.0f ? size : 1.0f);
    const b2Vec2 corners[4] = {b2Vec2(p.x - h, p.y - h), b2Vec2(p.x + h, p.y - h),
                               b2Vec2(p.x + h, p.y + h), b2Vec2(p.x - h, p.y + h)};
    DrawSolidPolygon(corners, 4, color);
}
