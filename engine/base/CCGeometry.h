/*
 * Plain float value types for points, sizes and rectangles, with the small arithmetic kept inline.
 * Operators return new values and leave their operands alone, except the compound assignments,
 * which like the setters change the object in place. A rectangle stores an origin and a size and
 * derives its edges on each call, so changing either moves them at once. Equality is exact float
 * comparison; fuzzyEquals on points is the one with a tolerance.
 */
#pragma once
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

class CCPoint {
public:
    float x = 0.0f;
    float y = 0.0f;

    CCPoint() = default;
    CCPoint(float ax, float ay) : x(ax), y(ay) {}

    void setPoint(float ax, float ay) { x = ax; y = ay; }
    // NaN equals nothing, itself included, while 0 and -0 are equal. Computed positions are better
    // compared with fuzzyEquals.
    bool equals(const CCPoint& o) const { return x == o.x && y == o.y; }
    bool operator==(const CCPoint& o) const { return equals(o); }
    bool operator!=(const CCPoint& o) const { return !equals(o); }
    CCPoint operator+(const CCPoint& o) const { return CCPoint(x + o.x, y + o.y); }
    CCPoint operator-(const CCPoint& o) const { return CCPoint(x - o.x, y - o.y); }
    CCPoint operator-() const { return CCPoint(-x, -y); }
    CCPoint operator*(float s) const { return CCPoint(x * s, y * s); }
    CCPoint operator/(float s) const { return CCPoint(x / s, y / s); }
    CCPoint& operator+=(const CCPoint& o) { x += o.x; y += o.y; return *this; }
    CCPoint& operator-=(const CCPoint& o) { x -= o.x; y -= o.y; return *this; }
    CCPoint& operator*=(float s) { x *= s; y *= s; return *this; }

    float getLength() const;
    // Spares the square root when lengths are compared; the limit must be squared too, so 5
    // becomes 25.
    float getLengthSq() const { return x * x + y * y; }
    float getDistance(const CCPoint& o) const { return (*this - o).getLength(); }
    float getDistanceSq(const CCPoint& o) const { return (*this - o).getLengthSq(); }
    float getAngle() const;
    // Signed angle in radians that turns this towards o; tiny results are snapped to 0.
    float getAngle(const CCPoint& o) const;
    float dot(const CCPoint& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise of this, with y pointing up: (1, 0) cross (0, 1) is
    // 1.
    float cross(const CCPoint& o) const { return x * o.y - y * o.x; }
    // Quarter turn counter-clockwise, (1, 0) to (0, 1); getRPerp turns the other way.
    CCPoint getPerp() const { return CCPoint(-y, x); }
    CCPoint getRPerp() const { return CCPoint(y, -x); }
    CCPoint getMidpoint(const CCPoint& o) const { return CCPoint((x + o.x) * 0.5f, (y + o.y) * 0.5f); }
    // (1, 0) for a zero vector, never NaN.
    CCPoint normalize() const;
    // Complex multiplication: rotates this by the angle of `o` and scales by its length.
    CCPoint rotate(const CCPoint& o) const { return CCPoint(x * o.x - y * o.y, x * o.y + y * o.x); }
    // Counter-clockwise by `angle` radians around `pivot`.
    CCPoint rotateByAngle(const CCPoint& pivot, float angle) const;
    // alpha is not clamped: 0 gives this, 1 gives o, and values outside 0..1 extrapolate.
    CCPoint lerp(const CCPoint& o, float alpha) const { return *this * (1.0f - alpha) + o * alpha; }
    // Both components within `variance`.
    bool fuzzyEquals(const CCPoint& o, float variance) const;

    // (cos a, sin a).
    static CCPoint forAngle(float a);
};

class CCSize {
public:
    float width = 0.0f;
    float height = 0.0f;

    CCSize() = default;
    CCSize(float w, float h) : width(w), height(h) {}

    void setSize(float w, float h) { width = w; height = h; }
    bool equals(const CCSize& o) const { return width == o.width && height == o.height; }
    bool operator==(const CCSize& o) const { return equals(o); }
    bool operator!=(const CCSize& o) const { return !equals(o); }
    CCSize operator*(float s) const { return CCSize(width * s, height * s); }
    CCSize operator/(float s) const { return CCSize(width / s, height / s); }
    CCSize operator+(const CCSize& o) const { return CCSize(width + o.width, height + o.height); }
    CCSize operator-(const CCSize& o) const { return CCSize(width - o.width, height - o.height); }
};

// Negative sizes are kept as they are: some callers store edges in a rect.
class CCRect {
public:
    CCPoint origin;
    CCSize size;

    CCRect() = default;
    CCRect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    void setRect(float x, float y, float w, float h) { origin.setPoint(x, y); size.setSize(w, h); }
    // The Min and Max names assume a non-negative size. With x 10 and width -4, getMinX is 10 and
    // getMaxX is 6, and containsPoint is false for every point.
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }
    bool equals(const CCRect& o) const { return origin.equals(o.origin) && size.equals(o.size); }
    bool operator==(const CCRect& o) const { return equals(o); }
    bool operator!=(const CCRect& o) const { return !equals(o); }

    // Every edge is inside.
    bool containsPoint(const CCPoint& p) const;
    // False only when one rect lies strictly beside the other: touching rects intersect.
    // Inline: tested for every game object each step.
    bool intersectsRect(const CCRect& o) const
    {
        // Spans 0..10 and 10..20 pass because 10 < 10 is false.
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
                 o.getMaxY() < getMinY());
    }
    // Smallest rect holding both.
    CCRect unionWithRect(const CCRect& o) const;
};

// The casts spell out the conversion to float for int and double arguments, and the cocos2d::
// prefix lets the macros work outside the namespace.
#define ccp(__X__, __Y__) cocos2d::CCPoint(static_cast<float>(__X__), static_cast<float>(__Y__))
#define CCPointMake(x, y) cocos2d::CCPoint(static_cast<float>(x), static_cast<float>(y))
#define CCSizeMake(w, h) cocos2d::CCSize(static_cast<float>(w), static_cast<float>(h))
#define CCRectMake(x, y, w, h) cocos2d::CCRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h))

// Set by constructors in one source file, so static initialisers in other files should not read
// them.
extern const CCPoint CCPointZero;
extern const CCSize CCSizeZero;
extern const CCRect CCRectZero;

NS_CC_END
