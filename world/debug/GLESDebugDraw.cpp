/*
 * Turns Box2D's debug callbacks into immediate line and triangle draws. Each shape callback scales
 * its points from metres to pixels into a temporary float array and passes it to `drawVertices`,
 * the one place that touches the shader and GL state. Transforms and the axis of a solid circle go
 * through `DrawSegment`, which does its own scaling and therefore takes metres.
 */
#include "world/debug/GLESDebugDraw.h"

#include <cmath>
#include <vector>

#include "render/CCGLProgram.h"
#include "render/CCRenderer.h"
#include "render/CCShaderCache.h"
#include "render/ccGLStateCache.h"

using namespace cocos2d;

GLESDebugDraw::GLESDebugDraw()
{
    // Without the program `drawVertices` returns early, so a missing shader means no debug
    // picture.
    m_program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
    if (m_program) {
        m_colorLocation = m_program->getUniformLocationForName("u_color");
    }
}

// `xy` holds `count` tightly packed x, y pairs, already in pixels. It has to stay valid until the
// draw at the end, which the callers' local arrays do.
void GLESDebugDraw::drawVertices(const float* xy, int count, unsigned int mode, float r, float g, float b,
                                 float a)
{
    if (!m_program || count <= 0) {
        return;
    }
    // The program has to be current before its uniforms are set, as GL writes them to the program
    // in use.
    m_program->use();
    m_program->setUniformsForBuiltins();
    m_program->setUniformLocationWith4f(m_colorLocation, r, g, b, a);
    // A debug pass may follow sprite batches that left other attributes on.
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
    ccRenderer()->vertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, xy);
    ccRenderer()->drawArrays(mode, 0, count);
}

void GLESDebugDraw::circlePoints(const b2Vec2& center, float radius, float* xy) const
{
    const float increment = 2.0f * b2_pi / kCircleSegments;
    float theta = 0.0f;
    for (int i = 0; i < kCircleSegments; ++i) {
        xy[2 * i] = (center.x + radius * std::cos(theta)) * m_ratio;
        xy[2 * i + 1] = (center.y + radius * std::sin(theta)) * m_ratio;
        theta += increment;
    }
}

void GLESDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color)
{
    if (!vertices || vertexCount <= 0) {
        return;
    }
    // On the heap, since an outline is not limited to b2_maxPolygonVertices here.
    std::vector<float> xy(static_cast<size_t>(vertexCount) * 2);
    for (int32 i = 0; i < vertexCount; ++i) {
        xy[2 * i] = vertices[i].x * m_ratio;
        xy[2 * i + 1] = vertices[i].y * m_ratio;
    }
    drawVertices(xy.data(), vertexCount, GL_LINE_LOOP, color.r, color.g, color.b, 1.0f);
}

void GLESDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color)
{
    if (!vertices || vertexCount <= 0) {
        return;
    }
    // Box2D polygons have at most b2_maxPolygonVertices; anything longer is cut there.
    const int32 count = vertexCount < b2_maxPolygonVertices ? vertexCount : b2_maxPolygonVertices;
    float xy[2 * b2_maxPolygonVertices];
    for (int32 i = 0; i < count; ++i) {
        xy[2 * i] = vertices[i].x * m_ratio;
        xy[2 * i + 1] = vertices[i].y * m_ratio;
    }
    // The fill goes first so that the full-strength outline lies on top of it. A red of 0.8 fills
    // as 0.4 at alpha 0.5; the alpha of `color` is not used.
    drawVertices(xy, count, GL_TRIANGLE_FAN, color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, 0.5f);
    drawVertices(xy, count, GL_LINE_LOOP, color.r, color.g, color.b, 1.0f);
}

void GLESDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color)
{
    float xy[2 * kCircleSegments];
    circlePoints(center, radius, xy);
    drawVertices(xy, kCircleSegments, GL_LINE_LOOP, color.r, color.g, color.b, 1.0f);
}

void GLESDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color)
{
    float xy[2 * kCircleSegments];
    circlePoints(center, radius, xy);
    // The fan turns around the first rim point instead of the centre, which still covers the whole
    // disc because it is convex.
    drawVertices(xy, kCircleSegments, GL_TRIANGLE_FAN, color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, 0.5f);
    drawVertices(xy, kCircleSegments, GL_LINE_LOOP, color.r, color.g, color.b, 1.0f);
    DrawSegment(center, center + radius * axis, color);
}

void GLESDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color)
{
    const float xy[4] = {p1.x * m_ratio, p1.y * m_ratio, p2.x * m_ratio, p2.y * m_ratio};
    drawVertices(xy, 2, GL_LINES, color.r, color.g, color.b, 1.0f);
}

void GLESDebugDraw::DrawTransform(const b2Transform& xf)
{
    // In metres: at 20 pixels per metre each axis is 8 pixels long, x in red and y in green.
    const float axisScale = 0.4f;
    DrawSegment(xf.p, xf.p + axisScale * xf.q.GetXAxis(), b2Color(1, 0, 0));
    DrawSegment(xf.p, xf.p + axisScale * xf.q.GetYAxis(), b2Color(0, 1, 0));
}
