#pragma once
#include <map>
#include <string>
#include "render/CCGLProgram.h"

NS_CC_BEGIN

// The built-in programs by key: "ShaderPositionTextureColor", "ShaderPositionTexture_uColor"
// and "ShaderPosition_uColor".
class CCShaderCache : public CCObject {
public:
    static CCShaderCache* sharedShaderCache();
    static void purgeSharedShaderCache();
    ~CCShaderCache() override;

    // Null for an unknown key. Owned by the cache.
    CCGLProgram* programForKey(const char* key);

private:
    std::map<std::string, CCGLProgram*> m_programs;
};

NS_CC_END
