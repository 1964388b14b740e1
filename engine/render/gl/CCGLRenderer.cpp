// The OpenGL backend of the renderer.
#include <GL/glew.h>

#include "render/gl/CCGLRenderer.h"

#include <cstring>

#include "base/DebugLog.h"
#include "render/CCTexture2D.h"
#include "render/ccGLStateCache.h"

NS_CC_BEGIN

namespace {

// The program of the quad batch. Colour and texel are multiplied, alpha included, so under the
// default blend both should be premultiplied.
const char* const kVertexPositionTextureColor = R"(#version 120
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 CC_MVPMatrix;
varying vec4 v_color;
varying vec2 v_texCoord;
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";
const char* const kFragmentPositionTextureColor = R"(#version 120
uniform sampler2D CC_Texture0;
varying vec4 v_color;
varying vec2 v_texCoord;
void main()
{
    gl_FragColor = v_color * texture2D(CC_Texture0, v_texCoord);
}
)";
// Has no colour attribute: one u_color tints the whole draw.
const char* const kVertexPositionTexture = R"(#version 120
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 CC_MVPMatrix;
varying vec2 v_texCoord;
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";
const char* const kFragmentPositionTextureUColor = R"(#version 120
uniform sampler2D CC_Texture0;
uniform vec4 u_color;
varying vec2 v_texCoord;
void main()
{
    gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_color;
}
)";
const char* const kVertexPosition = R"(#version 120
attribute vec4 a_position;
uniform mat4 CC_MVPMatrix;
void main()
{
    gl_Position = CC_MVPMatrix * a_position;
}
)";
const char* const kFragmentUColor = R"(#version 120
uniform vec4 u_color;
void main()
{
    gl_FragColor = u_color;
}
)";

// Batched vertices are already in clip space, so the quad program gets this as its matrix.
const GLfloat kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const ccBlendFunc kDefaultBlend = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};

// Returns 0 after logging when the source does not compile; `key` only labels the log line.
GLuint compile(GLenum type, const char* source, const char* key)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {0};
        glGetShaderInfoLog(shader, sizeof info - 1, nullptr, info);
        debugLog("[CCGLRenderer] %s: shader does not compile: %s", key, info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link(const char* key, const char* vertexSource, const char* fragmentSource)
{
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, key);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, key);
    if (!vertex || !fragment) {
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bindings take effect at the next link, so they must come before it. Fixed slots let flush()
    // use the same indices for every program, and naming an attribute that a program lacks is
    // allowed.
    glBindAttribLocation(program, kCCVertexAttrib_Position, kCCAttributeNamePosition);
    glBindAttribLocation(program, kCCVertexAttrib_Color, kCCAttributeNameColor);
    glBindAttribLocation(program, kCCVertexAttrib_TexCoords, kCCAttributeNameTexCoord);
    glLinkProgram(program);
    // An attached shader is only marked here; GL frees it together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[512] = {0};
        glGetProgramInfoLog(program, sizeof info - 1, nullptr, info);
        debugLog("[CCGLRenderer] %s: program does not link: %s", key, info);
        glDeleteProgram(program);
        return 0;
    }
    // glUniform1i acts on the program in use, hence the switch. It ends with program 0, and
    // programForKey then puts the caller's program back.
    glUseProgram(program);
    const GLint sampler = glGetUniformLocation(program, kCCUniformSampler_s);
    // The location is -1 for the program without a texture.
    if (sampler >= 0) {
        glUniform1i(sampler, 0);
    }
    glUseProgram(0);
    return program;
}

// On the texture bound to GL_TEXTURE_2D.
void applyTexParams(const ccTexParams& params)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(params.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(params.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(params.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(params.wrapT));
}

struct ProgramSource {
    const char* key;
    const char* vertex;
    const char* fragment;
};
const ProgramSource kProgramSources[] = {
    {kCCShader_PositionTextureColor, kVertexPositionTextureColor, kFragmentPositionTextureColor},
    {kCCShader_PositionTexture_uColor, kVertexPositionTexture, kFragmentPositionTextureUColor},
    {kCCShader_Position_uColor, kVertexPosition, kFragmentUColor},
};

bool sameBlend(const ccBlendFunc& a, const ccBlendFunc& b)
{
    return a.src == b.src && a.dst == b.dst;
}

} // namespace

// Needs a current GL context with GLEW's functions loaded, as init() calls them at once.
CCGLRenderer* CCGLRenderer::create()
{
    CCGLRenderer* renderer = new CCGLRenderer();
    if (!renderer->init()) {
        delete renderer;
        return nullptr;
    }
    return renderer;
}

