#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include "base/CCGeometry.h"
#include "base/CCObject.h"

NS_CC_BEGIN

struct ccBMFontDef {
    unsigned int charID = 0;
    CCRect rect;
    short xOffset = 0;
    short yOffset = 0;
    short xAdvance = 0;
};

// A parsed text-format .fnt file: line height, base, page 0 and the glyphs by code point.
// Cached by path.
class CCBMFontConfiguration : public CCObject {
public:
    // Null, with a log line, when the file is missing, binary or has no page 0.
    static CCBMFontConfiguration* create(const char* fntFile);
    bool initWithFNTfile(const char* fntFile);

    const ccBMFontDef* glyph(unsigned int codePoint) const;
    int kerning(unsigned int first, unsigned int second) const;
    int getCommonHeight() const { return m_nCommonHeight; }
    int getBase() const { return m_nBase; }
    // Path of page 0, relative to the resource root.
    const std::string& getAtlasName() const { return m_sAtlasName; }

private:
    std::unordered_map<unsigned int, ccBMFontDef> m_glyphs;
    std::unordered_map<uint64_t, int> m_kerning;
    int m_nCommonHeight = 0;
    int m_nBase = 0;
    std::string m_sAtlasName;
};

// The configuration cached for the file (loaded on first use), or null.
CCBMFontConfiguration* FNTConfigLoadFile(const char* fntFile);
void FNTConfigRemoveCache();

NS_CC_END
