/*
 * Parses text .fnt files into glyph, kerning and line metrics and shares the results through a
 * process-wide cache keyed by full path. FNTConfigLoadFile is the cached way in, while
 * CCBMFontConfiguration::create parses afresh and returns an autoreleased object. Both run
 * initWithFNTfile, which reads tagged lines one at a time and succeeds only once page 0 has given
 * an atlas name. After that, glyph and kerning are plain lookups. The cache holds one reference to
 * each configuration until FNTConfigRemoveCache drops it.
 */
#include "label/CCBMFontConfiguration.h"

#include <map>
#include <sstream>
#include "base/CCFileUtils.h"
#include "base/DebugLog.h"
#include "director/CCEngineReset.h"

NS_CC_BEGIN

namespace {
std::map<std::string, CCBMFontConfiguration*>& configCache()
{
    // Allocated once and not deleted, so the map stays usable even while static objects are being
    // destroyed at exit.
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
        // A word without '=' is dropped. For `id=0 file="a b.png"` the result is id -> 0 and file
        // -> a b.png, the quotes keeping the space inside the value. A repeated key keeps its last
        // value.
        if (i < n && line[i] == '=') {
            ++i;
            std::string value;
            if (i < n && line[i] == '"') {
                size_t end = line.find('"', i + 1);
                // An unclosed quote takes the rest of the line. The index then becomes n + 1,
                // which still ends the outer loop.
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

// A missing field and a value that does not start with a number both read as 0, so a page or char
// line without an id or page field counts as page 0.
int intField(const std::map<std::string, std::string>& f, const char* key)
{
    auto it = f.find(key);
    return it == f.end() ? 0 : static_cast<int>(std::strtol(it->second.c_str(), nullptr, 10));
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
        // getline splits at '\n' only, so files with CRLF endings leave a '\r' that would end up
        // in the last value.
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
                // The page name comes from the font file, so it must stay inside the font's
                // folder. A refused name leaves m_sAtlasName as it was, and if it is still empty
                // at the end the load fails.
                if (CCFileUtils::isNameInsideFolder(f["file"])) {
                    m_sAtlasName = folder + f["file"];
                } else {
                    debugLog("[CCLabelBMFont] refused the page %s of %s", f["file"].c_str(), path.c_str());
                }
            }
        } else if (tag == "char") {
            auto f = fields(rest);
            // Only the page 0 texture is kept, so glyphs on other pages have nothing to be drawn
            // from and count as absent.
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
            // Packs the pair as first in the high 32 bits and second in the low 32, the same
            // layout kerning() looks up. Going through unsigned int keeps a negative second from
            // sign-extending over the first.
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

// The pointer refers into m_glyphs, so it is valid only while the configuration is alive and is
// not parsed again.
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
    // Keyed by the resolved path, so two names that resolve to the same file share one
    // configuration.
    const std::string key = CCFileUtils::sharedFileUtils()->fullPathForFilename(fntFile);
    auto& cache = configCache();
    auto it = cache.find(key);
    if (it != cache.end()) {
        return it->second;
    }
    CCBMFontConfiguration* config = new CCBMFontConfiguration();
    // A failure is not cached, so the next call for the same file tries to read it again.
    if (!config->initWithFNTfile(fntFile)) {
        config->release();
        return nullptr;
    }
    // The cache can become empty again after a purge, so the static flag, not the emptiness test,
    // keeps the hook from being added twice.
    if (cache.empty()) {
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            ccAddCachePurgeHook([] { FNTConfigRemoveCache(); });
        }
    }
    // The cache keeps the reference from new. Callers get a borrowed pointer and must retain it to
    // hold it past a purge.
    cache[key] = config;
    return config;
}

void FNTConfigRemoveCache()
{
    // The entries are moved out first, so the shared map is already empty while objects are
    // released. Configurations retained by labels live on.
    auto cache = std::move(configCache());
    configCache().clear();
    for (auto& entry : cache) {
        entry.second->release();
    }
}

NS_CC_END