bool CCGLRenderer::init()
{
    // Without the quad program no sprite can be drawn, so its failure fails the whole renderer.
    // The other programs wait for their first use.
    m_quadProgram = programForKey(kCCShader_PositionTextureColor);
    if (!m_quadProgram) {
        return false;
    }
    m_quadMvpLocation = glGetUniformLocation(m_quadProgram, kCCUniformMVPMatrix_s);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSize);
    // Framebuffer functions exist only with one of these; the methods that use them test this flag
    // first.
    m_framebuffers = GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object;
    // Stands in for a missing texture: sampling it gives 1 in each channel, so the vertex colour
    // comes out unchanged.
    const unsigned char white[4] = {255, 255, 255, 255};
    m_whiteTexture = createTexture(1, 1, white, ccTexParams{GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
    // Seeds the cached copy, so getViewport is right before the first setViewport.
    glGetIntegerv(GL_VIEWPORT, m_viewport);
    resetState();
    return true;
}

CCGLRenderer::~CCGLRenderer()
{
    for (auto& entry : m_programs) {
        // A 0 entry records a program that failed to link.
        if (entry.second) {
            glDeleteProgram(entry.second);
        }
    }
    if (m_whiteTexture) {
        glDeleteTextures(1, &m_whiteTexture);
    }
}

void CCGLRenderer::resetState()
{
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(kDefaultBlend.src, kDefaultBlend.dst);
    // The cached blend must change together with GL, or blendFunc would skip a call that is
    // needed.
    m_blend = kDefaultBlend;
    glActiveTexture(GL_TEXTURE0);
    // With a buffer bound, GL would read the client pointers given to glVertexAttribPointer as
    // offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Switches only the slots that differ. m_glAttribFlags is what GL has now, while m_attribFlags is
// what the caller asked for; they differ while a batch is drawn. Going from 7 to 1 disables slots
// 1 and 2 and leaves slot 0 alone.
void CCGLRenderer::applyAttribs(unsigned int flags)
{
    const unsigned int bits[3] = {kCCVertexAttribFlag_Position, kCCVertexAttribFlag_Color,
                                  kCCVertexAttribFlag_TexCoords};
    for (GLuint i = 0; i < 3; ++i) {
        const bool want = (flags & bits[i]) != 0;
        const bool have = (m_glAttribFlags & bits[i]) != 0;
        if (want && !have) {
            glEnableVertexAttribArray(i);
        } else if (!want && have) {
            glDisableVertexAttribArray(i);
        }
    }
    m_glAttribFlags = flags;
}

// Draws the queued quads in one call and then restores the caller's state. Methods that change
// what queued quads would show call this first, which keeps the drawing order. With an empty batch
// it touches nothing, so calling it often is cheap.
void CCGLRenderer::flush()
{
    if (m_batch.empty()) {
        return;
    }
    glUseProgram(m_quadProgram);
    // The identity stays in the quad program afterwards. A caller that draws with the same program
    // itself must upload its matrix again after drawQuads.
    glUniformMatrix4fv(m_quadMvpLocation, 1, GL_FALSE, kIdentity);
    glBindTexture(GL_TEXTURE_2D, m_batchTexture ? m_batchTexture : m_whiteTexture);
    glBlendFunc(m_batchBlend.src, m_batchBlend.dst);
    applyAttribs(kCCVertexAttribFlag_PosColorTex);
    const BatchVertex* base = m_batch.data();
    const GLsizei stride = sizeof(BatchVertex);
    // These point into m_batch, so it must not grow or be cleared before the draw call returns.
    glVertexAttribPointer(kCCVertexAttrib_Position, 4, GL_FLOAT, GL_FALSE, stride, base->position);
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base->color);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, base->texCoord);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_batch.size()));
    ++m_frameDraws;
    CC_INCREMENT_GL_DRAWS(1);
    m_batch.clear();

    // Back to the state the callers set, with the default blend.
    glUseProgram(m_program);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glBlendFunc(kDefaultBlend.src, kDefaultBlend.dst);
    // The batch may have replaced a blend the caller set earlier; after a flush the default
    // applies, in GL and in the cache.
    m_blend = kDefaultBlend;
    applyAttribs(m_attribFlags);
    // The batch overwrote the attribute pointers. Slots with neither pointer nor size are left
    // alone, as GL rejects a size of 0.
    for (GLuint i = 0; i < 3; ++i) {
        const Attrib& a = m_attribs[i];
        if (a.pointer || a.size) {
            glVertexAttribPointer(i, a.size, a.type, a.normalized, a.stride, a.pointer);
        }
    }
}

