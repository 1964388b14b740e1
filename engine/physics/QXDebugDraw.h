#pragma once
#include <box2d/box2d.h>

// Debug draw base: Box2D 2.4 added `DrawPoint`, drawn here as a small solid square.
class QXDebugDraw : public b2Draw {
public:
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;
};
