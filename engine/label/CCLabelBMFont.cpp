#include "label/CCLabelBMFont.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include "director/CCEngineReset.h"
#include "base/CCFileUtils.h"
#include "base/DebugLog.h"
#include "render/CCTextureCache.h"
#include "render/ccGLStateCache.h"
#include "render/kmGLMatrixStack.h"

NS_CC_BEGIN

namespace {
std::map<std::string, CCBMFontConfiguration*>& configCache()
{
    static auto* cache = new std::map<std::string, CCBMFontConfiguration*>();
    return *cache;
}

// key=value pairs of one line; values may be quoted.
std::map<std::string, std::string> fields(const std::string& line)
{
    std::map<std::string, std::string> out;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        std::string key = line.substr(keyStart, i - keyStart);
        if (i < n && line[i] == '=') {
            ++i;
            std::string value;
            if (i < n && line[i] == '"') {
                size_t end = line.find('"', i + 1);
                if (end == std::string::npos) {
                    end = n;
                }
                value = line.substr(i + 1, end - i - 1);
                i = end + 1;
            } else {
                size_t start = i;
                while (i < n && line[i] != ' ' && line[i] != '\t') {
                    ++i;
                }
                value = line.substr(start, i - start);
            }
            out[key] = value;
        }
    }
    return out;
}

int intField(const std::map<std::string, std::string>& f, const char* key)
{
    auto it = f.find(key);
    return it == f.end() ? 0 : static_cast<int>(std::strtol(it->second.c_str(), nullptr, 10));
}

std::vector<unsigned int> decodeUtf8(const std::string& s)
{
    std::vector<unsigned int> out;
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
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}
}

CCBMFontConfiguration* CCBMFontConfiguration::create(const char* fntFile)
{
    CCBMFontConfiguration* config = new CCBMFontConfiguration();
    if (!config->initWithFNTfile(fntFile)) {
        delete config;
        return nullptr;
    }
    config->autorelease();
    return config;
}

bool CCBMFontConfiguration::initWithFNTfile(const char* fntFile)
{
    const std::string path = fntFile ? fntFile : "";
    const std::string text = CCFileUtils::sharedFileUtils()->getStringFromFile(path);
    if (text.empty()) {
        debugLog("[CCLabelBMFont] cannot read the font %s", path.c_str());
        return false;
    }
    if (text.compare(0, 3, "BMF") == 0) {
        debugLog("[CCLabelBMFont] binary fonts are not supported: %s", path.c_str());
        return false;
    }
    const std::string folder = CCFileUtils::folderOf(path);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t space = line.find(' ');
        const std::string tag = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
        if (tag == "common") {
            auto f = fields(rest);
            m_nCommonHeight = intField(f, "lineHeight");
            m_nBase = intField(f, "base");
        } else if (tag == "page") {
            auto f = fields(rest);
            if (intField(f, "id") == 0 && f.count("file")) {
                if (CCFileUtils::isNameInsideFolder(f["file"])) {
                    m_sAtlasName = folder + f["file"];
                } else {
                    debugLog("[CCLabelBMFont] refused the page %s of %s", f["file"].c_str(), path.c_str());
                }
            }
        } else if (tag == "char") {
            auto f = fields(rest);
            if (intField(f, "page") != 0) {
                continue;
            }
            ccBMFontDef def;
            def.charID = static_cast<unsigned int>(intField(f, "id"));
            def.rect = CCRect(static_cast<float>(intField(f, "x")), static_cast<float>(intField(f, "y")),
                              static_cast<float>(intField(f, "width")), static_cast<float>(intField(f, "height")));
            def.xOffset = static_cast<short>(intField(f, "xoffset"));
            def.yOffset = static_cast<short>(intField(f, "yoffset"));
            def.xAdvance = static_cast<short>(intField(f, "xadvance"));
            m_glyphs[def.charID] = def;
        } else if (tag == "kerning") {
            auto f = fields(rest);
            const uint64_t key = (static_cast<uint64_t>(static_cast<unsigned int>(intField(f, "first"))) << 32) |
                                 static_cast<unsigned int>(intField(f, "second"));
            m_kerning[key] = intField(f, "amount");
        }
    }
    if (m_sAtlasName.empty()) {
        debugLog("[CCLabelBMFont] the font %s has no page 0", path.c_str());
        return false;
    }
    return true;
}