// Needs no flush: the upload touches only a new name, and flush() binds the batch's texture
// itself.
GLuint CCGLRenderer::createTexture(int width, int height, const unsigned char* rgba, const ccTexParams& params)
{
    if (width <= 0 || height <= 0 ||
        (m_maxTextureSize > 0 && (width > m_maxTextureSize || height > m_maxTextureSize))) {
        return 0;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Only level 0 is uploaded, and GL's default minifying filter wants mipmaps, so the filters
    // must be set for the texture to be usable. A mipmap filter in `params` would have the same
    // problem.
    applyTexParams(params);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    return name;
}

void CCGLRenderer::setTexParameters(GLuint name, const ccTexParams& params)
{
    if (!name) {
        return;
    }
    // Quads already queued are drawn with the old filters.
    flush();
    glBindTexture(GL_TEXTURE_2D, name);
    applyTexParams(params);
    glBindTexture(GL_TEXTURE_2D, m_texture);
}

void CCGLRenderer::deleteTexture(GLuint name)
{
    if (!name) {
        return;
    }
    // Queued quads still need this texture, so they are drawn before it goes. Other textures leave
    // the batch running.
    if (name == m_batchTexture) {
        flush();
        m_batchTexture = 0;
    }
    // GL unbinds a deleted texture. If the cache kept the name, a new texture given the same name
    // would seem bound already and bindTexture2D would skip it.
    if (name == m_texture) {
        m_texture = 0;
    }
    glDeleteTextures(1, &name);
}

// Attaches the texture as the colour buffer and checks that the device accepts the result. The
// target bound before is bound again on success and failure alike; the caller switches with
// bindFramebuffer.
GLuint CCGLRenderer::createFramebuffer(GLuint texture)
{
    if (!m_framebuffers || !texture) {
        return 0;
    }
    flush();
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        debugLog("[CCGLRenderer] framebuffer incomplete (0x%x)", status);
        glDeleteFramebuffers(1, &framebuffer);
        return 0;
    }
    return framebuffer;
}

void CCGLRenderer::deleteFramebuffer(GLuint framebuffer)
{
    if (framebuffer && m_framebuffers) {
        flush();
        // Goes back to the window first, so m_framebuffer does not keep a deleted name.
        if (framebuffer == m_framebuffer) {
            bindFramebuffer(0);
        }
        glDeleteFramebuffers(1, &framebuffer);
    }
}

GLuint CCGLRenderer::bindFramebuffer(GLuint framebuffer)
{
    // Queued quads belong to the target that was bound when they were added.
    flush();
    const GLuint previous = m_framebuffer;
    if (m_framebuffers) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    m_framebuffer = framebuffer;
    // Lets callers nest targets: keep the result and bind it again when done.
    return previous;
}

void CCGLRenderer::setViewport(int x, int y, int width, int height)
{
    // Queued positions are in clip space, so a new viewport would move them if they were not drawn
    // first.
    flush();
    glViewport(x, y, width, height);
    m_viewport[0] = x;
    m_viewport[1] = y;
    m_viewport[2] = width;
    m_viewport[3] = height;
}

void CCGLRenderer::getViewport(int out[4]) const
{
    for (int i = 0; i < 4; ++i) {
        out[i] = m_viewport[i];
    }
}

void CCGLRenderer::clear(float r, float g, float b, float a)
{
    // Quads queued before the clear must be erased by it, not appear on top of it.
    flush();
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

GLuint CCGLRenderer::programForKey(const char* key)
{
    if (!key) {
        return 0;
    }
    auto it = m_programs.find(key);
    if (it != m_programs.end()) {
        return it->second;
    }
    // Linked on first use, so that start-up links only the sprites' program; a program that
    // does not link stays 0 and is not tried again.
    for (const ProgramSource& source : kProgramSources) {
        if (std::strcmp(source.key, key) == 0) {
            const GLuint program = link(source.key, source.vertex, source.fragment);
            // link() leaves no program in use, while m_program still names the caller's. Without
            // this, useProgram could skip a switch that is needed.
            glUseProgram(m_program);
            // Stored even when 0, which is how a failed link is remembered.
            m_programs[source.key] = program;
            return program;
        }
    }
    return 0;
}

// Only a query, so the batch can stay queued.
GLint CCGLRenderer::getUniformLocation(GLuint program, const char* name)
{
    return program && name ? glGetUniformLocation(program, name) : -1;
}

void CCGLRenderer::useProgram(GLuint program)
{
    flush();
    // flush() puts m_program back in use, so the cached name matches GL at this point.
    if (program != m_program) {
        glUseProgram(program);
        m_program = program;
    }
}

void CCGLRenderer::uniform1i(GLint location, GLint value)
{
    flush();
    glUniform1i(location, value);
}

void CCGLRenderer::uniform4f(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w)
{
    flush();
    glUniform4f(location, x, y, z, w);
}

void CCGLRenderer::uniformMatrix4fv(GLint location, const GLfloat* columnMajor16)
{
    // Must come before the upload. When the quad program is in use, a later flush would replace
    // the new matrix with the identity.
    flush();
    glUniformMatrix4fv(location, 1, GL_FALSE, columnMajor16);
}

void CCGLRenderer::bindTexture2D(GLuint name)
{
    flush();
    if (name != m_texture) {
        glBindTexture(GL_TEXTURE_2D, name);
        m_texture = name;
    }
}

void CCGLRenderer::blendFunc(GLenum src, GLenum dst)
{
    // Must come before the comparison, because flush() may reset m_blend. If the cache held
    // (GL_SRC_ALPHA, GL_ONE) and quads were queued, a request for that same pair has to reach GL
    // again.
    flush();
    if (src != m_blend.src || dst != m_blend.dst) {
        glBlendFunc(src, dst);
        m_blend = ccBlendFunc{src, dst};
    }
}

void CCGLRenderer::enableVertexAttribs(unsigned int flags)
{
    flush();
    // Remembered so that flush() can return to this set after drawing with all three slots.
    m_attribFlags = flags;
    applyAttribs(flags);
}

void CCGLRenderer::vertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized,
                                       GLsizei stride, const GLvoid* pointer)
{
    flush();
    // Only the three slots the batch uses need restoring; higher indices go straight to GL.
    if (index < 3) {
        m_attribs[index] = Attrib{size, type, normalized, stride, pointer};
    }
    glVertexAttribPointer(index, size, type, normalized, stride, pointer);
}

