#pragma once
#include <box2d/box2d.h>

// The steering maths of a path: how a carried body's velocity is blended toward its target and
// how fast it turns to face where it is pushed.
namespace qxpath {

// Below this a vector has no direction.
constexpr float kEpsilon = 1.1920929e-7f;

// `d` normalised when its length is at least the epsilon; unchanged otherwise.
b2Vec2 directionTo(const b2Vec2& d);

// current x (1 - k) + direction x speed x k, with k = attraction / 100.
b2Vec2 blendVelocity(const b2Vec2& current, const b2Vec2& direction, float speed, float attraction);

// 10 x the signed angle from `facing` to `push`, in radians per second. A push too short to
// have a direction turns nothing (a zero push would otherwise give NaN and poison the body).
float turnRate(const b2Vec2& facing, const b2Vec2& push);

} // namespace qxpath
