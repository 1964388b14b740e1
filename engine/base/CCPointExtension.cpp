/*
 * Angle, clamp, projection and line-crossing math on CCPoint. The crossing functions share one
 * solver: ccpLineIntersect finds the parameters along both lines, and the segment test and the
 * crossing point are read from them.
 */
#include "base/CCPointExtension.h"

#include <cmath>

NS_CC_BEGIN

float ccpAngle(const CCPoint& a, const CCPoint& b)
{
    float d = ccpDot(a.normalize(), b.normalize());
    // Rounding can push the dot product of two unit vectors just past 1 or -1, where acos returns
    // NaN.
    d = clampf(d, -1.0f, 1.0f);
    float angle = std::acos(d);
    return std::fabs(angle) < FLT_EPSILON_CC ? 0.0f : angle;
}

CCPoint ccpClamp(const CCPoint& p, const CCPoint& lo, const CCPoint& hi)
{
    return CCPoint(clampf(p.x, lo.x, hi.x), clampf(p.y, lo.y, hi.y));
}

CCPoint ccpProject(const CCPoint& v, const CCPoint& onto)
{
    float l2 = onto.getLengthSq();
    // A zero vector has no direction, and dividing by its squared length would give NaN.
    if (l2 == 0.0f) {
        return CCPointZero;
    }
    return onto * (v.dot(onto) / l2);
}

bool ccpLineIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D,
                      float* S, float* T)
{
    if (A == B || C == D) {
        return false;
    }
    const float bax = B.x - A.x, bay = B.y - A.y;
    const float dcx = D.x - C.x, dcy = D.y - C.y;
    const float acx = A.x - C.x, acy = A.y - C.y;
    // For A(0,0), B(2,2), C(0,2), D(2,0) this is -8 and both numerators are -4, so S and T are 0.5
    // and the crossing is (1,1).
    const float denom = dcy * bax - dcx * bay;
    float s = dcx * acy - dcy * acx;
    float t = bax * acy - bay * acx;
    if (denom == 0.0f) {
        if (S) {
            *S = s;
        }
        if (T) {
            *T = t;
        }
        return s == 0.0f || t == 0.0f;
    }
    if (S) {
        *S = s / denom;
    }
    if (T) {
        *T = t / denom;
    }
    return true;
}

bool ccpSegmentIntersect(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D)
{
    float s = 0.0f, t = 0.0f;
    return ccpLineIntersect(A, B, C, D, &s, &t) && s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f;
}

CCPoint ccpIntersectPoint(const CCPoint& A, const CCPoint& B, const CCPoint& C, const CCPoint& D)
{
    float s = 0.0f, t = 0.0f;
    if (ccpLineIntersect(A, B, C, D, &s, &t)) {
        // Coinciding lines leave undivided numerators; there is no single crossing then.
        const float denom = (D.y - C.y) * (B.x - A.x) - (D.x - C.x) * (B.y - A.y);
        if (denom == 0.0f) {
            return CCPointZero;
        }
        return CCPoint(A.x + s * (B.x - A.x), A.y + s * (B.y - A.y));
    }
    return CCPointZero;
}

NS_CC_END
