#pragma once
#include <map>
#include <string>
#include <vector>
#include "render/CCRenderer.h"

NS_CC_BEGIN

// One draw as the null renderer saw it.
struct CCDrawRecord {
    enum Kind { Arrays, Quads, Clear };
    Kind kind = Arrays;
    std::string program;          // key of the program in use ("" when none)
    GLenum mode = 0;              // GL primitive (quads record GL_TRIANGLE_STRIP per quad)
    int count = 0;                // vertices drawn (quads: 4 per quad)
    int positionSize = 0;         // components per position (2 or 3)
    std::vector<float> positions; // positionSize floats per vertex
    std::vector<float> texCoords; // 2 per vertex, when enabled
    std::vector<unsigned char> colors; // 4 per vertex, when enabled and bytes
    std::map<std::string, std::vector<float>> uniforms; // values set on the program so far
    kmMat4 mvp{};                 // the last CC_MVPMatrix set, or the quads' matrix
    const CCTexture2D* texture = nullptr; // quads only
    GLuint textureName = 0;
    ccBlendFunc blend = kCCBlendFuncPremultiplied;
    float clearColor[4] = {0, 0, 0, 0};
};

// Draws nothing. With recording on, it keeps a log of every draw so tests can check what the
// engine and game code asked for. Programs get stable fake names and uniform locations.
class CCNullRenderer : public CCRenderer {
public:
    CCNullRenderer();

    void setRecording(bool on) { m_recording = on; }
    bool isRecording() const { return m_recording; }
    const std::vector<CCDrawRecord>& drawLog() const { return m_log; }
    void clearDrawLog() { m_log.clear(); }
    unsigned int textureCount() const { return m_liveTextures; }
    void setSupportsFramebuffers(bool on) { m_framebuffers = on; }

    bool hasContext() const override { return false; }
    int maxTextureSize() const override { return 4096; }
    bool supportsFramebuffers() const override { return m_framebuffers; }
    GLuint createTexture(int width, int height, const unsigned char* rgba, const ccTexParams& params) override;
    void setTexParameters(GLuint, const ccTexParams&) override {}
    void deleteTexture(GLuint name) override;
    GLuint createFramebuffer(GLuint texture) override;
    void deleteFramebuffer(GLuint) override {}
    GLuint bindFramebuffer(GLuint framebuffer) override;
    void setViewport(int x, int y, int width, int height) override;
    void getViewport(int out[4]) const override;
    void clear(float r, float g, float b, float a) override;
    GLuint programForKey(const char* key) override;
    GLint getUniformLocation(GLuint program, const char* name) override;
    void useProgram(GLuint program) override { m_program = program; }
    void uniform1i(GLint location, GLint value) override;
    void uniform4f(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w) override;
    void uniformMatrix4fv(GLint location, const GLfloat* m) override;
    void bindTexture2D(GLuint name) override { m_texture = name; }
    void blendFunc(GLenum src, GLenum dst) override { m_blend = ccBlendFunc{src, dst}; }
    void enableVertexAttribs(unsigned int flags) override { m_enabled = flags; }
    void vertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized,
                             GLsizei stride, const GLvoid* pointer) override;
    void lineWidth(GLfloat) override {}
    void drawArrays(GLenum mode, GLint first, GLsizei count) override;
    void drawQuads(const CCTexture2D* texture, const ccV3F_C4B_T2F_Quad* quads, int count,
                   const ccBlendFunc& blend, const kmMat4& mvp) override;
    void beginFrame() override {}
    void endFrame() override {}
    bool readPixels(int, int, int, int, unsigned char*) override { return false; }

    // State as the device would hold it, for checks of the between-draws contract.
    ccBlendFunc currentBlend() const { return m_blend; }
    unsigned int enabledAttribs() const { return m_enabled; }
    GLuint currentProgram() const { return m_program; }
    // Key of a program name, "" for an unknown one.
    std::string programKey(GLuint program) const;

private:
    struct Attrib {
        GLint size = 0;
        GLenum type = 0;
        GLsizei stride = 0;
        const GLvoid* pointer = nullptr;
    };
    struct Program {
        std::string key;
        std::map<std::string, GLint> locations;
        std::map<GLint, std::string> names;
        std::map<std::string, std::vector<float>> values;
    };
    Program* program(GLuint name);
    void setUniform(GLint location, std::vector<float> values);

    bool m_recording = false;
    bool m_framebuffers = true;
    std::vector<CCDrawRecord> m_log;
    std::vector<Program> m_programs;
    GLuint m_program = 0;
    GLuint m_texture = 0;
    GLuint m_framebuffer = 0;
    GLuint m_nextFramebuffer = 1;
    unsigned int m_liveTextures = 0;
    unsigned int m_enabled = 0;
    ccBlendFunc m_blend = kCCBlendFuncPremultiplied;
    Attrib m_attribs[3];
    int m_viewport[4] = {0, 0, 0, 0};
};

// The process-wide null renderer (the default one).
CCNullRenderer* ccNullRenderer();

NS_CC_END
