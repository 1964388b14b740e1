/*
 * Purges the shared caches and returns the engine to a starting state. Other modules join in
 * through two process-wide hook lists that are never emptied, so a hook registered twice runs
 * twice.
 */
#include "director/CCEngineReset.h"

#include <vector>
#include "director/CCDirector.h"
#include "base/CCObject.h"
#include "platform/CCEGLView.h"
#include "render/null/CCNullRenderer.h"
#include "render/CCShaderCache.h"
#include "render/CCTextureCache.h"
#include "render/kmGLMatrixStack.h"

NS_CC_BEGIN

namespace {
std::vector<std::function<void()>>& purgeHooks()
{
    static auto* hooks = new std::vector<std::function<void()>>();
    return *hooks;
}

std::vector<std::function<void()>>& resetHooks()
{
    static auto* hooks = new std::vector<std::function<void()>>();
    return *hooks;
}
}

void ccAddCachePurgeHook(std::function<void()> hook)
{
    purgeHooks().push_back(std::move(hook));
}

void ccAddResetHook(std::function<void()> hook)
{
    resetHooks().push_back(std::move(hook));
}

void ccPurgeEngineCaches()
{
    // Caches of higher layers (frames, fonts) hold textures: purge them first.
    for (size_t i = purgeHooks().size(); i > 0; --i) {
        purgeHooks()[i - 1]();
    }
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
}

void ccResetEngine()
{
    // Goes before the view is purged, because the director's shutdown still ends that view. It may
    // purge the caches too, so purge hooks must tolerate running twice in one reset.
    CCDirector::purgeSharedDirector();
    for (auto& hook : resetHooks()) {
        hook();
    }
    CCPoolManager::sharedPoolManager()->finalize();
    ccPurgeEngineCaches();
    // Repeated because the purge can autorelease further objects after the first call.
    CCPoolManager::sharedPoolManager()->finalize();
    CCEGLView::purgeSharedOpenGLView();
    kmGLFreeAll();
    ccNullRenderer()->clearDrawLog();
    ccNullRenderer()->setRecording(false);
}

NS_CC_END
