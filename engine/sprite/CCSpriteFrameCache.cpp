/*
 * Turns atlas plists into named sprite frames and hands them out from one shared cache. Both
 * loaders parse the plist and pass it with a texture to addFrames, which fills the frame and alias
 * maps; lookups try the frames first, then the aliases. The cache owns one reference to each
 * stored frame. The set of loaded paths stops a plist from being parsed twice, so removals that
 * may leave gaps clear it to let the plist be read again.
 */
#include "sprite/CCSpriteFrameCache.h"

#include <cmath>
#include "base/CCDictionary.h"
#include "director/CCEngineReset.h"
#include "base/CCFileUtils.h"
#include "base/DebugLog.h"
#include "render/CCTextureCache.h"

NS_CC_BEGIN

namespace {
// Returns the pointer by reference, so that the creating call can fill it and the purge can set it
// back to null; the next request then builds a new cache.
CCSpriteFrameCache*& frameCacheInstance()
{
    static CCSpriteFrameCache* instance = nullptr;
    return instance;
}

// Only a dot after the last slash counts as an extension: "ui/hero.plist" gives "ui/hero.png",
// while "ui.v2/hero" has its dot in the folder part and gives "ui.v2/hero.png".
std::string withPngExtension(const std::string& path)
{
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path + ".png";
    }
    return path.substr(0, dot) + ".png";
}

float number(CCDictionary* d, const char* key)
{
    return d->valueForKey(key)->floatValue();
}
}

CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache()
{
    CCSpriteFrameCache*& instance = frameCacheInstance();
    if (!instance) {
        instance = new CCSpriteFrameCache();
        ccAddCachePurgeHook([] { CCSpriteFrameCache::purgeSharedSpriteFrameCache(); });
    }
    return instance;
}

void CCSpriteFrameCache::purgeSharedSpriteFrameCache()
{
    CC_SAFE_RELEASE_NULL(frameCacheInstance());
}

CCSpriteFrameCache::~CCSpriteFrameCache()
{
    removeSpriteFrames();
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist)
{
    if (!plist || !*plist) {
        return;
    }
    // Paths are compared as written. A second spelling of the same path is parsed again, but its
    // frames are then skipped by name.
    if (m_loadedFiles.count(plist)) {
        return;
    }
    CCDictionary* dict = CCDictionary::createWithContentsOfFile(plist);
    if (!dict) {
        debugLog("[CCSpriteFrameCache] cannot read the atlas %s", plist);
        return;
    }
    std::string texturePath;
    if (CCDictionary* meta = dynamic_cast<CCDictionary*>(dict->objectForKey("metadata"))) {
        const CCString* name = meta->valueForKey("textureFileName");
        if (name->length() > 0) {
            // The name is checked before it is joined to the plist's folder. A refused name ends
            // the load; it does not fall back to the ".png" path.
            if (!CCFileUtils::isNameInsideFolder(name->m_sString)) {
                debugLog("[CCSpriteFrameCache] refused the texture %s of %s", name->getCString(), plist);
                return;
            }
            texturePath = CCFileUtils::folderOf(plist) + name->m_sString;
        }
    }
    if (texturePath.empty()) {
        texturePath = withPngExtension(plist);
    }
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(texturePath.c_str());
    if (!texture) {
        debugLog("[CCSpriteFrameCache] cannot load the texture %s of %s", texturePath.c_str(), plist);
        return;
    }
    addFrames(dict, texture);
    // Recorded only after the texture has loaded, so a call that failed earlier can be repeated.
    m_loadedFiles.insert(plist);
}

// Shares the set of loaded paths with the other overload: once a plist is recorded, passing it
// here with a different texture changes nothing.
void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist, CCTexture2D* texture)
{
    if (!plist || !texture || m_loadedFiles.count(plist)) {
        return;
    }
    CCDictionary* dict = CCDictionary::createWithContentsOfFile(plist);
    if (!dict) {
        debugLog("[CCSpriteFrameCache] cannot read the atlas %s", plist);
        return;
    }
    addFrames(dict, texture);
    m_loadedFiles.insert(plist);
}