const ccBMFontDef* CCBMFontConfiguration::glyph(unsigned int codePoint) const
{
    auto it = m_glyphs.find(codePoint);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

int CCBMFontConfiguration::kerning(unsigned int first, unsigned int second) const
{
    if (m_kerning.empty()) {
        return 0;
    }
    auto it = m_kerning.find((static_cast<uint64_t>(first) << 32) | second);
    return it == m_kerning.end() ? 0 : it->second;
}

CCBMFontConfiguration* FNTConfigLoadFile(const char* fntFile)
{
    if (!fntFile) {
        return nullptr;
    }
    const std::string key = CCFileUtils::sharedFileUtils()->fullPathForFilename(fntFile);
    auto& cache = configCache();
    auto it = cache.find(key);
    if (it != cache.end()) {
        return it->second;
    }
    CCBMFontConfiguration* config = new CCBMFontConfiguration();
    if (!config->initWithFNTfile(fntFile)) {
        config->release();
        return nullptr;
    }
    if (cache.empty()) {
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            ccAddCachePurgeHook([] { FNTConfigRemoveCache(); });
        }
    }
    cache[key] = config;
    return config;
}

void FNTConfigRemoveCache()
{
    auto cache = std::move(configCache());
    configCache().clear();
    for (auto& entry : cache) {
        entry.second->release();
    }
}

// CCLabelBMFont

CCLabelBMFont::CCLabelBMFont()
{
    m_bCascadeColorEnabled = true;
    m_bCascadeOpacityEnabled = true;
}

CCLabelBMFont::~CCLabelBMFont()
{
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
    config->retain();
    CC_SAFE_RELEASE(m_pConfiguration);
    m_pConfiguration = config;
    texture->retain();
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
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

void CCLabelBMFont::layout()
{
    m_quads.clear();
    if (!m_pConfiguration || !m_pTexture) {
        setContentSize(CCSizeZero);
        return;
    }
    const std::vector<unsigned int> codes = decodeUtf8(m_sText);
    const float lineHeight = static_cast<float>(m_pConfiguration->getCommonHeight());

    struct Line {
        size_t firstQuad;
        float width;
    };
    std::vector<Line> lines;
    lines.push_back(Line{0, 0.0f});
    float pen = 0.0f;
    unsigned int previous = 0;
    bool hasPrevious = false;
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
        if (!def) {
            continue;
        }
        if (hasPrevious) {
            pen += static_cast<float>(m_pConfiguration->kerning(previous, code) + m_nTracking);
        }
        CCRect r = def->rect;
        r.origin = r.origin + m_tImageOffset;
        const float x1 = pen + def->xOffset;
        const float x2 = x1 + r.size.width;
        ccV3F_C4B_T2F_Quad q;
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
    lines.back().width = pen;

    float widest = 0.0f;
    for (const Line& l : lines) {
        widest = std::max(widest, l.width);
    }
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
    setContentSize(CCSize(boxWidth, codes.empty() ? 0.0f : totalHeight));
    updateGlyphColors();
}

void CCLabelBMFont::updateGlyphColors()
{
    const ccColor4B c = ccVertexColor(m_tDisplayedColor, m_cDisplayedOpacity,
                                      m_pTexture && m_pTexture->hasPremultipliedAlpha());
    for (ccV3F_C4B_T2F_Quad& q : m_quads) {
        q.tl.colors = q.tr.colors = q.bl.colors = q.br.colors = c;
    }
}

void CCLabelBMFont::setColor(const ccColor3B& color)
{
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
    kmGLGetMVPMatrix(&mvp);
    ccRenderer()->drawQuads(m_pTexture, m_quads.data(), static_cast<int>(m_quads.size()), m_blend, mvp);
    CC_INCREMENT_GL_DRAWS(1);
}

NS_CC_END
