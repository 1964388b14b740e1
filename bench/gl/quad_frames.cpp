// The GL side of the demo-frame benchmark (see quad_frames.h).
#include <GL/glew.h>

#include "quad_frames.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include "platform/CCEGLView.h"

// Writes recorded quad runs, with the pixels of their textures, to a binary file, or replays them
// with a small GL program. The dump reads textures back through the current context and rebinds
// the 2D texture it found. The replay builds its program, white texture and vertex buffer once at
// construction, and each frame then issues one draw per run from them. Its GL work sits between a
// save and a restore, because the renderer shares the context, which must be current for
// construction, drawing and destruction alike.
USING_NS_CC;

namespace {

// Writes four bytes in the host's own byte order, so a reader has to run with the same endianness.
void writeU32(FILE* f, uint32_t v)
{
    std::fwrite(&v, sizeof v, 1, f);
}

} // namespace

bool qxBenchWriteQuadDump(const char* path, const std::vector<QXBenchQuadRun>& runs)
{
    // Seeding with 0 gives untextured runs index 0; other names follow in order of first use. Runs
    // with textures 7, 0, 7, 9 give {0, 7, 9} and are written with indices 1, 0, 1, 2.
    std::vector<GLuint> names{0};
    for (const auto& run : runs) {
        if (std::find(names.begin(), names.end(), run.texture) == names.end()) {
            names.push_back(run.texture);
        }
    }
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        return false;
    }
    std::fwrite("QXQUADS1", 1, 8, f);
    writeU32(f, static_cast<uint32_t>(names.size()));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    for (GLuint name : names) {
        GLint w = 1, h = 1;
        // Name 0 has no GL image to read, so it keeps these defaults: a single opaque white texel.
        std::vector<unsigned char> rgba(4, 255);
        if (name) {
            glBindTexture(GL_TEXTURE_2D, name);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
            // Clamped the same way as the width and height written below, so the pixel bytes match
            // them: 3 by 2 takes 24. The cast comes first so the product is computed in size_t
            // rather than int.
            rgba.assign(static_cast<size_t>(std::max(w, 1)) * std::max(h, 1) * 4, 0);
            // Rows must come back without padding to fit the buffer. At an alignment of 8, a row 3
            // texels wide would take 16 bytes instead of 12 and overrun it.
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        }
        writeU32(f, static_cast<uint32_t>(std::max(w, 1)));
        writeU32(f, static_cast<uint32_t>(std::max(h, 1)));
        std::fwrite(rgba.data(), 1, rgba.size(), f);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    writeU32(f, static_cast<uint32_t>(runs.size()));
    for (const auto& run : runs) {
        writeU32(f, static_cast<uint32_t>(std::find(names.begin(), names.end(), run.texture) - names.begin()));
        writeU32(f, run.blend.src);
        writeU32(f, run.blend.dst);
        writeU32(f, static_cast<uint32_t>(run.vertices.size()));
        // Vertices go out as raw structs of 28 bytes (16 position, 4 colour, 8 texture
        // coordinate), so the reader needs the same layout.
        std::fwrite(run.vertices.data(), sizeof(QXBenchVertex), run.vertices.size(), f);
    }
    return std::fclose(f) == 0;
}

