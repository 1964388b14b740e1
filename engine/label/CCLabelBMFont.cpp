/*
 * Turns a UTF-8 string into textured quads and draws them in one call. Text, width, alignment,
 * tracking and font changes lead to layout(), which decodes the string, places the glyphs and
 * rebuilds m_quads; colour and opacity changes only rewrite the vertex colours through
 * updateGlyphColors(). Until setFntFile has supplied both a configuration and a texture, layout()
 * yields no quads and a zero size. draw() uses the quads as they stand.
 */
#include "label/CCLabelBMFont.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "base/DebugLog.h"
#include "render/CCTextureCache.h"
#include "render/ccGLStateCache.h"
#include "render/kmGLMatrixStack.h"

NS_CC_BEGIN

namespace {
std::vector<unsigned int> decodeUtf8(const std::string& s)
{
    std::vector<unsigned int> out;
    // Each code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        unsigned int cp = 0;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            ++i; // stray byte
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits. E2 82 AC starts as 0x2, becomes 0x82 and then
            // 0x20AC, the euro sign.
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            // Skips the lead byte alone, so a good character right after a cut-off sequence
            // survives: E2 41 still yields 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}
} // namespace


CCLabelBMFont::CCLabelBMFont()
{
    m_bCascadeColorEnabled = true;
    m_bCascadeOpacityEnabled = true;
}

CCLabelBMFont::~CCLabelBMFont()
{
    // Balances the retains taken in setFntFile.
    CC_SAFE_RELEASE(m_pConfiguration);
    CC_SAFE_RELEASE(m_pTexture);
}

CCLabelBMFont* CCLabelBMFont::create()
{
    CCLabelBMFont* label = new CCLabelBMFont();
    if (label->init()) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

CCLabelBMFont* CCLabelBMFont::create(const char* text, const char* fntFile, float width,
                                     CCTextAlignment alignment, CCPoint imageOffset)
{
    CCLabelBMFont* label = new CCLabelBMFont();
    if (label->initWithString(text, fntFile, width, alignment, imageOffset)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool CCLabelBMFont::init()
{
    if (!CCNodeRGBA::init()) {
        return false;
    }
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    return true;
}

// Loads the configuration and the texture before touching any member, so on failure the label
// keeps its old font, quads and size.
bool CCLabelBMFont::setFntFile(const char* fntFile)
{
    CCBMFontConfiguration* config = FNTConfigLoadFile(fntFile);
    if (!config) {
        return false;
    }
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(config->getAtlasName().c_str());
    if (!texture) {
        debugLog("[CCLabelBMFont] cannot load the page %s of %s", config->getAtlasName().c_str(), fntFile);
        return false;
    }
    // Retaining before releasing matters when the same font is set again: the release could
    // otherwise drop the last reference to the object being stored.
    config->retain();
    CC_SAFE_RELEASE(m_pConfiguration);
    m_pConfiguration = config;
    texture->retain();
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
    // Replaces any blend function given earlier through setBlendFunc, so a custom one has to be
    // set after the font.
    m_blend = texture->hasPremultipliedAlpha() ? kCCBlendFuncPremultiplied : kCCBlendFuncStraight;
    m_sFntFile = fntFile;
    layout();
    return true;
}

bool CCLabelBMFont::initWithString(const char* text, const char* fntFile, float width,
                                   CCTextAlignment alignment, CCPoint imageOffset)
{
    if (!init()) {
        return false;
    }
    m_fWidth = width;
    m_eAlignment = alignment;
    m_tImageOffset = imageOffset;
    m_sText = text ? text : "";
    // Must come last, because its layout() reads the text, width, alignment and offset stored
    // above. They are assigned directly since there is no font to lay out with yet.
    return setFntFile(fntFile);
}

void CCLabelBMFont::setString(const char* utf8)
{
    const char* text = utf8 ? utf8 : "";
    if (m_sText == text) {
        return;
    }
    m_sText = text;
    layout();
}

void CCLabelBMFont::setAlignment(CCTextAlignment alignment)
{
    if (alignment != m_eAlignment) {
        m_eAlignment = alignment;
        layout();
    }
}

void CCLabelBMFont::setWidth(float width)
{
    if (width != m_fWidth) {
        m_fWidth = width;
        layout();
    }
}

void CCLabelBMFont::setTracking(int tracking)
{
    if (tracking != m_nTracking) {
        m_nTracking = tracking;
        layout();
    }
}

// Works in two passes. The first walks the code points and sets x positions and texture
// coordinates, while the second adds the alignment shift and y positions, which need the widest
// line and the line count. Lines break only at '\n'; the width setting does not wrap text.
void CCLabelBMFont::layout()
{
    m_quads.clear();
    if (!m_pConfiguration || !m_pTexture) {
        setContentSize(CCSizeZero);
        return;
    }
    const std::vector<unsigned int> codes = decodeUtf8(m_sText);
    const float lineHeight = static_cast<float>(m_pConfiguration->getCommonHeight());

    // firstQuad indexes m_quads. A line ends where the next one starts, so an empty line simply
    // covers no quads.
    struct Line {
        size_t firstQuad;
        float width;
    };
    std::vector<Line> lines;
    lines.push_back(Line{0, 0.0f});
    float pen = 0.0f;
    unsigned int previous = 0;
    bool hasPrevious = false;
    // Holds two entries per quad: yOffset at qi * 2 and height at qi * 2 + 1. Both must be pushed
    // with every quad, or the second pass reads the wrong glyph's values.
    std::vector<float> glyphTops; // y offset from the line top for each quad
    const float atlasW = static_cast<float>(m_pTexture->getPixelsWide());
    const float atlasH = static_cast<float>(m_pTexture->getPixelsHigh());

    for (unsigned int code : codes) {
        if (code == '\n') {
            lines.back().width = pen;
            lines.push_back(Line{m_quads.size(), 0.0f});
            pen = 0.0f;
            hasPrevious = false;
            continue;
        }
        const ccBMFontDef* def = m_pConfiguration->glyph(code);
        // A glyph the font lacks takes no space and leaves previous alone, so its neighbours are
        // kerned as if adjacent.
        if (!def) {
            continue;
        }
        if (hasPrevious) {
            // Added before every glyph but the first of a line, so no tracking trails at the end.
            // Three glyphs of advance 10 with tracking 2 and no kerning give 10, 22 and 34.
            pen += static_cast<float>(m_pConfiguration->kerning(previous, code) + m_nTracking);
        }
        CCRect r = def->rect;
        // Moves the glyph's rect within the texture, for a font page that sits at an offset inside
        // a larger image.
        r.origin = r.origin + m_tImageOffset;
        const float x1 = pen + def->xOffset;
        const float x2 = x1 + r.size.width;
        ccV3F_C4B_T2F_Quad q;
        // Pixels become fractions of the texture: x 64 and width 32 in a texture 256 wide give
        // 0.25 to 0.375.
        const float left = r.origin.x / atlasW, right = (r.origin.x + r.size.width) / atlasW;
        const float top = r.origin.y / atlasH, bottom = (r.origin.y + r.size.height) / atlasH;
        q.tl.texCoords = ccTex2F{left, top};
        q.tr.texCoords = ccTex2F{right, top};
        q.bl.texCoords = ccTex2F{left, bottom};
        q.br.texCoords = ccTex2F{right, bottom};
        q.tl.vertices.x = q.bl.vertices.x = x1;
        q.tr.vertices.x = q.br.vertices.x = x2;
        m_quads.push_back(q);
        glyphTops.push_back(static_cast<float>(def->yOffset));
        glyphTops.push_back(r.size.height);
        pen += def->xAdvance;
        previous = code;
        hasPrevious = true;
    }
    // The last line has no '\n' to record its width.
    lines.back().width = pen;

    float widest = 0.0f;
    for (const Line& l : lines) {
        widest = std::max(widest, l.width);
    }
    // A positive width can widen the box but not cut it below the longest line. With a box of 100,
    // a line of 60 shifts by 20 when centred and by 40 when right-aligned.
    const float boxWidth = m_fWidth > 0.0f ? std::max(widest, m_fWidth) : widest;
    const float totalHeight = lineHeight * static_cast<float>(lines.size());
    for (size_t li = 0; li < lines.size(); ++li) {
        const size_t end = li + 1 < lines.size() ? lines[li + 1].firstQuad : m_quads.size();
        float shift = 0.0f;
        if (m_eAlignment == kCCTextAlignmentCenter) {
            shift = (boxWidth - lines[li].width) / 2.0f;
        } else if (m_eAlignment == kCCTextAlignmentRight) {
            shift = boxWidth - lines[li].width;
        }
        // y grows upwards from the bottom of the box. Two lines of height 20 have tops at 40 and
        // 20; on the first, yOffset 3 and height 12 put the glyph between 37 and 25.
        const float lineTop = totalHeight - lineHeight * static_cast<float>(li);
        for (size_t qi = lines[li].firstQuad; qi < end; ++qi) {
            ccV3F_C4B_T2F_Quad& q = m_quads[qi];
            const float yTop = lineTop - glyphTops[qi * 2];
            const float yBottom = yTop - glyphTops[qi * 2 + 1];
            q.tl.vertices.x += shift;
            q.bl.vertices.x += shift;
            q.tr.vertices.x += shift;
            q.br.vertices.x += shift;
            q.tl.vertices.y = q.tr.vertices.y = yTop;
            q.bl.vertices.y = q.br.vertices.y = yBottom;
            q.tl.vertices.z = q.tr.vertices.z = q.bl.vertices.z = q.br.vertices.z = 0.0f;
        }
    }
    // There is at least one line even for empty text, so zero height has to be chosen explicitly.
    setContentSize(CCSize(boxWidth, codes.empty() ? 0.0f : totalHeight));
    // The new quads carry no colours until this runs.
    updateGlyphColors();
}

void CCLabelBMFont::updateGlyphColors()
{
    // The texture's premultiplied flag goes into the vertex colour as it does into the blend
    // function chosen in setFntFile; the two have to agree.
    const ccColor4B c = ccVertexColor(m_tDisplayedColor, m_cDisplayedOpacity,
                                      m_pTexture && m_pTexture->hasPremultipliedAlpha());
    for (ccV3F_C4B_T2F_Quad& q : m_quads) {
        q.tl.colors = q.tr.colors = q.bl.colors = q.br.colors = c;
    }
}

void CCLabelBMFont::setColor(const ccColor3B& color)
{
    // The base call comes first because updateGlyphColors reads the displayed colour, not the
    // argument. The three overrides below follow the same order.
    CCNodeRGBA::setColor(color);
    updateGlyphColors();
}

void CCLabelBMFont::setOpacity(GLubyte opacity)
{
    CCNodeRGBA::setOpacity(opacity);
    updateGlyphColors();
}

void CCLabelBMFont::updateDisplayedColor(const ccColor3B& parentColor)
{
    CCNodeRGBA::updateDisplayedColor(parentColor);
    updateGlyphColors();
}

void CCLabelBMFont::updateDisplayedOpacity(GLubyte parentOpacity)
{
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateGlyphColors();
}

void CCLabelBMFont::draw()
{
    if (m_quads.empty() || !m_pTexture) {
        return;
    }
    kmMat4 mvp;
    // The quads are in the label's own space, so the current matrix places them at draw time and
    // moving the label needs no new layout.
    kmGLGetMVPMatrix(&mvp);
    ccRenderer()->drawQuads(m_pTexture, m_quads.data(), static_cast<int>(m_quads.size()), m_blend, mvp);
    CC_INCREMENT_GL_DRAWS(1);
}

NS_CC_END
