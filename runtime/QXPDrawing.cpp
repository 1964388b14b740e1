/*
 * Gives the game free-standing helpers for draw order, line geometry, flat-coloured sprites and
 * one-dimensional noise. They share no state with one another. Only the noise keeps data between
 * calls: its tables are filled once from std::rand, so a seed set after the first call no longer
 * changes the curve.
 */
#include "runtime/QXPDrawing.h"

#include <cmath>
#include <cstdlib>

#include "model/flow/QXModelObject.h"

USING_NS_CC;

bool compareZOrder(const QXModelObject* a, const QXModelObject* b)
{
    return a->zDepth() < b->zDepth();
}

CCPoint closestPointOnLine(float x1, float y1, float x2, float y2, float px, float py)
{
    // For the line y = m * x + k, (0, 0) to (10, 10) with the point (10, 0) gives m and d close to
    // 1 and 2, so the foot is about (5, 5).
    const double ax = static_cast<double>(x1) + 0.00001;
    const double m = (static_cast<double>(y2) - y1) / (static_cast<double>(x2) - ax);
    const double k = y1 - m * ax;
    const double d = m * m + 1.0;
    return CCPoint(static_cast<float>((px + m * (py - k)) / d),
                   static_cast<float>((m * px + m * m * py + k) / d));
}

CCSprite* createColorSprite(const CCSize& size, GLubyte r, GLubyte g, GLubyte b, GLubyte a)
{
    CCSprite* sprite = CCSprite::create();
    const GLubyte texel[4] = {r, g, b, a};
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(texel, kCCTexture2DPixelFormat_RGBA8888, 1, 1, size);
    sprite->setTexture(texture);
    // The sprite holds its own reference by now, so this drops the one from new.
    texture->release();
    sprite->setTextureRect(CCRect(0.0f, 0.0f, size.width, size.height));
    return sprite;
}

namespace {

struct NoiseTables {
    int p[256];
    double g[256];

    NoiseTables()
    {
        for (int i = 0; i < 256; ++i) {
            p[i] = i;
        }
        // Swapping keeps p a permutation of 0..255, so its entries are valid indices into g.
        for (int i = 255; i > 0; --i) {
            const int j = std::rand() % 256;
            const int t = p[i];
            p[i] = p[j];
            p[j] = t;
        }
        for (double& v : g) {
            v = static_cast<double>(std::rand() % 512 - 256) / 256.0;
        }
    }
};

} // namespace

double noise1(double x)
{
    static const NoiseTables tables;
    // 4096 is 16 * 256, so the shift leaves the wrapped cell unchanged: 2.25 becomes 4098.25, cell
    // 2, fraction 0.25.
    const double t = x + 4096.0;
    if (!std::isfinite(t)) {
        return 0.0;
    }
    // Floor and a modulo on the double keep the lattice index in 0..255 and the fraction in
    // [0, 1) for every finite argument, negative or too large for an integer.
    const double cell = std::floor(t);
    double wrapped = std::fmod(cell, 256.0);
    if (wrapped < 0.0) {
        wrapped += 256.0;
    }
    const int b0 = static_cast<int>(wrapped) & 255;
    const int b1 = (b0 + 1) & 255;
    const double r0 = t - cell;
    const double r1 = r0 - 1.0;
    const double s = r0 * r0 * (3.0 - 2.0 * r0);
    const double u = r0 * tables.g[tables.p[b0]];
    const double v = r1 * tables.g[tables.p[b1]];
    return u + s * (v - u);
}
