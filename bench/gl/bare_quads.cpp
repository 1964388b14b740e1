// The bare program beside which the window figures of the player are measured: SDL2, GLEW and
// OpenGL alone, no engine and no game. It opens the window as the player's SDL backend does (x11
// driver, hidden 640 x 480 resizable window, GL 2.1 with double buffer and 8-bit channels,
// swap interval 1, then 60% of the monitor, centred, shown and raised) and draws textured
// coloured quads with the same kind of shader, blending and triangle lists, every frame.
//
//   bare_quads --replay FILE   the textures and quads the player drew in one frame, in its order
//                              (written by bench_demo_frame --dump FILE)
//   bare_quads --quads N       N quads of 64 x 64 pixels from one generated 256 x 256 texture
//   --frames F                 frames to time after --warmup W (default 300 after 60)
//   --first-frame              log "[bare] first frame" after the first frame's draws and exit
//
// The quads are uploaded once into a buffer object: the cheapest way GL offers to draw the same
// quads again, which is what the player's frame is held against.
#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Loads or generates a frame of textured triangles, uploads it once, then replays it and prints
// the median time of a pass. readReplay or makeQuads fills a Frame before any window exists; main
// then opens the window and its GL context, program() builds the shader and leaves it in use, and
// upload() turns the pixels and vertices into GL objects. Each drawFrame relies on the state those
// two left bound and changes only the texture and blending from run to run.
struct Vertex {
    float position[4];
    unsigned char color[4];
    float texCoord[2];
};
// 16 bytes of position, 4 of colour and 8 of texture coordinates, without padding. readReplay
// reads whole arrays of Vertex straight from the file, so any change of field order or size here
// breaks that reading.
static_assert(sizeof(Vertex) == 28, "packed as the dump writes it");

// Starts as a single white pixel. The name stays 0 until upload() creates the GL texture, and
// upload() also empties rgba.
struct Texture {
    int width = 1;
    int height = 1;
    std::vector<unsigned char> rgba{255, 255, 255, 255};
    GLuint name = 0;
};

// One draw call: texture is an index into Frame::textures, first and count are in vertices, not
// bytes or quads. The default factors expect colours already multiplied by alpha.
struct Run {
    uint32_t texture = 0;
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;
    GLint first = 0;
    GLsizei count = 0;
};

// The runs refer to the textures and vertices by index, so both may grow while loading but must
// not be reordered.
struct Frame {
    std::vector<Texture> textures;
    std::vector<Run> runs;
    std::vector<Vertex> vertices;
};

// The matrix is set to identity in program(), so positions must arrive in clip space already, as
// makeQuads computes them.
const char* const kVertexShader = R"(#version 120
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
const char* const kFragmentShader = R"(#version 120
uniform sampler2D CC_Texture0;
varying vec4 v_color;
varying vec2 v_texCoord;
void main()
{
    gl_FragColor = v_color * texture2D(CC_Texture0, v_texCoord);
}
)";

// Reads in the byte order of the machine; a short read gives false.
bool readU32(FILE* f, uint32_t& v)
{
    return std::fread(&v, sizeof v, 1, f) == 1;
}

