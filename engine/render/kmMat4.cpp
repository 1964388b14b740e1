/*
 * Builds and combines 4x4 float matrices in column-major order, where the element at a row and
 * column sits at index column * 4 + row and a translation occupies 12 to 14. The builders start
 * from identity and overwrite only the entries they need. Results go to the caller's matrix, whose
 * pointer is returned so calls can be nested.
 */
#include "render/kmMat4.h"

#include <cmath>
#include <cstring>

kmMat4* kmMat4Identity(kmMat4* out)
{
    std::memset(out->mat, 0, sizeof out->mat);
    out->mat[0] = out->mat[5] = out->mat[10] = out->mat[15] = 1.0f;
    return out;
}

kmMat4* kmMat4Multiply(kmMat4* out, const kmMat4* a, const kmMat4* b)
{
    // The product is collected in a local array because out may be a or b, as when the matrix
    // stack multiplies its top entry in place.
    float r[16];
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a->mat[k * 4 + row] * b->mat[col * 4 + k];
            }
            r[col * 4 + row] = sum;
        }
    }
    std::memcpy(out->mat, r, sizeof r);
    return out;
}

kmMat4* kmMat4Translation(kmMat4* out, float x, float y, float z)
{
    kmMat4Identity(out);
    out->mat[12] = x;
    out->mat[13] = y;
    out->mat[14] = z;
    return out;
}

kmMat4* kmMat4Scaling(kmMat4* out, float x, float y, float z)
{
    kmMat4Identity(out);
    out->mat[0] = x;
    out->mat[5] = y;
    out->mat[10] = z;
    return out;
}

kmMat4* kmMat4RotationAxisAngle(kmMat4* out, float x, float y, float z, float radians)
{
    kmMat4Identity(out);
    const float len = std::sqrt(x * x + y * y + z * z);
    // A zero-length axis has no direction to normalise, so the result stays identity.
    if (len == 0.0f) {
        return out;
    }
    x /= len;
    y /= len;
    z /= len;
    const float c = std::cos(radians), s = std::sin(radians), t = 1.0f - c;
    // For axis (0, 0, 1) and 90 degrees, c is 0 and s is 1, so m[1] is 1 and m[4] is -1: the x
    // axis turns onto y.
    float* m = out->mat;
    m[0] = t * x * x + c;
    m[1] = t * x * y + s * z;
    m[2] = t * x * z - s * y;
    m[4] = t * x * y - s * z;
    m[5] = t * y * y + c;
    m[6] = t * y * z + s * x;
    m[8] = t * x * z + s * y;
    m[9] = t * y * z - s * x;
    m[10] = t * z * z + c;
    return out;
}

kmMat4* kmMat4OrthographicProjection(kmMat4* out, float left, float right, float bottom, float top,
                                     float nearVal, float farVal)
{
    // Each pair of bounds must differ, as the difference is a divisor. With left 0 and right 480,
    // x = 0 maps to -1 and x = 480 to 1.
    kmMat4Identity(out);
    out->mat[0] = 2.0f / (right - left);
    out->mat[5] = 2.0f / (top - bottom);
    out->mat[10] = -2.0f / (farVal - nearVal);
    out->mat[12] = -(right + left) / (right - left);
    out->mat[13] = -(top + bottom) / (top - bottom);
    out->mat[14] = -(farVal + nearVal) / (farVal - nearVal);
    return out;
}

bool kmMat4AreEqual(const kmMat4* a, const kmMat4* b)
{
    // Compares bits without tolerance, so 0.0 and -0.0 count as different.
    return std::memcmp(a->mat, b->mat, sizeof a->mat) == 0;
}
