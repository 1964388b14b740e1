#pragma once
#include <functional>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// Purges the shared caches (textures, sprite frames, animations, fonts, programs). The
// director calls it when it ends.
void ccPurgeEngineCaches();
// Registers a purge step of another module (run by ccPurgeEngineCaches).
void ccAddCachePurgeHook(std::function<void()> hook);

// Back to a fresh process state for tests: the director (with its scene, scheduler and
// dispatchers), the view, the caches, the matrix stacks, the null renderer's log, the
// autorelease pool, plus every registered reset hook (user defaults, audio ...).
void ccResetEngine();
void ccAddResetHook(std::function<void()> hook);

NS_CC_END
