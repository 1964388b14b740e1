/*
 * Implements the renderer interface without a device and holds the installed renderer, falling
 * back to this one when none is set. State calls store the program, texture, blend, attributes and
 * uniform values whether or not recording is on. With recording on, a clear or draw becomes a log
 * entry; an array draw combines the stored state with vertex data read at that moment, while a
 * quad draw uses its own arguments. Program, uniforms and attribute pointers therefore have to be
 * set before the array draw that needs them.
 */
#include "render/null/CCNullRenderer.h"

#include <cstring>
#include "render/CCTexture2D.h"

NS_CC_BEGIN

namespace {
// Returned by reference so that the setter can assign through it; null means no renderer has been
// installed.
CCRenderer*& installedRenderer()
{
    static CCRenderer* renderer = nullptr;
    return renderer;
}

// Built-in uniforms get the same locations in every program.
const char* const kBuiltinUniforms[] = {kCCUniformMVPMatrix_s, kCCUniformSampler_s, "u_color"};
}

CCNullRenderer* ccNullRenderer()
{
    // Allocated once and not deleted here, so the pointer stays usable during static destruction
    // too.
    static CCNullRenderer* renderer = new CCNullRenderer();
    return renderer;
}

CCRenderer* ccRenderer()
{
    CCRenderer* r = installedRenderer();
    return r ? r : ccNullRenderer();
}

void ccSetRenderer(CCRenderer* renderer)
{
    // Only the pointer is stored and the previous renderer is not deleted; passing null brings the
    // fallback back.
    installedRenderer() = renderer;
}

CCNullRenderer::CCNullRenderer()
{
    // Push order fixes the program names at 1, 2 and 3, and each program gives its built-in
    // uniforms locations 0, 1 and 2.
    for (const char* key : {kCCShader_PositionTextureColor, kCCShader_PositionTexture_uColor,
                            kCCShader_Position_uColor}) {
        Program p;
        p.key = key;
        GLint location = 0;
        for (const char* name : kBuiltinUniforms) {
            p.locations[name] = location;
            p.names[location] = name;
            ++location;
        }
        m_programs.push_back(p);
    }
}

GLuint CCNullRenderer::createTexture(int, int, const unsigned char*, const ccTexParams&)
{
    ++m_liveTextures;
    return 0;
}

void CCNullRenderer::deleteTexture(GLuint)
{
    // The name is ignored and only the count changes; stopping at zero keeps the unsigned counter
    // from wrapping.
    if (m_liveTextures > 0) {
        --m_liveTextures;
    }
}

GLuint CCNullRenderer::createFramebuffer(GLuint)
{
    return m_framebuffers ? m_nextFramebuffer++ : 0;
}

GLuint CCNullRenderer::bindFramebuffer(GLuint framebuffer)
{
    // The old binding is handed back so the caller can restore it after drawing to its own target.
    GLuint previous = m_framebuffer;
    m_framebuffer = framebuffer;
    return previous;
}

void CCNullRenderer::setViewport(int x, int y, int width, int height)
{
    m_viewport[0] = x;
    m_viewport[1] = y;
    m_viewport[2] = width;
    m_viewport[3] = height;
}

void CCNullRenderer::getViewport(int out[4]) const
{
    std::memcpy(out, m_viewport, sizeof m_viewport);
}

void CCNullRenderer::clear(float r, float g, float b, float a)
{
    if (!m_recording) {
        return;
    }
    CCDrawRecord rec;
    rec.kind = CCDrawRecord::Clear;
    rec.clearColor[0] = r;
    rec.clearColor[1] = g;
    rec.clearColor[2] = b;
    rec.clearColor[3] = a;
    m_log.push_back(std::move(rec));
}

GLuint CCNullRenderer::programForKey(const char* key)
{
    if (!key) {
        return 0;
    }
    for (size_t i = 0; i < m_programs.size(); ++i) {
        if (m_programs[i].key == key) {
            // A name is the index plus one, which leaves 0 to mean no program; the lookups below
            // subtract it again.
            return static_cast<GLuint>(i + 1);
        }
    }
    return 0;
}

CCNullRenderer::Program* CCNullRenderer::program(GLuint name)
{
    if (name == 0 || name > m_programs.size()) {
        return nullptr;
    }
    return &m_programs[name - 1];
}

std::string CCNullRenderer::programKey(GLuint name) const
{
    if (name == 0 || name > m_programs.size()) {
        return std::string();
    }
    return m_programs[name - 1].key;
}

GLint CCNullRenderer::getUniformLocation(GLuint name, const char* uniform)
{
    Program* p = program(name);
    if (!p || !uniform) {
        return -1;
    }
    auto it = p->locations.find(uniform);
    if (it != p->locations.end()) {
        return it->second;
    }
    // Any other name is taken as a uniform of the program, so game shaders' lookups work.
    GLint location = static_cast<GLint>(p->locations.size());
    // Locations are not removed, so the map's size is the next free number: 3 for the first name
    // after the built-ins. Both maps must be filled together, since values arrive by location but
    // are stored by name.
    p->locations[uniform] = location;
    p->names[location] = uniform;
    return location;
}

void CCNullRenderer::setUniform(GLint location, std::vector<float> values)
{
    // Values belong to the program in use, so it has to be selected first. They persist across
    // draws and program switches, and a negative or unknown location is dropped.
    Program* p = program(m_program);
    if (!p || location < 0) {
        return;
    }
    auto it = p->names.find(location);
    if (it != p->names.end()) {
        p->values[it->second] = std::move(values);
    }
}

