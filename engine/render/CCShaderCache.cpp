/*
 * Keeps one program object per built-in key, made on first request and shared by later callers.
 * Making one compiles nothing; the renderer does that when the program's handle is first needed.
 */
#include "render/CCShaderCache.h"

NS_CC_BEGIN

namespace {
CCShaderCache*& shaderCacheInstance()
{
    static CCShaderCache* instance = nullptr;
    return instance;
}
}

CCShaderCache* CCShaderCache::sharedShaderCache()
{
    CCShaderCache*& instance = shaderCacheInstance();
    if (!instance) {
        instance = new CCShaderCache();
    }
    return instance;
}

void CCShaderCache::purgeSharedShaderCache()
{
    CC_SAFE_RELEASE_NULL(shaderCacheInstance());
}

// Drops the cache's own references; a program retained elsewhere lives on.
CCShaderCache::~CCShaderCache()
{
    for (auto& entry : m_programs) {
        entry.second->release();
    }
}

CCGLProgram* CCShaderCache::programForKey(const char* key)
{
    if (!key) {
        return nullptr;
    }
    auto it = m_programs.find(key);
    if (it != m_programs.end()) {
        return it->second;
    }
    // Unknown keys are refused before insertion, so the map holds no nulls.
    const std::string k(key);
    if (k != kCCShader_PositionTextureColor && k != kCCShader_PositionTexture_uColor &&
        k != kCCShader_Position_uColor) {
        return nullptr;
    }
    CCGLProgram* program = new CCGLProgram(k);
    m_programs[k] = program;
    return program;
}

NS_CC_END
