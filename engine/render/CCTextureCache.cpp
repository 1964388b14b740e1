/*
 * Loads each image file once and shares the texture under its resolved path. A miss runs from path
 * to decoded image to device texture, and only a complete texture enters the map. Callers get
 * plain pointers and must retain what they keep, since the removal methods drop the cache's
 * reference.
 */
#include "render/CCTextureCache.h"

#include "base/CCFileUtils.h"
#include "base/DebugLog.h"
#include "render/CCImage.h"

NS_CC_BEGIN

namespace {
CCTextureCache*& textureCacheInstance()
{
    static CCTextureCache* instance = nullptr;
    return instance;
}

// Different spellings that resolve to the same full path share one entry.
std::string keyFor(const char* path)
{
    return CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
}
}

CCTextureCache* CCTextureCache::sharedTextureCache()
{
    CCTextureCache*& instance = textureCacheInstance();
    if (!instance) {
        instance = new CCTextureCache();
    }
    return instance;
}

void CCTextureCache::purgeSharedTextureCache()
{
    CC_SAFE_RELEASE_NULL(textureCacheInstance());
}

CCTextureCache::~CCTextureCache()
{
    removeAllTextures();
}

CCTexture2D* CCTextureCache::addImage(const char* path)
{
    if (!path || !*path) {
        return nullptr;
    }
    const std::string key = keyFor(path);
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
        return it->second;
    }
    // Needed only for the upload; the decoded pixels are freed on return.
    CCImage image;
    if (!image.initWithImageFile(path, true)) {
        return nullptr;
    }
    CCTexture2D* texture = new CCTexture2D();
    if (!texture->initWithImage(&image)) {
        debugLog("[CCTextureCache] cannot create a texture for %s", path);
        texture->release();
        return nullptr;
    }
    // The map takes over the reference from `new`, so there is no retain here.
    m_textures[key] = texture;
    return texture;
}

CCTexture2D* CCTextureCache::textureForKey(const char* path)
{
    if (!path) {
        return nullptr;
    }
    auto it = m_textures.find(keyFor(path));
    return it == m_textures.end() ? nullptr : it->second;
}

void CCTextureCache::removeTexture(CCTexture2D* texture)
{
    // Searches by pointer, as the texture does not know its key. A texture that is not cached, or
    // null, matches nothing.
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            texture->release();
            m_textures.erase(it);
            return;
        }
    }
}

void CCTextureCache::removeTextureForKey(const char* path)
{
    if (!path) {
        return;
    }
    auto it = m_textures.find(keyFor(path));
    if (it != m_textures.end()) {
        it->second->release();
        m_textures.erase(it);
    }
}

void CCTextureCache::removeAllTextures()
{
    // The map is emptied before any release, so code that runs during a release does not meet
    // entries about to be dropped.
    auto textures = std::move(m_textures);
    m_textures.clear();
    for (auto& entry : textures) {
        entry.second->release();
    }
}

void CCTextureCache::removeUnusedTextures()
{
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 is the cache's own reference.
        if (it->second->retainCount() == 1) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

NS_CC_END