// The dump: "QXQUADS1", texture count, each texture (width, height, RGBA rows), run count, each
// run (texture index, blend source, blend destination, vertex count, vertices).
bool readReplay(const char* path, Frame& frame)
{
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        std::fprintf(stderr, "[bare] cannot open %s\n", path);
        return false;
    }
    char magic[8];
    uint32_t textures = 0;
    bool ok = std::fread(magic, 1, 8, f) == 8 && std::memcmp(magic, "QXQUADS1", 8) == 0 && readU32(f, textures) &&
              textures < 4096;
    // A failed read or a size out of range clears ok, which ends this loop and skips all later
    // reading. The frame may then be partly filled, so the caller must drop it when false is
    // returned.
    for (uint32_t i = 0; ok && i < textures; ++i) {
        Texture t;
        uint32_t w = 0, h = 0;
        ok = readU32(f, w) && readU32(f, h) && w > 0 && h > 0 && w <= 8192 && h <= 8192;
        if (ok) {
            t.width = static_cast<int>(w);
            t.height = static_cast<int>(h);
            t.rgba.resize(static_cast<size_t>(w) * h * 4);
            ok = std::fread(t.rgba.data(), 1, t.rgba.size(), f) == t.rgba.size();
            frame.textures.push_back(std::move(t));
        }
    }
    uint32_t runs = 0;
    ok = ok && readU32(f, runs) && runs < 1000000;
    for (uint32_t i = 0; ok && i < runs; ++i) {
        uint32_t texture = 0, src = 0, dst = 0, count = 0;
        ok = readU32(f, texture) && readU32(f, src) && readU32(f, dst) && readU32(f, count) &&
             texture < frame.textures.size() && count < 10000000;
        if (ok) {
            Run run;
            run.texture = texture;
            run.src = src;
            run.dst = dst;
            // Taken before the resize below: if earlier runs hold 12 vertices, this one starts at
            // vertex 12.
            run.first = static_cast<GLint>(frame.vertices.size());
            run.count = static_cast<GLsizei>(count);
            frame.vertices.resize(frame.vertices.size() + count);
            ok = std::fread(&frame.vertices[run.first], sizeof(Vertex), count, f) == count;
            frame.runs.push_back(run);
        }
    }
    std::fclose(f);
    if (!ok) {
        std::fprintf(stderr, "[bare] %s is not a quad dump\n", path);
    }
    return ok;
}

// N quads of 64 x 64 pixels laid in rows over a 1152 x 648 window, one texture, one run.
void makeQuads(int n, Frame& frame)
{
    Texture t;
    t.width = t.height = 256;
    t.rgba.resize(256 * 256 * 4);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            unsigned char* p = &t.rgba[(y * 256 + x) * 4];
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            p[2] = 128;
            // Squares of 32 pixels alternate between opaque and half alpha, so the blending has
            // partly transparent texels to work on.
            p[3] = ((x / 32 + y / 32) % 2) ? 255 : 128;
        }
    }
    frame.textures.push_back(std::move(t));
    // Scales pixels to clip space, which is 2 units wide and high: x = 0 becomes -1, 576 becomes 0
    // and 1152 becomes 1.
    const float sx = 2.0f / 1152.0f, sy = 2.0f / 648.0f;
    for (int i = 0; i < n; ++i) {
        // The moduli are 1152 - 64 and 648 - 64, so a quad never leaves the window. Quad 30 lands
        // at x = 1110 % 1088 = 22, y = 1590 % 584 = 422.
        const float x = static_cast<float>((i * 37) % 1088), y = static_cast<float>((i * 53) % 584);
        auto vertex = [&](float px, float py, float u, float v) {
            Vertex out{{px * sx - 1.0f, py * sy - 1.0f, 0.0f, 1.0f}, {255, 255, 255, 255}, {u, v}};
            frame.vertices.push_back(out);
        };
        // Two triangles sharing a diagonal, six vertices a quad. y grows upwards here, so v = 0 at
        // y + 64 puts the first texture row at the top.
        vertex(x, y + 64, 0, 0);
        vertex(x, y, 0, 1);
        vertex(x + 64, y + 64, 1, 0);
        vertex(x + 64, y + 64, 1, 0);
        vertex(x, y, 0, 1);
        vertex(x + 64, y, 1, 1);
    }
    frame.runs.push_back(Run{0, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, 0, static_cast<GLsizei>(frame.vertices.size())});
}

// Gives 0 on a compile error, which GL never uses as the name of a shader.
GLuint compile(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

GLuint program()
{
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) {
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Locations take effect only at link time, so they are bound first; upload() relies on the
    // same 0, 1 and 2.
    glBindAttribLocation(p, 0, "a_position");
    glBindAttribLocation(p, 1, "a_color");
    glBindAttribLocation(p, 2, "a_texCoord");
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        return 0;
    }
    // glUniform calls act on the program in use, so this must precede them.
    glUseProgram(p);
    const GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(p, "CC_MVPMatrix"), 1, GL_FALSE, identity);
    glUniform1i(glGetUniformLocation(p, "CC_Texture0"), 0);
    return p;
}

