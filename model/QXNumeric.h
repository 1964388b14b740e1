#pragma once
// Float-to-int conversion for every value that comes from the data. A plain cast of NaN, an
// infinity or a value beyond the int range is undefined behaviour; these clamp first, so data
// text such as "1e30" or "nan" cannot reach such a cast. In-range values convert as the cast does.

// NaN gives 0; other values are clamped to [INT_MIN, INT_MAX] and truncated toward zero.
int qxTruncToInt(double value);
// NaN gives 0; other values are clamped and rounded to the nearest integer, halves away from zero.
int qxRoundToInt(double value);
// The same for unsigned targets: NaN and negatives give 0, values above UINT_MAX clamp.
unsigned int qxTruncToUInt(double value);

// Next number of the C library generator reduced to 0..32767, the range the random variations
// are defined on (glibc's rand() reaches 2^31-1).
int qxRand15();
constexpr int kQXRand15Max = 32767;
// The next qxRand15 number mapped onto [-1, 1]: r / 32767 * 2 - 1, the factor of a variation.
float qxRandSigned();
