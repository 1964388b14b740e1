#pragma once
#include "base/ccTypes.h"
#include "render/CCGLConstants.h"
#include "render/kmMat4.h"

NS_CC_BEGIN

class CCTexture2D;

// Vertex attribute slots, bound before linking in every program.
enum {
    kCCVertexAttrib_Position = 0,
    kCCVertexAttrib_Color = 1,
    kCCVertexAttrib_TexCoords = 2,
};
// Flags of `enableVertexAttribs`.
enum {
    kCCVertexAttribFlag_None = 0,
    kCCVertexAttribFlag_Position = 1 << 0,
    kCCVertexAttribFlag_Color = 1 << 1,
    kCCVertexAttribFlag_TexCoords = 1 << 2,
    kCCVertexAttribFlag_PosColorTex = 7,
};

struct ccTexParams {
    GLuint minFilter;
    GLuint magFilter;
    GLuint wrapS;
    GLuint wrapT;
};

// Names of the built-in programs.
#define kCCShader_PositionTextureColor "ShaderPositionTextureColor"
#define kCCShader_PositionTexture_uColor "ShaderPositionTexture_uColor"
#define kCCShader_Position_uColor "ShaderPosition_uColor"
// Built-in uniform and attribute names.
#define kCCUniformMVPMatrix_s "CC_MVPMatrix"
#define kCCUniformSampler_s "CC_Texture0"
#define kCCAttributeNamePosition "a_position"
#define kCCAttributeNameColor "a_color"
#define kCCAttributeNameTexCoord "a_texCoord"

// The one door to the graphics device. Every draw of the engine, and the raw GL calls of game
// code, end here: a GL backend talks to OpenGL, the null backend records. Calls come from the
// main thread only. Between node draws the device is left with blending on at (ONE,
// ONE_MINUS_SRC_ALPHA), no buffer object bound, texture unit 0, no depth test, and the vertex
// attributes of the last `enableVertexAttribs`.
class CCRenderer {
public:
    virtual ~CCRenderer() = default;

    // False for the null renderer: texture names are 0 and nothing reaches a screen.
    virtual bool hasContext() const = 0;
    virtual int maxTextureSize() const = 0;
    virtual bool supportsFramebuffers() const = 0;

    // Textures. `rgba` holds w*h RGBA8888 pixels, or is null for an uninitialised texture.
    // Returns the device name, 0 when there is none.
    virtual GLuint createTexture(int width, int height, const unsigned char* rgba,
                                 const ccTexParams& params) = 0;
    virtual void setTexParameters(GLuint name, const ccTexParams& params) = 0;
    virtual void deleteTexture(GLuint name) = 0;

    // Offscreen targets drawing into a texture. 0 on failure.
    virtual GLuint createFramebuffer(GLuint texture) = 0;
    virtual void deleteFramebuffer(GLuint framebuffer) = 0;
    // Binds `framebuffer` (0 = the window) and returns the one bound before.
    virtual GLuint bindFramebuffer(GLuint framebuffer) = 0;

    virtual void setViewport(int x, int y, int width, int height) = 0;
    virtual void getViewport(int out[4]) const = 0;
    virtual void clear(float r, float g, float b, float a) = 0;

    // Programs by key ("ShaderPositionTextureColor" ...). 0 for an unknown key.
    virtual GLuint programForKey(const char* key) = 0;
    // -1 when the program has no such uniform.
    virtual GLint getUniformLocation(GLuint program, const char* name) = 0;
    virtual void useProgram(GLuint program) = 0;
    virtual void uniform1i(GLint location, GLint value) = 0;
    virtual void uniform4f(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w) = 0;
    virtual void uniformMatrix4fv(GLint location, const GLfloat* columnMajor16) = 0;

    // State.
    virtual void bindTexture2D(GLuint name) = 0;
    virtual void blendFunc(GLenum src, GLenum dst) = 0;
    // Exactly the flagged attributes are enabled afterwards.
    virtual void enableVertexAttribs(unsigned int flags) = 0;
    // Client-side arrays only; the pointer must stay valid until the next draw call returns.
    virtual void vertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized,
                                     GLsizei stride, const GLvoid* pointer) = 0;
    virtual void lineWidth(GLfloat width) = 0;
    virtual void drawArrays(GLenum mode, GLint first, GLsizei count) = 0;

    // Textured, coloured quads with the "ShaderPositionTextureColor" program. A backend may
    // batch them, but flushes before any other call above changes what they would show.
    // `texture` may be null (untextured white). Blending is restored to the default after.
    virtual void drawQuads(const CCTexture2D* texture, const ccV3F_C4B_T2F_Quad* quads, int count,
                           const ccBlendFunc& blend, const kmMat4& mvp) = 0;

    // Frame boundaries, from the director: begin before visiting, end before swapping.
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;
    // Reads back the bound framebuffer as RGBA rows, bottom row first. False without a device.
    virtual bool readPixels(int x, int y, int width, int height, unsigned char* rgbaOut) = 0;
};

// The renderer in use; the null renderer until a backend is installed. Never null.
CCRenderer* ccRenderer();
// Installs `renderer` (owned by the caller, who must keep it alive while installed); null
// reinstalls the null renderer.
void ccSetRenderer(CCRenderer* renderer);

// Creates the platform's GL renderer for the current context, or null when there is none.
// Owned by the caller.
CCRenderer* ccCreatePlatformRenderer();

NS_CC_END
