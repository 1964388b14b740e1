#pragma once
#include <string>
#include "base/CCGeometry.h"
#include "base/CCObject.h"

NS_CC_BEGIN

// Text value of plists and of the data model. Conversions never depend on the process locale.
class CCString : public CCObject {
public:
    CCString() = default;
    explicit CCString(const char* text) : m_sString(text ? text : "") {}
    explicit CCString(std::string text) : m_sString(std::move(text)) {}

    static CCString* create(const std::string& text);
    static CCString* createWithFormat(const char* format, ...) CC_FORMAT_PRINTF(1, 2);

    const char* getCString() const { return m_sString.c_str(); }
    unsigned int length() const { return static_cast<unsigned int>(m_sString.size()); }
    int compare(const char* other) const { return m_sString.compare(other ? other : ""); }

    // Leading blanks and a sign, then digits up to the first other character; clamped to the
    // type's range; 0 when there is no number.
    int intValue() const;
    unsigned int uintValue() const;
    // 0 for no number and for a non-finite result.
    float floatValue() const;
    double doubleValue() const;
    // False for "", "0" and "false" exactly; true for any other text.
    bool boolValue() const;
    // "{x,y}", "{w,h}" and "{{x,y},{w,h}}", blanks allowed; any other shape gives zero.
    CCPoint pointValue() const;
    CCSize sizeValue() const;
    CCRect rectValue() const;

    bool isEqual(const CCObject* other) override;

    std::string m_sString;
};

// Locale-independent parsing and formatting used by CCString and by callers that hold plain
// std::string text.
namespace textconv {
long long parseInteger(const char* text);
double parseDouble(const char* text);
bool parsePoint(const char* text, float* x, float* y);
bool parseRect(const char* text, float* x, float* y, float* w, float* h);
// CCString's conversions on plain text.
int toInt(const char* text);
unsigned int toUInt(const char* text);
float toFloat(const char* text);
bool toBool(const char* text);
}

NS_CC_END
