/*
 * Keeps one provider function for the process and calls it on each request, so no target is cached
 * here.
 */
#include "model/catalog/QXGameplayOverrideTarget.h"

namespace {
QXGameplayOverrideTarget* (*g_provider)() = nullptr;
}

QXGameplayOverrideTarget* QXGameplayOverrideTarget::shared()
{
    return g_provider ? g_provider() : nullptr;
}

void QXGameplayOverrideTarget::setSharedProvider(QXGameplayOverrideTarget* (*provider)())
{
    g_provider = provider;
}
