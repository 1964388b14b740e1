/*
 * Completes purchases at once by calling the one stored delegate with the requested product id.
 */
#include "host/platform/QXPurchaseService.h"

#include "director/CCEngineReset.h"

namespace {

QXPurchaseService* g_purchases = nullptr;

const bool g_resetHook = [] {
    cocos2d::ccAddResetHook([] { QXPurchaseService::purgeSharedInstance(); });
    return true;
}();

} // namespace

QXPurchaseService* QXPurchaseService::sharedInstance()
{
    if (!g_purchases) {
        g_purchases = new QXPurchaseService();
    }
    return g_purchases;
}

void QXPurchaseService::purgeSharedInstance()
{
    delete g_purchases;
    g_purchases = nullptr;
}

// Replaces the previous delegate and stays in force for later purchases; a target must pass null
// here before it is destroyed.
void QXPurchaseService::setDelegate(cocos2d::CCObject* target, QXPPurchaseHandler handler)
{
    m_target = target;
    m_handler = handler;
}

// The handler has already run when this returns.
void QXPurchaseService::purchase(const std::string& productId)
{
    if (m_target && m_handler) {
        (m_target->*m_handler)(productId);
    }
}