void CCNullRenderer::uniform1i(GLint location, GLint value)
{
    setUniform(location, {static_cast<float>(value)});
}

void CCNullRenderer::uniform4f(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w)
{
    setUniform(location, {x, y, z, w});
}

void CCNullRenderer::uniformMatrix4fv(GLint location, const GLfloat* m)
{
    // Copies the sixteen floats, so the caller may reuse its matrix at once.
    setUniform(location, std::vector<float>(m, m + 16));
}

void CCNullRenderer::vertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean,
                                         GLsizei stride, const GLvoid* pointer)
{
    // Keeps the pointer and not the data: the array must stay alive and filled until the draw
    // reads it. Indices from 3 up have no slot and are ignored.
    if (index < 3) {
        m_attribs[index] = Attrib{size, type, stride, pointer};
    }
}

namespace {
// Appends the vertices tightly packed, whatever their source layout. A stride of 0 means no gaps,
// as in GL: two floats per vertex give a step of 8 bytes, so first = 4 starts reading at byte 32.
template <class T>
void copyAttrib(std::vector<T>& out, const void* base, int size, int stride, int first, int count)
{
    const int step = stride > 0 ? stride : static_cast<int>(sizeof(T)) * size;
    const unsigned char* bytes = static_cast<const unsigned char*>(base) + first * step;
    out.reserve(out.size() + static_cast<size_t>(count * size));
    for (int i = 0; i < count; ++i) {
        const T* v = reinterpret_cast<const T*>(bytes + i * step);
        for (int c = 0; c < size; ++c) {
            T value;
            // Copying bytes avoids a typed read from an address that an interleaved layout may
            // leave unaligned.
            std::memcpy(&value, v + c, sizeof value);
            out.push_back(value);
        }
    }
}
}

void CCNullRenderer::drawArrays(GLenum mode, GLint first, GLsizei count)
{
    if (!m_recording) {
        return;
    }
    CCDrawRecord rec;
    rec.kind = CCDrawRecord::Arrays;
    rec.mode = mode;
    rec.count = count;
    rec.textureName = m_texture;
    rec.blend = m_blend;
    if (Program* p = program(m_program)) {
        rec.program = p->key;
        // A copy, so uniforms set later do not alter draws already logged.
        rec.uniforms = p->values;
        auto mvp = p->values.find(kCCUniformMVPMatrix_s);
        // Another setter could have stored fewer values under this name, and the copy needs all
        // sixteen.
        if (mvp != p->values.end() && mvp->second.size() == 16) {
            std::memcpy(rec.mvp.mat, mvp->second.data(), sizeof rec.mvp.mat);
        }
    }
    const Attrib& pos = m_attribs[kCCVertexAttrib_Position];
    // An attribute is read only when enabled, given a pointer and of the expected type; otherwise
    // its array stays empty in the record.
    if ((m_enabled & kCCVertexAttribFlag_Position) && pos.pointer && pos.type == GL_FLOAT) {
        rec.positionSize = pos.size;
        copyAttrib(rec.positions, pos.pointer, pos.size, pos.stride, first, count);
    }
    const Attrib& tex = m_attribs[kCCVertexAttrib_TexCoords];
    if ((m_enabled & kCCVertexAttribFlag_TexCoords) && tex.pointer && tex.type == GL_FLOAT) {
        copyAttrib(rec.texCoords, tex.pointer, tex.size, tex.stride, first, count);
    }
    const Attrib& col = m_attribs[kCCVertexAttrib_Color];
    if ((m_enabled & kCCVertexAttribFlag_Color) && col.pointer && col.type == GL_UNSIGNED_BYTE) {
        copyAttrib(rec.colors, col.pointer, col.size, col.stride, first, count);
    }
    m_log.push_back(std::move(rec));
}

void CCNullRenderer::drawQuads(const CCTexture2D* texture, const ccV3F_C4B_T2F_Quad* quads, int count,
                               const ccBlendFunc& blend, const kmMat4& mvp)
{
    if (!m_recording) {
        return;
    }
    CCDrawRecord rec;
    rec.kind = CCDrawRecord::Quads;
    // The program is fixed, and the stored program, blend and uniforms are neither read nor
    // changed, so uniforms stays empty in this record.
    rec.program = kCCShader_PositionTextureColor;
    rec.mode = GL_TRIANGLE_STRIP;
    rec.count = count * 4;
    rec.positionSize = 3;
    rec.texture = texture;
    rec.textureName = texture ? texture->getName() : 0;
    rec.blend = blend;
    rec.mvp = mvp;
    for (int i = 0; i < count; ++i) {
        // This order forms a strip of two triangles, tl-bl-tr and bl-tr-br. Two quads log 8
        // vertices: 24 position floats, 16 texture coordinates and 32 colour bytes.
        for (const ccV3F_C4B_T2F* v : {&quads[i].tl, &quads[i].bl, &quads[i].tr, &quads[i].br}) {
            rec.positions.insert(rec.positions.end(), {v->vertices.x, v->vertices.y, v->vertices.z});
            rec.texCoords.insert(rec.texCoords.end(), {v->texCoords.u, v->texCoords.v});
            rec.colors.insert(rec.colors.end(), {v->colors.r, v->colors.g, v->colors.b, v->colors.a});
        }
    }
    m_log.push_back(std::move(rec));
}

NS_CC_END
