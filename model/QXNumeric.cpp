/*
 * Clamps doubles before narrowing them to integers, and derives bounded random numbers from
 * std::rand.
 */
#include "model/QXNumeric.h"

#include <climits>
#include <cmath>
#include <cstdlib>

int qxTruncToInt(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

int qxRoundToInt(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    // Rounding comes first, so a result pushed past INT_MAX is still clamped.
    return qxTruncToInt(std::round(value));
}

unsigned int qxTruncToUInt(double value)
{
    if (std::isnan(value) || value <= 0.0) {
        return 0;
    }
    if (value >= static_cast<double>(UINT_MAX)) {
        return UINT_MAX;
    }
    return static_cast<unsigned int>(value);
}

int qxRand15()
{
    return std::rand() % (kQXRand15Max + 1);
}

float qxRandSigned()
{
    // Draw 0 gives -1 and 32767 gives 1; exactly 0 never occurs, since 32767 is odd.
    return static_cast<float>(qxRand15()) / static_cast<float>(kQXRand15Max) * 2.0f - 1.0f;
}
