#pragma once
#include <string>
#include "base/CCObject.h"

// A completed purchase, with the product id asked for.
typedef void (cocos2d::CCObject::*QXPPurchaseHandler)(const std::string& productId);
#define qx_purchase_selector(_SELECTOR) static_cast<QXPPurchaseHandler>(&_SELECTOR)

// In-app purchases on the desktop: every purchase succeeds inside the call. Callers set the
// delegate right before they ask; the target is not retained.
class QXPurchaseService {
public:
    static QXPurchaseService* sharedInstance();
    static void purgeSharedInstance();

    void setDelegate(cocos2d::CCObject* target, QXPPurchaseHandler handler);
    // Calls the delegate at once with the product; nothing without a delegate.
    void purchase(const std::string& productId);
    void restorePurchases() {}

private:
    QXPurchaseService() = default;
    cocos2d::CCObject* m_target = nullptr;
    QXPPurchaseHandler m_handler = nullptr;
};
