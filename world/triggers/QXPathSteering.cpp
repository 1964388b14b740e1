/*
 * Computes the steering of a path in functions that keep no state.
 */
#include "world/triggers/QXPathSteering.h"

#include <cmath>

namespace qxpath {

b2Vec2 directionTo(const b2Vec2& d)
{
    const float length = d.Length();
    if (length >= kEpsilon) {
        return b2Vec2(d.x / length, d.y / length);
    }
    return d;
}

b2Vec2 blendVelocity(const b2Vec2& current, const b2Vec2& direction, float speed, float attraction)
{
    // With attraction 25 and speed 8, current (4, 0) and direction (0, 1) give k = 0.25, s = 2 and
    // the result (3, 2).
    const float k = attraction / 100.0f;
    const float s = speed * k;
    return b2Vec2(current.x * (1.0f - k) + direction.x * s, current.y * (1.0f - k) + direction.y * s);
}

float turnRate(const b2Vec2& facing, const b2Vec2& push)
{
    if (push.Length() < kEpsilon) {
        return 0.0f;
    }
    return 10.0f * std::atan2(b2Cross(facing, push), b2Dot(facing, push));
}

} // namespace qxpath
