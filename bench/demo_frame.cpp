// The demo game's world in the player's own window, opened without clicks: the process entry's
// set-up, the application delegate's launch and deferred loading driven frame by frame, then the
// main menu's "Play" link followed as its button would. Needs a display (bench/run_window_benchmarks.sh
// starts Xvfb); the store goes where XDG_DATA_HOME points.
//
//   bench_demo_frame [--frames F] [--warmup W] [--dump FILE]
//       After W warm-up frames, records the quads the GL renderer draws in one frame (written
//       to FILE for `bare_quads --replay`), then times F whole frames of the world (events,
//       update, draw into the GL renderer, swap), the update part of each alone, and, in
//       blocks of 30 in turn with them, the recorded quads drawn bare in this same window.
//   bench_demo_frame --session F
//       A demo session for the peak-memory figure: loading, menu, then F frames of the world
//       with the move-right action held (the hero walks through the coins and the checkpoint
//       into the guard).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/QXPAppDelegate.h"
#include "app/QXPPlayerProcess.h"
#include "base/CCObject.h"
#include "director/CCDirector.h"
#include "host/store/QXPSettingsController.h"
#include "input/CCKeypadDispatcher.h"
#include "input/CCOISBridge.h"
#include "model/QXModelController.h"
#include "model/QXModelGeneralSettings.h"
#include "platform/CCEGLView.h"
#include "render/CCRenderer.h"
#include "render/CCTexture2D.h"
#include "render/gl/CCGLRenderer.h"
#include "runtime/QXPInputController.h"
#include "runtime/QXPKeypadForwarder.h"
#include "screens/QXPScreen.h"
#include "screens/QXPScreenFlow.h"
#include "screens/QXPScreenUi.h"
#include "world/QXWorldObjects.h"
#include "gl/quad_frames.h"

USING_NS_CC;

