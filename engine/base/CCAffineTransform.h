#pragma once
#include "base/CCGeometry.h"

NS_CC_BEGIN

// A point maps as x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct CCAffineTransform {
    float a, b, c, d;
    float tx, ty;
};

CCAffineTransform __CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty);
#define CCAffineTransformMake __CCAffineTransformMake

extern const CCAffineTransform CCAffineTransformIdentity;
CCAffineTransform CCAffineTransformMakeIdentity();

CCPoint __CCPointApplyAffineTransform(const CCPoint& p, const CCAffineTransform& t);
#define CCPointApplyAffineTransform __CCPointApplyAffineTransform
CCSize __CCSizeApplyAffineTransform(const CCSize& s, const CCAffineTransform& t);
#define CCSizeApplyAffineTransform __CCSizeApplyAffineTransform
// The bounds of the four transformed corners.
CCRect CCRectApplyAffineTransform(const CCRect& r, const CCAffineTransform& t);

// Each applies its operation before `t`.
CCAffineTransform CCAffineTransformTranslate(const CCAffineTransform& t, float tx, float ty);
CCAffineTransform CCAffineTransformRotate(const CCAffineTransform& t, float radians);
CCAffineTransform CCAffineTransformScale(const CCAffineTransform& t, float sx, float sy);
// t1 first, then t2.
CCAffineTransform CCAffineTransformConcat(const CCAffineTransform& t1, const CCAffineTransform& t2);
bool CCAffineTransformEqualToTransform(const CCAffineTransform& t1, const CCAffineTransform& t2);
// A singular transform (scale 0) inverts to the identity, with a log line.
CCAffineTransform CCAffineTransformInvert(const CCAffineTransform& t);

// Column-major 4x4 matrix of the transform.
void CGAffineToGL(const CCAffineTransform* t, float* m16);
void GLToCGAffine(const float* m16, CCAffineTransform* t);

NS_CC_END
