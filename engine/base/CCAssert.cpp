/*
 * Logs a failed contract check and, with assertions on, passes it to the installed handler or
 * aborts when there is none.
 */
#include "base/CCAssert.h"

#include <cstdlib>
#include <cstring>
#include "base/DebugLog.h"

namespace {

CCAssertHandler& handler()
{
    static CCAssertHandler h;
    return h;
}

const char* baseName(const char* path)
{
    // Shortens "a/b.cpp" to "b.cpp"; a path without a slash stays whole.
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

} // namespace

bool ccAssertionsEnabled()
{
#if defined(QX_ASSERTIONS) || !defined(NDEBUG)
    return true;
#else
    return false;
#endif
}

void ccAssertFailed(const char* condition, const char* message, const char* file, int line)
{
    debugLog("[assert] %s:%d: %s (%s)", baseName(file), line, message, condition);
    if (!ccAssertionsEnabled()) {
        return;
    }
    // A handler that returns lets the caller reach its own early return.
    if (handler()) {
        handler()(condition, message);
        return;
    }
    std::abort();
}

void ccSetAssertHandler(CCAssertHandler h)
{
    handler() = std::move(h);
}
