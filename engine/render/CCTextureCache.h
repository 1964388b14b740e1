#pragma once
#include <string>
#include <unordered_map>
#include "render/CCTexture2D.h"

NS_CC_BEGIN

// Textures by full path. The cache holds one reference to each.
class CCTextureCache : public CCObject {
public:
    static CCTextureCache* sharedTextureCache();
    static void purgeSharedTextureCache();
    ~CCTextureCache() override;

    // Decodes a PNG into premultiplied RGBA8888 and caches it under the full path. Null, not
    // cached, when the file cannot be read or decoded.
    CCTexture2D* addImage(const char* path);
    // The texture cached for the same path, or null.
    CCTexture2D* textureForKey(const char* path);
    void removeTexture(CCTexture2D* texture);
    void removeTextureForKey(const char* path);
    void removeAllTextures();
    // Drops the textures nobody else holds.
    void removeUnusedTextures();
    unsigned int count() const { return static_cast<unsigned int>(m_textures.size()); }

private:
    std::unordered_map<std::string, CCTexture2D*> m_textures;
};

NS_CC_END
