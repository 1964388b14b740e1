#pragma once
#include <map>
#include <string>
#include <vector>
#include "render/CCRenderer.h"

NS_CC_BEGIN

// The renderer over OpenGL 2.1 (compatibility context, GLEW initialised by the window).
// Quads are transformed on the CPU and collected while texture and blend stay the same, so a
// run of sprites from one atlas costs one draw call; any other call flushes first. State set
// through the renderer is kept as the caller left it: a flush restores program, texture,
// attributes and their pointers, and the default blend.
class CCGLRenderer : public CCRenderer {
public:
    // Null, logged, when the sprites' program cannot be built. The other built-in programs are
    // linked on their first `programForKey` (0, logged, when they cannot be).
    static CCGLRenderer* create();
    ~CCGLRenderer() override;

    // Draw calls issued to GL during the last finished frame, and so far in this one.
    unsigned int lastFrameDrawCalls() const { return m_lastFrameDraws; }
    unsigned int drawCallsThisFrame() const { return m_frameDraws; }
    // Quads handed to drawQuads during the last finished frame (sprites, glyphs, particles).
    unsigned int lastFrameQuads() const { return m_lastFrameQuads; }

    bool hasContext() const override { return true; }
    int maxTextureSize() const override { return m_maxTextureSize; }
    bool supportsFramebuffers() const override { return m_framebuffers; }
    GLuint createTexture(int width, int height, const unsigned char* rgba, const ccTexParams& params) override;
    void setTexParameters(GLuint name, const ccTexParams& params) override;
    void deleteTexture(GLuint name) override;
    GLuint createFramebuffer(GLuint texture) override;
    void deleteFramebuffer(GLuint framebuffer) override;
    GLuint bindFramebuffer(GLuint framebuffer) override;
    void setViewport(int x, int y, int width, int height) override;
    void getViewport(int out[4]) const override;
    void clear(float r, float g, float b, float a) override;
    GLuint programForKey(const char* key) override;
    GLint getUniformLocation(GLuint program, const char* name) override;
    void useProgram(GLuint program) override;
    void uniform1i(GLint location, GLint value) override;
    void uniform4f(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w) override;
    void uniformMatrix4fv(GLint location, const GLfloat* columnMajor16) override;
    void bindTexture2D(GLuint name) override;
    void blendFunc(GLenum src, GLenum dst) override;
    void enableVertexAttribs(unsigned int flags) override;
    void vertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized,
                             GLsizei stride, const GLvoid* pointer) override;
    void lineWidth(GLfloat width) override;
    void drawArrays(GLenum mode, GLint first, GLsizei count) override;
    void drawQuads(const CCTexture2D* texture, const ccV3F_C4B_T2F_Quad* quads, int count,
                   const ccBlendFunc& blend, const kmMat4& mvp) override;
    void beginFrame() override;
    void endFrame() override;
    bool readPixels(int x, int y, int width, int height, unsigned char* rgbaOut) override;

private:
    struct Attrib {
        GLint size = 0;
        GLenum type = 0;
        GLboolean normalized = 0;
        GLsizei stride = 0;
        const GLvoid* pointer = nullptr;
    };
    struct BatchVertex {
        GLfloat position[4];
        GLubyte color[4];
        GLfloat texCoord[2];
    };

    CCGLRenderer() = default;
    bool init();
    void flush();
    void applyAttribs(unsigned int flags);
    void resetState();

    std::map<std::string, GLuint> m_programs;
    // The batch's program and its CC_MVPMatrix, looked up once rather than at every flush.
    GLuint m_quadProgram = 0;
    GLint m_quadMvpLocation = -1;
    GLuint m_whiteTexture = 0;
    int m_maxTextureSize = 0;
    bool m_framebuffers = false;

    // State as the renderer's callers set it.
    GLuint m_program = 0;
    GLuint m_texture = 0;
    unsigned int m_attribFlags = 0;
    unsigned int m_glAttribFlags = 0;
    Attrib m_attribs[3];
    ccBlendFunc m_blend{1, 0x0303};
    GLuint m_framebuffer = 0;
    int m_viewport[4] = {0, 0, 0, 0};

    // The pending batch.
    std::vector<BatchVertex> m_batch;
    GLuint m_batchTexture = 0;
    ccBlendFunc m_batchBlend{1, 0x0303};

    unsigned int m_frameDraws = 0;
    unsigned int m_lastFrameDraws = 0;
    unsigned int m_frameQuads = 0;
    unsigned int m_lastFrameQuads = 0;
};

NS_CC_END
