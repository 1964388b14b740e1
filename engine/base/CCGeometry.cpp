/*
 * Holds the geometry that needs the maths library, plus the zero constants; angles are in radians
 * and computed in float.
 */
#include "base/CCGeometry.h"

#include <algorithm>
#include <cmath>

NS_CC_BEGIN

const CCPoint CCPointZero = CCPoint(0.0f, 0.0f);
const CCSize CCSizeZero = CCSize(0.0f, 0.0f);
const CCRect CCRectZero = CCRect(0.0f, 0.0f, 0.0f, 0.0f);

float CCPoint::getLength() const
{
    return std::sqrt(x * x + y * y);
}

float CCPoint::getAngle() const
{
    return std::atan2(y, x);
}

float CCPoint::getAngle(const CCPoint& o) const
{
    // The sign follows the turn from this to o: (1, 0) to (0, 1) gives cross 1 and dot 0, so
    // +pi/2. A zero vector counts as (1, 0).
    CCPoint a = normalize();
    CCPoint b = o.normalize();
    float angle = std::atan2(a.cross(b), a.dot(b));
    return std::fabs(angle) < 1.192092896e-07f ? 0.0f : angle;
}

CCPoint CCPoint::normalize() const
{
    float length = getLength();
    // An overflowed or NaN length takes the (1, 0) fallback too.
    if (length == 0.0f || !std::isfinite(length)) {
        return CCPoint(1.0f, 0.0f);
    }
    return CCPoint(x / length, y / length);
}

CCPoint CCPoint::rotateByAngle(const CCPoint& pivot, float angle) const
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    CCPoint d = *this - pivot;
    return pivot + CCPoint(d.x * c - d.y * s, d.x * s + d.y * c);
}

bool CCPoint::fuzzyEquals(const CCPoint& o, float variance) const
{
    return std::fabs(x - o.x) <= variance && std::fabs(y - o.y) <= variance;
}

CCPoint CCPoint::forAngle(float a)
{
    return CCPoint(std::cos(a), std::sin(a));
}

bool CCRect::containsPoint(const CCPoint& p) const
{
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

CCRect CCRect::unionWithRect(const CCRect& o) const
{
    // Works on edges: x spans 0..2 and 5..6 give left 0 and width 6.
    float left = std::min(getMinX(), o.getMinX());
    float right = std::max(getMaxX(), o.getMaxX());
    float bottom = std::min(getMinY(), o.getMinY());
    float top = std::max(getMaxY(), o.getMaxY());
    return CCRect(left, bottom, right - left, top - bottom);
}

NS_CC_END