struct QXBenchSameWindowReplay::State {
    explicit State(const std::vector<QXBenchQuadRun>& runs)
    {
        const char* vs = "#version 120\nattribute vec4 a_position;\nattribute vec4 a_color;\nattribute vec2 a_texCoord;\n"
                         "uniform mat4 CC_MVPMatrix;\nvarying vec4 v_color;\nvarying vec2 v_texCoord;\n"
                         "void main() { gl_Position = CC_MVPMatrix * a_position; v_color = a_color; v_texCoord = a_texCoord; }\n";
        const char* fs = "#version 120\nuniform sampler2D CC_Texture0;\nvarying vec4 v_color;\nvarying vec2 v_texCoord;\n"
                         "void main() { gl_FragColor = v_color * texture2D(CC_Texture0, v_texCoord); }\n";
        // Taken before the first bind, since the setup below changes the current program, texture
        // and array buffer.
        Saved saved = save();
        m_program = glCreateProgram();
        for (GLenum type : {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER}) {
            const GLuint shader = glCreateShader(type);
            const char* source = type == GL_VERTEX_SHADER ? vs : fs;
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(m_program, shader);
            // An attached shader is only marked for deletion here; GL frees it along with the
            // program.
            glDeleteShader(shader);
        }
        // Attribute locations take effect at link time, so they are bound before it. frame(),
        // save() and restore() all rely on these being 0, 1 and 2.
        glBindAttribLocation(m_program, 0, "a_position");
        glBindAttribLocation(m_program, 1, "a_color");
        glBindAttribLocation(m_program, 2, "a_texCoord");
        glLinkProgram(m_program);
        // glUniform calls act on the program in use, so it must be current before the matrix and
        // sampler are set.
        glUseProgram(m_program);
        const GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        glUniformMatrix4fv(glGetUniformLocation(m_program, "CC_MVPMatrix"), 1, GL_FALSE, identity);
        glUniform1i(glGetUniformLocation(m_program, "CC_Texture0"), 0);
        const unsigned char white[4] = {255, 255, 255, 255};
        glGenTextures(1, &m_white);
        glBindTexture(GL_TEXTURE_2D, m_white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // The default minifying filter expects mipmaps; with only level 0 the texture would be
        // incomplete and not sample as white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        std::vector<QXBenchVertex> all;
        for (const auto& run : runs) {
            // The offset is the number of vertices gathered so far: runs of 6, 12 and 6 start at
            // 0, 6 and 18. Swapping texture 0 for the white one lets a single shader draw every
            // run.
            m_runs.push_back(Run{run.texture ? run.texture : m_white, run.blend, static_cast<GLint>(all.size()),
                                 static_cast<GLsizei>(run.vertices.size())});
            all.insert(all.end(), run.vertices.begin(), run.vertices.end());
        }
        glGenBuffers(1, &m_buffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        // GL copies the vertices here, so the local vector can go when the constructor ends.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(QXBenchVertex)), all.data(),
                     GL_STATIC_DRAW);
        restore(saved);
    }
    ~State()
    {
        glDeleteBuffers(1, &m_buffer);
        glDeleteTextures(1, &m_white);
        glDeleteProgram(m_program);
    }

    void frame(CCEGLView* view)
    {
        view->pollEvents();
        Saved saved = save();
        glUseProgram(m_program);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        const GLsizei stride = sizeof(QXBenchVertex);
        for (GLuint i = 0; i < 3; ++i) {
            glEnableVertexAttribArray(i);
        }
        // With a buffer bound, the pointer arguments are byte offsets into it: 0, 16 and 20.
        // Colour bytes are normalized, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QXBenchVertex, position)));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(QXBenchVertex, color)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QXBenchVertex, texCoord)));
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Runs are drawn in recorded order, because blending makes the result depend on what is
        // already there.
        for (const Run& run : m_runs) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            glBlendFunc(run.blend.src, run.blend.dst);
            glDrawArrays(GL_TRIANGLES, run.first, run.count);
        }
        restore(saved);
        view->swapBuffers();
    }

    struct Run {
        GLuint texture;
        ccBlendFunc blend;
        GLint first;
        GLsizei count;
    };
    // One vertex attribute array's settings, held as the GLint values the queries return and cast
    // back when restored.
    struct Attrib {
        GLint enabled, size, type, normalized, stride;
        void* pointer;
    };
    struct Saved {
        GLint program, texture, buffer, src, dst;
        Attrib attribs[3];
    };
    static Saved save()
    {
        Saved s{};
        glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.buffer);
        glGetIntegerv(GL_BLEND_SRC_RGB, &s.src);
        glGetIntegerv(GL_BLEND_DST_RGB, &s.dst);
        for (GLuint i = 0; i < 3; ++i) {
            Attrib& a = s.attribs[i];
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &a.enabled);
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_TYPE, &a.type);
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &a.normalized);
            glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &a.stride);
            glGetVertexAttribPointerv(i, GL_VERTEX_ATTRIB_ARRAY_POINTER, &a.pointer);
        }
        return s;
    }
    static void restore(const Saved& s)
    {
        // glVertexAttribPointer records whichever buffer is bound when it is called. With 0 bound,
        // the saved pointers are taken as client memory addresses, so this suits arrays that were
        // set up without a buffer object.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        for (GLuint i = 0; i < 3; ++i) {
            const Attrib& a = s.attribs[i];
            glVertexAttribPointer(i, a.size, static_cast<GLenum>(a.type), static_cast<GLboolean>(a.normalized), a.stride,
                                  a.pointer);
            if (a.enabled) {
                glEnableVertexAttribArray(i);
            } else {
                glDisableVertexAttribArray(i);
            }
        }
        // Bound only after the attribute pointers are set; changing this binding later does not
        // alter them.
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(s.buffer));
        glUseProgram(static_cast<GLuint>(s.program));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(s.texture));
        glBlendFunc(static_cast<GLenum>(s.src), static_cast<GLenum>(s.dst));
    }

    GLuint m_program = 0;
    GLuint m_white = 0;
    GLuint m_buffer = 0;
    std::vector<Run> m_runs;
};

QXBenchSameWindowReplay::QXBenchSameWindowReplay(const std::vector<QXBenchQuadRun>& runs)
    : m_state(new State(runs))
{
}

// Defined here, where State is a complete type, because unique_ptr needs that to delete it.
QXBenchSameWindowReplay::~QXBenchSameWindowReplay() = default;

void QXBenchSameWindowReplay::frame(CCEGLView* view)
{
    m_state->frame(view);
}