namespace {

using Clock = std::chrono::steady_clock;

const float kFrameTime = 1.0f / 60.0f;

double msSince(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> v)
{
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Forwards every call to the GL renderer. It marks when the draw part of a frame begins (the
// update part ends there) and, for one frame on request, keeps the quads as GL receives them
// (positions already multiplied by their matrix) for the bare program to draw again.
class FrameRecorder : public CCRenderer {
public:
    using Vertex = QXBenchVertex;
    using Run = QXBenchQuadRun;

    explicit FrameRecorder(CCRenderer* inner) : m_inner(inner) {}

    Clock::time_point drawStart() const { return m_drawStart; }
    void record(bool on) { m_recording = on; }
    const std::vector<Run>& runs() const { return m_runs; }
    unsigned int otherDraws() const { return m_otherDraws; }

    bool hasContext() const override { return m_inner->hasContext(); }
    int maxTextureSize() const override { return m_inner->maxTextureSize(); }
    bool supportsFramebuffers() const override { return m_inner->supportsFramebuffers(); }
    GLuint createTexture(int width, int height, const unsigned char* rgba, const ccTexParams& params) override
    {
        return m_inner->createTexture(width, height, rgba, params);
    }
    void setTexParameters(GLuint name, const ccTexParams& params) override { m_inner->setTexParameters(name, params); }
    void deleteTexture(GLuint name) override { m_inner->deleteTexture(name); }
    GLuint createFramebuffer(GLuint texture) override { return m_inner->createFramebuffer(texture); }
    void deleteFramebuffer(GLuint framebuffer) override { m_inner->deleteFramebuffer(framebuffer); }
    GLuint bindFramebuffer(GLuint framebuffer) override { return m_inner->bindFramebuffer(framebuffer); }
    void setViewport(int x, int y, int width, int height) override { m_inner->setViewport(x, y, width, height); }
    void getViewport(int out[4]) const override { m_inner->getViewport(out); }
    void clear(float r, float g, float b, float a) override { m_inner->clear(r, g, b, a); }
    GLuint programForKey(const char* key) override { return m_inner->programForKey(key); }
    GLint getUniformLocation(GLuint program, const char* name) override
    {
        return m_inner->getUniformLocation(program, name);
    }
    void useProgram(GLuint program) override { m_inner->useProgram(program); }
    void uniform1i(GLint location, GLint value) override { m_inner->uniform1i(location, value); }
    void uniform4f(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w) override
    {
        m_inner->uniform4f(location, x, y, z, w);
    }
    void uniformMatrix4fv(GLint location, const GLfloat* m) override { m_inner->uniformMatrix4fv(location, m); }
    void bindTexture2D(GLuint name) override { m_inner->bindTexture2D(name); }
    void blendFunc(GLenum src, GLenum dst) override { m_inner->blendFunc(src, dst); }
    void enableVertexAttribs(unsigned int flags) override { m_inner->enableVertexAttribs(flags); }
    void vertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                             const GLvoid* pointer) override
    {
        m_inner->vertexAttribPointer(index, size, type, normalized, stride, pointer);
    }
    void lineWidth(GLfloat width) override { m_inner->lineWidth(width); }
    void drawArrays(GLenum mode, GLint first, GLsizei count) override
    {
        m_otherDraws += m_recording && count > 0;
        m_inner->drawArrays(mode, first, count);
    }
    void drawQuads(const CCTexture2D* texture, const ccV3F_C4B_T2F_Quad* quads, int count, const ccBlendFunc& blend,
                   const kmMat4& mvp) override
    {
        if (m_recording && quads && count > 0) {
            keep(texture, quads, count, blend, mvp);
        }
        m_inner->drawQuads(texture, quads, count, blend, mvp);
    }
    void beginFrame() override
    {
        m_drawStart = Clock::now();
        if (m_recording) {
            m_runs.clear();
            m_otherDraws = 0;
        }
        m_inner->beginFrame();
    }
    void endFrame() override { m_inner->endFrame(); }
    bool readPixels(int x, int y, int width, int height, unsigned char* rgbaOut) override
    {
        return m_inner->readPixels(x, y, width, height, rgbaOut);
    }

private:
    void keep(const CCTexture2D* texture, const ccV3F_C4B_T2F_Quad* quads, int count, const ccBlendFunc& blend,
              const kmMat4& mvp)
    {
        const GLuint name = texture ? texture->getName() : 0;
        if (m_runs.empty() || m_runs.back().texture != name || m_runs.back().blend.src != blend.src ||
            m_runs.back().blend.dst != blend.dst) {
            Run run;
            run.texture = name;
            run.blend = blend;
            m_runs.push_back(std::move(run));
        }
        std::vector<Vertex>& out = m_runs.back().vertices;
        const float* m = mvp.mat;
        auto put = [&out, m](const ccV3F_C4B_T2F& v) {
            Vertex o;
            for (int i = 0; i < 4; ++i) {
                o.position[i] = m[i] * v.vertices.x + m[4 + i] * v.vertices.y + m[8 + i] * v.vertices.z + m[12 + i];
            }
            o.color[0] = v.colors.r;
            o.color[1] = v.colors.g;
            o.color[2] = v.colors.b;
            o.color[3] = v.colors.a;
            o.texCoord[0] = v.texCoords.u;
            o.texCoord[1] = v.texCoords.v;
            out.push_back(o);
        };
        for (int i = 0; i < count; ++i) {
            put(quads[i].tl);
            put(quads[i].bl);
            put(quads[i].tr);
            put(quads[i].tr);
            put(quads[i].bl);
            put(quads[i].br);
        }
    }

    CCRenderer* m_inner;
    Clock::time_point m_drawStart = Clock::now();
    bool m_recording = false;
    std::vector<Run> m_runs;
    unsigned int m_otherDraws = 0;
};

// Frames until `done`, at most `limit`; false when the limit came first or the loop stopped.
template <class Done>
bool framesUntil(Done done, int limit)
{
    CCDirector* director = CCDirector::sharedDirector();
    for (int i = 0; i < limit; ++i) {
        if (!director->stepFrame(kFrameTime)) {
            return false;
        }
        if (done()) {
            return true;
        }
    }
    return false;
}

int fail(const char* what)
{
    std::fprintf(stderr, "bench_demo_frame: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    int frames = 300;
    int warmup = 240;
    int session = 0;
    const char* dump = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--warmup" && i + 1 < argc) {
            warmup = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--dump" && i + 1 < argc) {
            dump = argv[++i];
        } else if (arg == "--session" && i + 1 < argc) {
            session = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--frames F] [--warmup W] [--dump FILE] | --session F\n", argv[0]);
            return 2;
        }
    }
    if (chdir(QX_BENCH_DEMO) != 0) {
        return fail("no demo folder");
    }

    // The process entry's set-up, in a fixed window mode.
    QXPPlayerProcess process(QXPPlayerProcess::WindowMode::kWindowed);
    if (!process.open()) {
        return fail("the player could not start");
    }
    QXPAppDelegate& app = process.app();
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    CCDirector* director = CCDirector::sharedDirector();

