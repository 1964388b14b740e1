// Float-to-int conversion of data values and the 15-bit random draw.
#include <gtest/gtest.h>
#include <climits>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include "model/QXNumeric.h"

namespace {

// 4294967295 fits only the unsigned type, so the signed results stop at INT_MAX. -2.7 truncates to
// -2, rounds to -3 and becomes 0 as unsigned. NaN gives 0 in all three.
TEST(Numeric, ConversionsClampNaNInfinityAndRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        int trunc, round;
        unsigned int truncUnsigned;
    } cases[] = {
        {0.0, 0, 0, 0u},
        {2.7, 2, 3, 2u},
        {-2.7, -2, -3, 0u},
        {2.5, 2, 3, 2u},
        {-2.5, -2, -3, 0u}, // halves away from zero
        {-0.4, 0, 0, 0u},
        {2147483647.0, INT_MAX, INT_MAX, 2147483647u},
        {-2147483648.0, INT_MIN, INT_MIN, 0u},
        {1e30, INT_MAX, INT_MAX, UINT_MAX},
        {-1e30, INT_MIN, INT_MIN, 0u},
        {4294967295.0, INT_MAX, INT_MAX, UINT_MAX},
        {inf, INT_MAX, INT_MAX, UINT_MAX},
        {-inf, INT_MIN, INT_MIN, 0u},
        {nan, 0, 0, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(qxTruncToInt(c.value), c.trunc);
        EXPECT_EQ(qxRoundToInt(c.value), c.round);
        EXPECT_EQ(qxTruncToUInt(c.value), c.truncUnsigned);
    }
}

TEST(Numeric, RandomDrawStaysInFifteenBits)
{
    // A fixed seed makes the draws repeat from run to run with the same C library.
    std::srand(3);
    int lo = kQXRand15Max, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        int r = qxRand15();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, kQXRand15Max);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    // An even spread over 32768 values would put about 61 of the 20000 draws into the lowest 100,
    // so a miss points to a draw that does not reach the ends.
    EXPECT_LT(lo, 100);
    EXPECT_GT(hi, kQXRand15Max - 100);
}

} // namespace
