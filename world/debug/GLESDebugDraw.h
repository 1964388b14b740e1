#pragma once
// Box2D's debug drawing over the engine's plain-colour program: shapes, joints and transforms
// as outlines and half-transparent fills, in pixels (20 per metre). The gameplay scene hands
// one to its physics world; nothing asks the world to draw it in a running game.
#include "physics/QXDebugDraw.h"

namespace cocos2d {
class CCGLProgram;
}

class GLESDebugDraw : public QXDebugDraw {
public:
    // Flags 0, ratio 20, the program "ShaderPosition_uColor" of the engine's shader cache.
    GLESDebugDraw();

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;

    float ratio() const { return m_ratio; }

private:
    static constexpr int kCircleSegments = 16;
    // Program, built-in uniforms, colour, position attribute, one draw of `count` vertices.
    void drawVertices(const float* xy, int count, unsigned int mode, float r, float g, float b, float a);
    void circlePoints(const b2Vec2& center, float radius, float* xy) const;

    float m_ratio = 20.0f;
    // Owned by the engine's shader cache.
    cocos2d::CCGLProgram* m_program = nullptr;
    int m_colorLocation = -1;
};