void upload(Frame& frame)
{
    for (Texture& t : frame.textures) {
        glGenTextures(1, &t.name);
        glBindTexture(GL_TEXTURE_2D, t.name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
        // Only level 0 is uploaded. GL's default minifying filter needs mipmaps, and without this
        // line the texture would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The pixels live in GL now, as the player's textures do.
        std::vector<unsigned char>().swap(t.rgba);
    }
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    // The attribute pointers below record offsets into the buffer bound at that moment, so it must
    // be bound before them.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.vertices.size() * sizeof(Vertex)),
                 frame.vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    // Normalized: a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, texCoord)));
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
}

// Events, clear, the runs, swap: what one loop pass of a GL program has to do.
void drawFrame(SDL_Window* window, const Frame& frame, bool& quit, bool logFirst)
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Sticky: once a quit event is seen, later events cannot clear it, and the loops in main
        // stop after this frame.
        quit = quit || event.type == SDL_QUIT;
    }
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (const Run& run : frame.runs) {
        glBindTexture(GL_TEXTURE_2D, frame.textures[run.texture].name);
        glBlendFunc(run.src, run.dst);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
    if (logFirst) {
        std::fprintf(stderr, "[bare] first frame\n");
    }
    // With swap interval 1 this can wait for the display, and main's timing includes that wait.
    SDL_GL_SwapWindow(window);
}

// Takes a copy, so the caller's order survives the sort. An even count averages the middle two: 1,
// 2, 3, 4 gives 2.5. Empty input gives 0, as when the window is closed during warm-up.
double median(std::vector<double> v)
{
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    const char* replay = nullptr;
    int quads = 0;
    int frames = 300;
    int warmup = 60;
    bool firstFrameOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option missing its value fails this test and falls through to the usage message.
        if (arg == "--replay" && i + 1 < argc) {
            replay = argv[++i];
        } else if (arg == "--quads" && i + 1 < argc) {
            quads = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--frames" && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--warmup" && i + 1 < argc) {
            warmup = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--first-frame") {
            firstFrameOnly = true;
        } else {
            std::fprintf(stderr, "usage: %s (--replay FILE | --quads N) [--frames F] [--warmup W] [--first-frame]\n",
                         argv[0]);
            return 2;
        }
    }

    Frame frame;
    // makeQuads returns nothing, so the comma supplies false for success. --replay wins if both
    // sources are given; with neither, quads is 0 and each frame only clears.
    if (replay ? !readReplay(replay, frame) : (makeQuads(quads, frame), false)) {
        return 1;
    }

    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "[bare] no video: %s\n", SDL_GetError());
        return 1;
    }
    // These attributes apply to windows and contexts created afterwards, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("bare quads", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    // glewInit needs a current context, which SDL_GL_CreateContext has just made; the order of the
    // tests matters.
    if (!context || glewInit() != GLEW_OK || !GLEW_VERSION_2_1) {
        std::fprintf(stderr, "[bare] no GL 2.1 window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(1);
    SDL_Rect monitor{0, 0, 1920, 1080};
    SDL_GetDisplayBounds(0, &monitor);
    // Multiplies first, since 6 / 10 is 0 in integers. A 1920 x 1080 monitor gives 1152 x 648, the
    // size makeQuads assumes.
    const int w = monitor.w * 6 / 10, h = monitor.h * 6 / 10;
    SDL_SetWindowSize(window, w, h);
    SDL_SetWindowPosition(window, monitor.x + monitor.w / 2 - w / 2, monitor.y + monitor.h / 2 - h / 2);
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    int dw = w, dh = h;
    // The drawable can have more pixels than the window's nominal size on high-density displays,
    // and glViewport counts pixels.
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    glViewport(0, 0, dw, dh);

    if (!program()) {
        std::fprintf(stderr, "[bare] the shader does not build\n");
        return 1;
    }
    upload(frame);

    bool quit = false;
    // Drawn apart from the loops, so its one-time costs stay out of the figures.
    drawFrame(window, frame, quit, true);
    if (!firstFrameOnly) {
        for (int i = 0; i < warmup && !quit; ++i) {
            drawFrame(window, frame, quit, false);
        }
        std::vector<double> ms;
        ms.reserve(frames);
        for (int i = 0; i < frames && !quit; ++i) {
            const auto start = std::chrono::steady_clock::now();
            drawFrame(window, frame, quit, false);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        size_t vertices = frame.vertices.size();
        // Prints the frames really timed, which are fewer than asked for if the window was closed
        // early.
        std::printf("bare quads=%zu draw_calls=%zu frames=%zu frame_ms=%.3f\n", vertices / 6, frame.runs.size(),
                    ms.size(), median(ms));
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
