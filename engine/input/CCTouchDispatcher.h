#pragma once
#include <vector>
#include "base/CCObject.h"
#include "input/CCTouchDelegateProtocol.h"

NS_CC_BEGIN

class CCTouch;

// Delivers touches to delegates. Targeted handlers come first by ascending priority, the most
// recently added first among equals; standard handlers follow. Only a handler that claimed a
// touch gets its moves and end; a swallowing claim hides the touch from later handlers.
// Delegates are retained; changes made during a dispatch apply after it.
class CCTouchDispatcher : public CCObject {
public:
    CCTouchDispatcher() = default;
    ~CCTouchDispatcher() override;

    void addTargetedDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(CCTouchDelegate* delegate, int priority);
    void removeDelegate(CCTouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, CCTouchDelegate* delegate);
    bool isDispatchEvents() const { return m_bDispatchEvents; }
    void setDispatchEvents(bool on) { m_bDispatchEvents = on; }
    bool hasDelegate(CCTouchDelegate* delegate) const;

    void touchesBegan(CCSet* touches, CCEvent* event);
    void touchesMoved(CCSet* touches, CCEvent* event);
    void touchesEnded(CCSet* touches, CCEvent* event);
    void touchesCancelled(CCSet* touches, CCEvent* event);

private:
    enum Phase { Began, Moved, Ended, Cancelled };
    struct Handler {
        CCTouchDelegate* delegate;
        int priority;
        bool swallows;
        bool targeted;
        unsigned long serial;
        std::vector<CCTouch*> claimed;
    };
    struct Change {
        bool add;
        Handler handler;
    };

    void add(CCTouchDelegate* delegate, int priority, bool swallows, bool targeted);
    void touches(CCSet* touches, CCEvent* event, Phase phase);
    void applyChanges();
    // Removed during the current dispatch: it gets nothing more.
    bool isPendingRemoval(CCTouchDelegate* delegate) const;
    void insert(const Handler& handler);
    void erase(CCTouchDelegate* delegate);

    std::vector<Handler> m_targeted;
    std::vector<Handler> m_standard;
    std::vector<Change> m_changes;
    unsigned long m_serial = 0;
    bool m_locked = false;
    bool m_bDispatchEvents = true;
};

NS_CC_END