void CCGLRenderer::lineWidth(GLfloat width)
{
    flush();
    glLineWidth(width);
}

void CCGLRenderer::drawArrays(GLenum mode, GLint first, GLsizei count)
{
    // Puts earlier quads beneath this draw and brings back the caller's program, texture and
    // attributes for it.
    flush();
    if (count <= 0) {
        return;
    }
    glDrawArrays(mode, first, count);
    ++m_frameDraws;
}

// Queues quads and leaves GL alone unless the texture or blend differs from the waiting batch.
// Vertices are transformed here on the CPU, so sprites with different matrices can share one draw
// call. The quads are copied, and the caller may reuse its array on return.
void CCGLRenderer::drawQuads(const CCTexture2D* texture, const ccV3F_C4B_T2F_Quad* quads, int count,
                             const ccBlendFunc& blend, const kmMat4& mvp)
{
    if (!quads || count <= 0) {
        return;
    }
    const GLuint name = texture ? texture->getName() : 0;
    // One draw call has one texture and one blend, so a change of either ends the batch. Name 0 is
    // a texture of its own here, drawn with the white one.
    if (!m_batch.empty() && (name != m_batchTexture || !sameBlend(blend, m_batchBlend))) {
        flush();
    }
    m_batchTexture = name;
    m_batchBlend = blend;
    m_frameQuads += static_cast<unsigned int>(count);
    const float* m = mvp.mat;
    auto put = [this, m](const ccV3F_C4B_T2F& v) {
        BatchVertex out;
        const float x = v.vertices.x, y = v.vertices.y, z = v.vertices.z;
        for (int i = 0; i < 4; ++i) {
            // Column-major product with w taken as 1; m[12] to m[14] hold the translation. With an
            // identity matrix except m[12] = 100, x = 5 becomes 105. All four components are kept,
            // so perspective still works.
            out.position[i] = m[i] * x + m[4 + i] * y + m[8 + i] * z + m[12 + i];
        }
        out.color[0] = v.colors.r;
        out.color[1] = v.colors.g;
        out.color[2] = v.colors.b;
        out.color[3] = v.colors.a;
        out.texCoord[0] = v.texCoords.u;
        out.texCoord[1] = v.texCoords.v;
        m_batch.push_back(out);
    };
    // Two triangles per quad, sharing the edge from bl to tr. There is no index buffer, so those
    // corners are stored twice: 10 quads make 60 vertices.
    for (int i = 0; i < count; ++i) {
        const ccV3F_C4B_T2F_Quad& q = quads[i];
        put(q.tl);
        put(q.bl);
        put(q.tr);
        put(q.tr);
        put(q.bl);
        put(q.br);
    }
}

void CCGLRenderer::beginFrame()
{
    m_frameDraws = 0;
    m_frameQuads = 0;
    // Restores the state the batch relies on, in case other code changed GL between frames.
    resetState();
}

void CCGLRenderer::endFrame()
{
    // Comes first because it may add the frame's last draw call to m_frameDraws.
    flush();
    m_lastFrameDraws = m_frameDraws;
    m_lastFrameQuads = m_frameQuads;
}

bool CCGLRenderer::readPixels(int x, int y, int width, int height, unsigned char* rgbaOut)
{
    if (!rgbaOut || width <= 0 || height <= 0) {
        return false;
    }
    // Without it, quads still waiting in the batch would be missing from the pixels.
    flush();
    // Rows are written without padding, so rgbaOut needs width * height * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgbaOut);
    return true;
}

CCRenderer* ccCreatePlatformRenderer()
{
    return CCGLRenderer::create();
}

NS_CC_END
