/*
 * Macros that wrap code in the engine namespace, null-check retain and release, and have
 * GCC-compatible compilers check printf-style arguments.
 */
#pragma once
// Namespace and ownership helpers shared by every engine header.

#define NS_CC_BEGIN namespace cocos2d {
#define NS_CC_END }
#define USING_NS_CC using namespace cocos2d

#define CC_SAFE_DELETE(p) do { delete (p); (p) = nullptr; } while (0)
#define CC_SAFE_DELETE_ARRAY(p) do { delete[] (p); (p) = nullptr; } while (0)
#define CC_SAFE_RELEASE(p) do { if (p) { (p)->release(); } } while (0)
#define CC_SAFE_RELEASE_NULL(p) do { if (p) { (p)->release(); (p) = nullptr; } } while (0)
#define CC_SAFE_RETAIN(p) do { if (p) { (p)->retain(); } } while (0)
// Not wrapped in do-while like the others, since the break would then leave only that wrapper.
#define CC_BREAK_IF(cond) if (cond) break

#define CC_INVALID_INDEX 0xffffffffu

#if defined(__GNUC__)
// Positions count from 1; in a non-static member function the hidden this takes 1.
#define CC_FORMAT_PRINTF(fmtPos, argPos) __attribute__((format(printf, fmtPos, argPos)))
#else
#define CC_FORMAT_PRINTF(fmtPos, argPos)
#endif
