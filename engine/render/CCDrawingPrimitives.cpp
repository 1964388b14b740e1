/*
 * Draws lines, rectangles and polygons in one flat colour. The public functions turn their points
 * into x, y pairs and pick a GL primitive mode; drawWithColor then sets up the shader and issues
 * the draw. Outlines and lines take the shared colour last set by ccDrawColor4F or ccDrawColor4B,
 * solid shapes the colour passed in.
 */
#include "render/CCDrawingPrimitives.h"

#include <vector>
#include "render/CCShaderCache.h"
#include "render/ccGLStateCache.h"

NS_CC_BEGIN

namespace {
ccColor4F& drawColor()
{
    static ccColor4F color = ccc4f(1, 1, 1, 1);
    return color;
}

void drawWithColor(GLenum mode, const GLfloat* vertices, GLsizei count, const ccColor4F& color)
{
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
    // The program must be in use before its uniforms are set, since GL writes them to the current
    // program.
    program->use();
    program->setUniformsForBuiltins();
    program->setUniformLocationWith4f(program->getUniformLocationForName("u_color"), color.r, color.g,
                                      color.b, color.a);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
    ccRenderer()->vertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    ccRenderer()->drawArrays(mode, 0, count);
    CC_INCREMENT_GL_DRAWS(1);
}

void drawPoints(GLenum mode, const CCPoint* vertices, unsigned int count, const ccColor4F& color)
{
    // An empty list draws nothing and leaves the GL state alone.
    if (!vertices || count == 0) {
        return;
    }
    std::vector<GLfloat> v;
    v.reserve(count * 2);
    for (unsigned int i = 0; i < count; ++i) {
        v.push_back(vertices[i].x);
        v.push_back(vertices[i].y);
    }
    drawWithColor(mode, v.data(), static_cast<GLsizei>(count), color);
}
}

void ccDrawColor4F(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { drawColor() = ccc4f(r, g, b, a); }
void ccDrawColor4B(GLubyte r, GLubyte g, GLubyte b, GLubyte a)
{
    // Dividing by a float maps 0..255 to 0..1; 51 becomes 0.2.
    drawColor() = ccc4f(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
}

void ccDrawRect(CCPoint o, CCPoint d)
{
    // The corners run round the edge: (0,0) and (10,5) give (0,0), (10,0), (10,5), (0,5).
    const GLfloat v[8] = {o.x, o.y, d.x, o.y, d.x, d.y, o.x, d.y};
    drawWithColor(GL_LINE_LOOP, v, 4, drawColor());
}

void ccDrawSolidRect(CCPoint o, CCPoint d, ccColor4F color)
{
    const GLfloat v[8] = {o.x, o.y, d.x, o.y, d.x, d.y, o.x, d.y};
    drawWithColor(GL_TRIANGLE_FAN, v, 4, color);
}

void ccDrawLine(const CCPoint& o, const CCPoint& d)
{
    const GLfloat v[4] = {o.x, o.y, d.x, d.y};
    drawWithColor(GL_LINES, v, 2, drawColor());
}

void ccDrawPoly(const CCPoint* vertices, unsigned int count, bool closePolygon)
{
    drawPoints(closePolygon ? GL_LINE_LOOP : GL_LINE_STRIP, vertices, count, drawColor());
}

void ccDrawSolidPoly(const CCPoint* vertices, unsigned int count, ccColor4F color)
{
    // The triangles all share the first vertex, so the shape should be convex.
    drawPoints(GL_TRIANGLE_FAN, vertices, count, color);
}

NS_CC_END
