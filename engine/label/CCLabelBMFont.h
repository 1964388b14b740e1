#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>
#include "label/CCBMFontConfiguration.h"
#include "scene/CCNode.h"

NS_CC_BEGIN

class CCTexture2D;

// Text in a bitmap font. An RGBA node that cascades colour and opacity to its children and
// glyphs; the glyphs are drawn by the label itself, not as child sprites.
class CCLabelBMFont : public CCNodeRGBA {
public:
    CCLabelBMFont();
    ~CCLabelBMFont() override;

    // Null when the font or its page texture cannot be loaded.
    static CCLabelBMFont* create(const char* text, const char* fntFile, float width = kCCLabelAutomaticWidth,
                                 CCTextAlignment alignment = kCCTextAlignmentLeft,
                                 CCPoint imageOffset = CCPointZero);
    static CCLabelBMFont* create();
    bool init() override;
    // False when the .fnt or its page texture fails. Never releases itself.
    bool initWithString(const char* text, const char* fntFile, float width = kCCLabelAutomaticWidth,
                        CCTextAlignment alignment = kCCTextAlignmentLeft, CCPoint imageOffset = CCPointZero);

    // Lays out again only when the text changed.
    virtual void setString(const char* utf8);
    const char* getString() const { return m_sText.c_str(); }
    void setCString(const char* utf8) { setString(utf8); }
    void setAlignment(CCTextAlignment alignment);
    CCTextAlignment getAlignment() const { return m_eAlignment; }
    void setWidth(float width);
    // Extra points between consecutive glyphs of a line, counted in the content size.
    void setTracking(int tracking);
    int getTracking() const { return m_nTracking; }
    bool setFntFile(const char* fntFile);

    void setColor(const ccColor3B& color) override;
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;

    void draw() override;

    CCTexture2D* getTexture() const { return m_pTexture; }
    const std::vector<ccV3F_C4B_T2F_Quad>& glyphQuads() const { return m_quads; }
    void setBlendFunc(const ccBlendFunc& blend) { m_blend = blend; }

private:
    void layout();
    void updateGlyphColors();

    CCBMFontConfiguration* m_pConfiguration = nullptr;
    CCTexture2D* m_pTexture = nullptr;
    std::string m_sText;
    std::string m_sFntFile;
    std::vector<ccV3F_C4B_T2F_Quad> m_quads;
    CCTextAlignment m_eAlignment = kCCTextAlignmentLeft;
    float m_fWidth = kCCLabelAutomaticWidth;
    CCPoint m_tImageOffset;
    int m_nTracking = 0;
    ccBlendFunc m_blend = kCCBlendFuncPremultiplied;
};

NS_CC_END