void CCSpriteFrameCache::addFrames(CCDictionary* dict, CCTexture2D* texture)
{
    // Stays 0 when the plist has no metadata, which selects the layout with separate number keys.
    int format = 0;
    if (CCDictionary* meta = dynamic_cast<CCDictionary*>(dict->objectForKey("metadata"))) {
        format = meta->valueForKey("format")->intValue();
    }
    if (format < 0 || format > 3) {
        debugLog("[CCSpriteFrameCache] unsupported atlas format %d", format);
        return;
    }
    CCDictionary* frames = dynamic_cast<CCDictionary*>(dict->objectForKey("frames"));
    if (!frames) {
        return;
    }
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(frames, element)
    {
        CCDictionary* f = dynamic_cast<CCDictionary*>(element->getObject());
        const std::string name = element->key();
        // A name already taken by a frame or an alias is skipped, also when the alias came from an
        // earlier entry of this same plist.
        if (!f || m_frames.count(name) || m_aliases.count(name)) {
            continue;
        }
        CCRect rect;
        CCPoint offset;
        CCSize original;
        bool rotated = false;
        if (format == 0) {
            rect = CCRect(number(f, "x"), number(f, "y"), number(f, "width"), number(f, "height"));
            offset = CCPoint(number(f, "offsetX"), number(f, "offsetY"));
            // The sign of the original size is dropped here, so -64 is stored as 64.
            original = CCSize(std::fabs(number(f, "originalWidth")), std::fabs(number(f, "originalHeight")));
        } else if (format == 1 || format == 2) {
            rect = f->valueForKey("frame")->rectValue();
            // Formats 1 and 2 share their keys, but "rotated" is honoured only in format 2; a
            // format 1 frame is stored as not rotated.
            rotated = format == 2 && f->valueForKey("rotated")->boolValue();
            offset = f->valueForKey("offset")->pointValue();
            original = f->valueForKey("sourceSize")->sizeValue();
        } else {
            const CCRect textureRect = f->valueForKey("textureRect")->rectValue();
            const CCSize spriteSize = f->valueForKey("spriteSize")->sizeValue();
            // The size comes from spriteSize, axis by axis, where it is positive. A textureRect of
            // 64 by 32 with a spriteSize of 60 by 0 gives a rect of 60 by 32.
            rect = CCRect(textureRect.origin.x, textureRect.origin.y,
                          spriteSize.width > 0 ? spriteSize.width : textureRect.size.width,
                          spriteSize.height > 0 ? spriteSize.height : textureRect.size.height);
            rotated = f->valueForKey("textureRotated")->boolValue();
            offset = f->valueForKey("spriteOffset")->pointValue();
            original = f->valueForKey("spriteSourceSize")->sizeValue();
            if (CCArray* aliases = dynamic_cast<CCArray*>(f->objectForKey("aliases"))) {
                for (CCObject* o : aliases->data()) {
                    if (CCString* alias = dynamic_cast<CCString*>(o)) {
                        // An alias never replaces an existing frame or alias, and it stores the
                        // frame's name rather than a pointer, so it adds no reference to count.
                        if (!m_aliases.count(alias->m_sString) && !m_frames.count(alias->m_sString)) {
                            m_aliases[alias->m_sString] = name;
                        }
                    }
                }
            }
        }
        // Falls back to the rect's size only when both sides are zero; an original of 0 by 40 is
        // kept as it is.
        if (original.width == 0 && original.height == 0) {
            original = rect.size;
        }
        // The reference from new passes straight to the map, so there is no retain or autorelease
        // here. The check above ensures that the assignment overwrites no earlier frame.
        CCSpriteFrame* frame = new CCSpriteFrame();
        frame->initWithTexture(texture, rect, rotated, offset, original);
        m_frames[name] = frame;
    }
}

void CCSpriteFrameCache::addSpriteFrame(CCSpriteFrame* frame, const char* name)
{
    // Aliases are not checked, so a frame added under an alias's name takes precedence over it in
    // lookups.
    if (!frame || !name || m_frames.count(name)) {
        return;
    }
    frame->retain();
    m_frames[name] = frame;
}

// The returned frame still belongs to the cache; a caller that keeps it must retain it. An alias
// is followed one step, and gives null once its frame has been removed.
CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const char* name)
{
    if (!name) {
        return nullptr;
    }
    auto it = m_frames.find(name);
    if (it != m_frames.end()) {
        return it->second;
    }
    auto alias = m_aliases.find(name);
    if (alias != m_aliases.end()) {
        it = m_frames.find(alias->second);
        if (it != m_frames.end()) {
            return it->second;
        }
    }
    return nullptr;
}

// Takes the frame's own name; an alias is not resolved. The loaded paths are cleared even if
// nothing matched, so loading a plist again can restore the frame while those still present are
// skipped.
void CCSpriteFrameCache::removeSpriteFrameByName(const char* name)
{
    if (!name) {
        return;
    }
    auto it = m_frames.find(name);
    if (it != m_frames.end()) {
        it->second->release();
        m_frames.erase(it);
    }
    m_loadedFiles.clear();
}

void CCSpriteFrameCache::removeSpriteFrames()
{
    // The map is moved out and the members emptied before the releases, so code run by a frame's
    // destruction finds an empty cache and not half-released entries.
    auto frames = std::move(m_frames);
    m_frames.clear();
    m_aliases.clear();
    m_loadedFiles.clear();
    for (auto& f : frames) {
        f.second->release();
    }
}

void CCSpriteFrameCache::removeUnusedSpriteFrames()
{
    bool removed = false;
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        // A count of 1 means that the cache's own reference is the only one left. The entry is
        // erased right after the release, and erase supplies the next iterator.
        if (it->second->retainCount() == 1) {
            it->second->release();
            it = m_frames.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed) {
        m_loadedFiles.clear();
    }
}

NS_CC_END
