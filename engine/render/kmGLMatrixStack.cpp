/*
 * Keeps a modelview and a projection matrix stack on the CPU, both in one static object built on
 * first use. Selecting a mode redirects a shared pointer, and push, pop, load and multiply then
 * act on the top entry of whichever stack it points to. Mode therefore has to be chosen before
 * those calls, while the two getters name their stacks themselves and leave the selection alone.
 */
#include "render/kmGLMatrixStack.h"

#include "base/DebugLog.h"
#include "base/ccMacros.h"

namespace {

struct MatrixStack {
    kmMat4 entries[kKmGLStackDepth];
    int top = 0;
    // Pushes refused for want of room; their pops must not undo real levels.
    int overflow = 0;
    MatrixStack() { kmMat4Identity(&entries[0]); }
    kmMat4& current() { return entries[top]; }
};

struct Stacks {
    MatrixStack modelview;
    MatrixStack projection;
    MatrixStack* current = &modelview;
};

Stacks& stacks()
{
    static Stacks s;
    return s;
}

// Post-multiplies, so the newest transform reaches a vertex first: translate then scale gives T x
// S, which scales and then moves.
void multiplyCurrent(const kmMat4& m)
{
    kmMat4& cur = stacks().current->current();
    kmMat4Multiply(&cur, &cur, &m);
}

}

void kmGLMatrixMode(unsigned int mode)
{
    Stacks& s = stacks();
    if (mode == KM_GL_PROJECTION) {
        s.current = &s.projection;
    } else if (mode == KM_GL_MODELVIEW) {
        s.current = &s.modelview;
    } else {
        debugLog("[kmGL] unknown matrix mode %u", mode);
    }
}

void kmGLPushMatrix()
{
    MatrixStack& st = *stacks().current;
    // With 128 entries, 127 pushes fit above the base; the next finds top at 127 and is only
    // counted. The message appears when the count leaves zero, not for each refused push.
    if (st.top + 1 >= kKmGLStackDepth) {
        if (st.overflow++ == 0) {
            debugLog("[kmGL] matrix stack overflow");
        }
        return;
    }
    st.entries[st.top + 1] = st.entries[st.top];
    ++st.top;
}

void kmGLPopMatrix()
{
    MatrixStack& st = *stacks().current;
    // Refused pushes are the innermost ones, so their pops come first and must use up the count
    // before top moves.
    if (st.overflow > 0) {
        --st.overflow;
        return;
    }
    if (st.top == 0) {
        debugLog("[kmGL] matrix stack underflow");
        return;
    }
    --st.top;
}

void kmGLLoadIdentity()
{
    kmMat4Identity(&stacks().current->current());
}

void kmGLLoadMatrix(const kmMat4* m)
{
    stacks().current->current() = *m;
}

void kmGLMultMatrix(const kmMat4* m)
{
    multiplyCurrent(*m);
}

void kmGLTranslatef(float x, float y, float z)
{
    kmMat4 m;
    multiplyCurrent(*kmMat4Translation(&m, x, y, z));
}

void kmGLRotatef(float degrees, float x, float y, float z)
{
    kmMat4 m;
    multiplyCurrent(*kmMat4RotationAxisAngle(&m, x, y, z, CC_DEGREES_TO_RADIANS(degrees)));
}

void kmGLScalef(float x, float y, float z)
{
    kmMat4 m;
    multiplyCurrent(*kmMat4Scaling(&m, x, y, z));
}

void kmGLGetMatrix(unsigned int mode, kmMat4* out)
{
    Stacks& s = stacks();
    *out = (mode == KM_GL_PROJECTION ? s.projection : s.modelview).current();
}

void kmGLGetMVPMatrix(kmMat4* out)
{
    Stacks& s = stacks();
    kmMat4Multiply(out, &s.projection.current(), &s.modelview.current());
}

void kmGLFreeAll()
{
    Stacks& s = stacks();
    s.modelview = MatrixStack();
    s.projection = MatrixStack();
    s.current = &s.modelview;
}
