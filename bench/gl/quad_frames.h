#pragma once
// The quads of one frame as GL received them, kept by the demo-frame benchmark, and what it does
// with them through GL itself: the dump that bench/gl/bare_quads.cpp reads, and the same quads
// drawn bare in the player's own window.
#include <memory>
#include <vector>
#include "base/ccTypes.h"

namespace cocos2d {
class CCEGLView;
}

struct QXBenchVertex {
    float position[4]; // clip space: already multiplied by the quad's matrix
    unsigned char color[4];
    float texCoord[2];
};

// Consecutive quads of one texture (0: untextured white) and blend, six vertices each.
struct QXBenchQuadRun {
    unsigned int texture = 0;
    cocos2d::ccBlendFunc blend{1, 0x0303};
    std::vector<QXBenchVertex> vertices;
};

// Writes "QXQUADS1", the textures (index 0 white; the others read back from GL by name) as
// width, height and RGBA, then each run as texture index, blend source and destination, vertex
// count and vertices. False when the file cannot be written.
bool qxBenchWriteQuadDump(const char* path, const std::vector<QXBenchQuadRun>& runs);

// The bare frame in the current window and context: the runs drawn with plain GL from one buffer
// object, as bare_quads draws them, between the view's events and its swap. The renderer's GL
// state is put back after each frame, so the player's frames can run between these.
class QXBenchSameWindowReplay {
public:
    explicit QXBenchSameWindowReplay(const std::vector<QXBenchQuadRun>& runs);
    ~QXBenchSameWindowReplay();
    void frame(cocos2d::CCEGLView* view);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
