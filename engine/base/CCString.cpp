/*
 * Converts text to numbers, points, sizes and rectangles, and builds and compares CCString
 * objects. The scanners pass a position along: each returns the place after what it read, or null
 * on failure, so the brace parsers can chain them and test once at the end. Text that cannot be
 * read gives zeros instead of an error. The numeric and geometry getters of CCString hand their
 * text to textconv.
 */
#include "base/CCString.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

NS_CC_BEGIN

namespace textconv {

namespace {
const char* skipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') {
        ++p;
    }
    return p;
}

// Parses one floating-point number at p; returns the position after it or nullptr.
const char* scanDouble(const char* p, double* out)
{
    p = skipBlanks(p);
    // The sign is taken off by hand because from_chars rejects a leading '+'.
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = (*p == '-');
        ++p;
        // from_chars takes no sign of its own after ours
        if (*p == '+' || *p == '-') {
            return nullptr;
        }
    }
    double value = 0.0;
    const char* end = p + std::strlen(p);
    auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Underflow reads as 0; overflow is non-finite and reads as 0 as well.
        value = 0.0;
    } else if (result.ec != std::errc()) {
        return nullptr;
    }
    // from_chars accepts "inf" and "nan" as numbers; they become 0 but still count as read.
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    *out = negative ? -value : value;
    // An out-of-range number is also stepped over, so "{1e999,2}" reads as (0, 2).
    return result.ptr;
}
}

long long parseInteger(const char* text)
{
    if (!text) {
        return 0;
    }
    const char* p = skipBlanks(text);
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = (*p == '-');
        ++p;
    }
    // Accumulate with saturation far beyond 32 bits so callers can clamp to their type.
    const long long cap = 1LL << 40;
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        // The value stays below about 1.1e13, well inside long long; further digits are skipped.
        // Reading stops at the first non-digit, so "12abc" gives 12 and "3.7" gives 3.
        if (value < cap) {
            value = value * 10 + (*p - '0');
        }
        ++p;
    }
    return negative ? -value : value;
}

double parseDouble(const char* text)
{
    double value = 0.0;
    if (!text || !scanDouble(text, &value)) {
        return 0.0;
    }
    return value;
}

namespace {
const char* expect(const char* p, char c)
{
    // Passing null through lets a failure anywhere in a chain reach its end.
    if (!p) {
        return nullptr;
    }
    p = skipBlanks(p);
    return *p == c ? p + 1 : nullptr;
}

const char* scanPair(const char* p, double* a, double* b)
{
    p = expect(p, '{');
    if (p) p = scanDouble(p, a);
    p = expect(p, ',');
    if (p) p = scanDouble(p, b);
    return expect(p, '}');
}
}

bool parsePoint(const char* text, float* x, float* y)
{
    double a = 0.0, b = 0.0;
    const char* p = text ? scanPair(text, &a, &b) : nullptr;
    // The whole text must be used: "{1,2}x" fails and sets both outputs to 0.
    if (!p || *skipBlanks(p) != '\0') {
        *x = 0.0f;
        *y = 0.0f;
        return false;
    }
    *x = static_cast<float>(a);
    *y = static_cast<float>(b);
    return true;
}

bool parseRect(const char* text, float* x, float* y, float* w, float* h)
{
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
    // For "{{1,2},{3,4}}" the outer braces and middle comma are matched here, and scanPair takes
    // each inner pair.
    const char* p = expect(text, '{');
    if (p) p = scanPair(p, &a, &b);
    p = expect(p, ',');
    if (p) p = scanPair(p, &c, &d);
    p = expect(p, '}');
    if (!p || *skipBlanks(p) != '\0') {
        *x = *y = *w = *h = 0.0f;
        return false;
    }
    *x = static_cast<float>(a);
    *y = static_cast<float>(b);
    *w = static_cast<float>(c);
    *h = static_cast<float>(d);
    return true;
}

} // namespace textconv

CCString* CCString::create(const std::string& text)
{
    CCString* s = new CCString(text);
    s->autorelease();
    return s;
}

CCString* CCString::createWithFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures. It runs on a copy because vsnprintf consumes its argument
    // list, which the second pass still needs.
    int n = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // A negative count means a formatting error and, like 0, gives an empty string.
    if (n > 0) {
        std::vector<char> buffer(static_cast<size_t>(n) + 1);
        vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(n));
    }
    va_end(args);
    return create(text);
}

namespace textconv {
int toInt(const char* text)
{
    long long v = parseInteger(text);
    // "3000000000" gives 2147483647.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

unsigned int toUInt(const char* text)
{
    long long v = parseInteger(text);
    if (v > static_cast<long long>(UINT_MAX)) return UINT_MAX;
    if (v < 0) {
        // Negative text wraps the way a C conversion of the int value would ("-1" is UINT_MAX).
        long long clamped = v < INT_MIN ? INT_MIN : v;
        return static_cast<unsigned int>(static_cast<int>(clamped));
    }
    return static_cast<unsigned int>(v);
}

float toFloat(const char* text)
{
    double v = parseDouble(text);
    float f = static_cast<float>(v);
    // A finite double can still exceed float's range: "1e39" gives 0.
    return std::isfinite(f) ? f : 0.0f;
}

bool toBool(const char* text)
{
    // Other text is true, including "no" and "FALSE". The text must not be null.
    return !(text[0] == '\0' || std::strcmp(text, "0") == 0 || std::strcmp(text, "false") == 0);
}
} // namespace textconv

int CCString::intValue() const
{
    return textconv::toInt(m_sString.c_str());
}

unsigned int CCString::uintValue() const
{
    return textconv::toUInt(m_sString.c_str());
}

float CCString::floatValue() const
{
    return textconv::toFloat(m_sString.c_str());
}

double CCString::doubleValue() const
{
    return textconv::parseDouble(m_sString.c_str());
}

bool CCString::boolValue() const
{
    return !(m_sString.empty() || m_sString == "0" || m_sString == "false");
}

CCPoint CCString::pointValue() const
{
    CCPoint p;
    textconv::parsePoint(m_sString.c_str(), &p.x, &p.y);
    return p;
}

CCSize CCString::sizeValue() const
{
    CCSize s;
    // A size uses the point syntax, "{width,height}".
    textconv::parsePoint(m_sString.c_str(), &s.width, &s.height);
    return s;
}

CCRect CCString::rectValue() const
{
    CCRect r;
    textconv::parseRect(m_sString.c_str(), &r.origin.x, &r.origin.y, &r.size.width, &r.size.height);
    return r;
}

bool CCString::isEqual(const CCObject* other)
{
    // The cast gives null for a null argument or another class, so both compare unequal.
    const CCString* s = dynamic_cast<const CCString*>(other);
    return s && s->m_sString == m_sString;
}

NS_CC_END
