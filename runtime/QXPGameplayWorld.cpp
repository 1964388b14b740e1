/*
 * Finds the running gameplay scene by asking an installed callback anew on each call.
 */
#include "runtime/QXPGameplayWorld.h"

namespace {

QXPGameplayWorld::CurrentSource s_source = nullptr;

} // namespace

void QXPGameplayWorld::setCurrentSource(CurrentSource source)
{
    s_source = source;
}

QXPGameplayWorld* QXPGameplayWorld::current()
{
    return s_source ? s_source() : nullptr;
}
