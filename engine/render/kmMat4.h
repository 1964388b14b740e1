#pragma once
#include "base/CCPlatformMacros.h"

// Column-major 4x4 matrix, as GL reads it.
struct kmMat4 {
    float mat[16];
};

kmMat4* kmMat4Identity(kmMat4* out);
// out = a x b (b is applied to a vector first).
kmMat4* kmMat4Multiply(kmMat4* out, const kmMat4* a, const kmMat4* b);
kmMat4* kmMat4Translation(kmMat4* out, float x, float y, float z);
kmMat4* kmMat4Scaling(kmMat4* out, float x, float y, float z);
// Counter-clockwise by `radians` around the axis (x, y, z).
kmMat4* kmMat4RotationAxisAngle(kmMat4* out, float x, float y, float z, float radians);
kmMat4* kmMat4OrthographicProjection(kmMat4* out, float left, float right, float bottom, float top,
                                     float nearVal, float farVal);
bool kmMat4AreEqual(const kmMat4* a, const kmMat4* b);
