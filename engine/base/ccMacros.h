/*
 * Converts angles in single precision and clamps floats.
 */
#pragma once
#include <cmath>
#include "base/CCPlatformMacros.h"

#define CC_DEGREES_TO_RADIANS(__ANGLE__) ((__ANGLE__) * 0.01745329252f)
#define CC_RADIANS_TO_DEGREES(__ANGLE__) ((__ANGLE__) * 57.29577951f)

#define FLT_EPSILON_CC 1.192092896e-07f

NS_CC_BEGIN

// Reversed bounds are swapped; NaN gives `hi` (after the swap).
inline float clampf(float value, float lo, float hi)
{
    if (lo > hi) {
        float t = lo;
        lo = hi;
        hi = t;
    }
    // NaN compares false with both bounds, so without this test it would pass through unclamped.
    if (std::isnan(value)) {
        return hi;
    }
    return value < lo ? lo : (value > hi ? hi : value);
}

NS_CC_END
