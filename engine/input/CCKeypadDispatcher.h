/*
 * Declares the keypad codes, the message types and the dispatcher that turns one message into one
 * virtual call on each delegate. The delegate's handlers are empty by default, so a subclass
 * overrides just those it needs.
 */
#pragma once
#include <vector>
#include "base/CCObject.h"

NS_CC_BEGIN

// Keypad codes.
enum {
    kCCKeyBack = 4,
    kCCKeyUp = 19,
    kCCKeyDown = 20,
    kCCKeyLeft = 21,
    kCCKeyRight = 22,
    kCCKeyCenter = 23,
    kCCKeyA = 96,
    kCCKeyB = 97,
    kCCKeyX = 99,
    kCCKeyY = 100,
};

class CCKeypadDelegate {
public:
    virtual ~CCKeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
    virtual void onKeyDown(int) {}
    virtual void onKeyUp(int) {}
};

enum ccKeypadMSGType {
    kTypeBackClicked = 1,
    kTypeMenuClicked,
    kTypeKeyDown,
    kTypeKeyUp,
};

// Delivers to every delegate in registration order. Delegates are not retained; changes made
// during a dispatch apply after it.
class CCKeypadDispatcher : public CCObject {
public:
    void addDelegate(CCKeypadDelegate* delegate);
    void removeDelegate(CCKeypadDelegate* delegate);
    // The key value reaches the key-down and key-up handlers alone; the back and menu messages
    // ignore it.
    bool dispatchKeypadMSG(ccKeypadMSGType type, int key = 0);
    unsigned int delegateCount() const { return static_cast<unsigned int>(m_delegates.size()); }

private:
    void applyChanges();
    std::vector<CCKeypadDelegate*> m_delegates;
    // Changes queued during a dispatch, in call order: true adds, false removes.
    std::vector<std::pair<bool, CCKeypadDelegate*>> m_changes;
    bool m_locked = false;
};

NS_CC_END