    // The launch, the loading screen's frames until the menu runs, then the menu's "Play".
    if (!app.applicationDidFinishLaunching()) {
        return fail("the launch failed");
    }
    QXPScreenFlow* flow = QXPScreenFlow::sharedScreenFlow();
    auto menu = [flow]() { return dynamic_cast<QXPScreenUi*>(flow->currentUiScreen()); };
    if (!framesUntil([&] { return app.isLoadFinished() && menu() && !menu()->isLoading(); }, 20000) ||
        !framesUntil([&] { return director->getRunningScene() == flow->cachedNode(); }, 10)) {
        return fail("the menu did not open");
    }
    menu()->navigateTo("Play", 0, true, 2, false);
    if (!framesUntil([&] { return flow->currentScreenScene() && director->getRunningScene() == flow->cachedNode(); },
                     10)) {
        return fail("the world did not open");
    }

    int result = 0;
    if (session) {
        // The update part of each frame while playing is timed too.
        CCRenderer* gl = ccRenderer();
        FrameRecorder recorder(gl);
        ccSetRenderer(&recorder);
        Clock::time_point tickStart;
        director->addTickPrelude([&tickStart] { tickStart = Clock::now(); });
        std::vector<double> updateMs;
        QXPInputController::currentInputController()->actionPressed(kActionMoveRight, nullptr);
        for (int i = 0; i < session && director->stepFrame(kFrameTime); ++i) {
            updateMs.push_back(msSince(tickStart, recorder.drawStart()));
        }
        director->clearTickPreludes();
        ccSetRenderer(gl);
        std::sort(updateMs.begin(), updateMs.end());
        std::printf("ours session frames=%zu update_ms=%.3f update_p99_ms=%.3f\n", updateMs.size(), median(updateMs),
                    updateMs.empty() ? 0.0 : updateMs[updateMs.size() * 99 / 100]);
    } else {
        framesUntil([] { return false; }, warmup);
        auto* gl = dynamic_cast<CCGLRenderer*>(ccRenderer());
        if (!gl) {
            return fail("the GL renderer is not installed");
        }
        FrameRecorder recorder(gl);
        ccSetRenderer(&recorder);
        recorder.record(true);
        director->stepFrame(kFrameTime);
        recorder.record(false);
        const unsigned int frameQuads = gl->lastFrameQuads(), frameDraws = gl->lastFrameDrawCalls();
        // The player's frames and the bare frames in this window in turn, in blocks of 30.
        QXBenchSameWindowReplay replay(recorder.runs());
        std::vector<double> frameMs, updateMs, replayMs;
        Clock::time_point tickStart;
        director->addTickPrelude([&tickStart] { tickStart = Clock::now(); });
        for (int i = 0; i < frames; ++i) {
            if (i % 30 == 0) {
                for (int j = 0; j < 30; ++j) {
                    const Clock::time_point start = Clock::now();
                    replay.frame(view);
                    replayMs.push_back(msSince(start, Clock::now()));
                }
            }
            const Clock::time_point start = Clock::now();
            director->stepFrame(kFrameTime);
            const Clock::time_point end = Clock::now();
            frameMs.push_back(msSince(start, end));
            updateMs.push_back(msSince(tickStart, recorder.drawStart()));
        }
        director->clearTickPreludes();
        ccSetRenderer(gl);
        size_t quads = 0;
        for (const auto& run : recorder.runs()) {
            quads += run.vertices.size() / 6;
        }
        std::printf("ours quads=%u draw_calls=%u other_draws=%u frames=%d frame_ms=%.3f update_ms=%.3f "
                    "same_window_bare_ms=%.3f\n",
                    frameQuads, frameDraws, recorder.otherDraws(), frames, median(frameMs), median(updateMs),
                    median(replayMs));
        if (quads != frameQuads) {
            std::fprintf(stderr, "bench_demo_frame: recorded %zu quads, the renderer counted %u\n", quads, frameQuads);
            result = 1;
        }
        if (dump && !qxBenchWriteQuadDump(dump, recorder.runs())) {
            std::fprintf(stderr, "bench_demo_frame: cannot write %s\n", dump);
            result = 1;
        }
    }

    // The process entry's end.
    director->end();
    while (director->stepFrame(kFrameTime)) {
    }
    CCPoolManager::sharedPoolManager()->pop();
    return result;
}
