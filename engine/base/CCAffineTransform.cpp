/*
 * Applies, combines and inverts 2D affine transforms held as six floats: (a, b) is where the x
 * axis goes, (c, d) where the y axis goes, and (tx, ty) where the origin goes. The functions keep
 * no state; they return a new value or, in the two GL conversions, fill storage the caller
 * provides. Translate, rotate and scale equal Concat with the small transform as its first
 * argument, multiplied out by hand.
 */
#include "base/CCAffineTransform.h"

#include <algorithm>
#include <cmath>
#include "base/DebugLog.h"

NS_CC_BEGIN

const CCAffineTransform CCAffineTransformIdentity = {1, 0, 0, 1, 0, 0};

CCAffineTransform __CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty)
{
    return CCAffineTransform{a, b, c, d, tx, ty};
}

CCAffineTransform CCAffineTransformMakeIdentity()
{
    return CCAffineTransformIdentity;
}

CCPoint __CCPointApplyAffineTransform(const CCPoint& p, const CCAffineTransform& t)
{
    return CCPoint(t.a * p.x + t.c * p.y + t.tx, t.b * p.x + t.d * p.y + t.ty);
}

CCSize __CCSizeApplyAffineTransform(const CCSize& s, const CCAffineTransform& t)
{
    // A size has no position, so tx and ty are left out. A mirroring transform gives negative
    // extents: width 10 scaled by -1 becomes -10.
    return CCSize(t.a * s.width + t.c * s.height, t.b * s.width + t.d * s.height);
}

CCRect CCRectApplyAffineTransform(const CCRect& r, const CCAffineTransform& t)
{
    // All four corners are needed because a rotation can make any of them the extreme one. A 10 x
    // 4 rect at the origin, turned a quarter turn, spans x -4 to 0 and y 0 to 10.
    const CCPoint corners[4] = {
        CCPointApplyAffineTransform(CCPoint(r.getMinX(), r.getMinY()), t),
        CCPointApplyAffineTransform(CCPoint(r.getMaxX(), r.getMinY()), t),
        CCPointApplyAffineTransform(CCPoint(r.getMinX(), r.getMaxY()), t),
        CCPointApplyAffineTransform(CCPoint(r.getMaxX(), r.getMaxY()), t),
    };
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const CCPoint& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return CCRect(minX, minY, maxX - minX, maxY - minY);
}

CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float tx, float ty)
{
    // The offset passes through t's own axes: under a scale of 2, translating by 5 adds 10 to tx.
    return CCAffineTransform{t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty};
}

CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& t, float radians)
{
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    return CCAffineTransform{t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s,
                             t.d * c - t.b * s, t.tx, t.ty};
}

CCAffineTransform CCAffineTransformScale(const CCAffineTransform& t, float sx, float sy)
{
    return CCAffineTransform{t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty};
}

CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2)
{
    // Order matters: scale 2 followed by translate 5 gives tx 5, while the reverse order gives tx
    // 10.
    return CCAffineTransform{t1.a * t2.a + t1.b * t2.c,
                             t1.a * t2.b + t1.b * t2.d,
                             t1.c * t2.a + t1.d * t2.c,
                             t1.c * t2.b + t1.d * t2.d,
                             t1.tx * t2.a + t1.ty * t2.c + t2.tx,
                             t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

bool CCAffineTransformEqualToTransform(const CCAffineTransform& t1, const CCAffineTransform& t2)
{
    // Exact float comparison, so two transforms that differ only by rounding are unequal.
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx &&
           t1.ty == t2.ty;
}

CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t)
{
    const float det = t.a * t.d - t.b * t.c;
    // The last test catches a determinant so small that its reciprocal overflows a float, such as
    // 1e-39.
    if (det == 0.0f || !std::isfinite(det) || !std::isfinite(1.0f / det)) {
        debugLog("[CCAffineTransform] singular transform, using the identity");
        return CCAffineTransformIdentity;
    }
    const float inv = 1.0f / det;
    // The translation is chosen so that (tx, ty) maps back to the origin: for scale 2 and tx 10,
    // det is 4 and the inverse has a 0.5 and tx -5.
    return CCAffineTransform{inv * t.d, -inv * t.b, -inv * t.c, inv * t.a,
                             inv * (t.c * t.ty - t.d * t.tx), inv * (t.b * t.tx - t.a * t.ty)};
}

void CGAffineToGL(const CCAffineTransform* t, float* m)
{
    // m must have room for 16 floats. An element sits at column * 4 + row, which puts the
    // translation at 12 and 13; z passes through unchanged.
    m[2] = m[3] = m[6] = m[7] = m[8] = m[9] = m[11] = m[14] = 0.0f;
    m[10] = m[15] = 1.0f;
    m[0] = t->a; m[4] = t->c; m[12] = t->tx;
    m[1] = t->b; m[5] = t->d; m[13] = t->ty;
}

void GLToCGAffine(const float* m, CCAffineTransform* t)
{
    // Reads six elements and drops the rest, so z or perspective terms in m are lost.
    t->a = m[0]; t->c = m[4]; t->tx = m[12];
    t->b = m[1]; t->d = m[5]; t->ty = m[13];
}

NS_CC_END
