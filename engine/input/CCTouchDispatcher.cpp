/*
 * Keeps two handler lists, targeted and standard, and runs each set of touches through both. A
 * touch that a swallowing handler claims is taken out of the remaining touches, and the standard
 * handlers get what is left as one set. Claims are stored in the handler at the began phase and
 * decide who gets the later phases. While touches runs, m_locked sends additions, removals and
 * priority changes to m_changes, which is applied when the walk is over.
 */
#include "input/CCTouchDispatcher.h"

#include <algorithm>
#include "base/CCAssert.h"
#include "base/CCSet.h"
#include "base/DebugLog.h"
#include "input/CCTouch.h"

NS_CC_BEGIN

namespace {
CCObject* asObject(CCTouchDelegate* delegate)
{
    // CCTouchDelegate does not derive from CCObject, so this casts across to the object's other
    // base and gives null when there is none.
    return dynamic_cast<CCObject*>(delegate);
}
}

CCTouchDispatcher::~CCTouchDispatcher()
{
    removeAllDelegates();
    applyChanges();
}

bool CCTouchDispatcher::hasDelegate(CCTouchDelegate* delegate) const
{
    auto same = [delegate](const Handler& h) { return h.delegate == delegate; };
    return std::any_of(m_targeted.begin(), m_targeted.end(), same) ||
           std::any_of(m_standard.begin(), m_standard.end(), same);
}

void CCTouchDispatcher::addTargetedDelegate(CCTouchDelegate* delegate, int priority, bool swallows)
{
    add(delegate, priority, swallows, true);
}

void CCTouchDispatcher::addStandardDelegate(CCTouchDelegate* delegate, int priority)
{
    add(delegate, priority, false, false);
}

void CCTouchDispatcher::add(CCTouchDelegate* delegate, int priority, bool swallows, bool targeted)
{
    CC_ASSERT_OR_RETURN(delegate, "[CCTouchDispatcher] add: no delegate");
    Handler h{delegate, priority, swallows, targeted, ++m_serial, {}};
    if (m_locked) {
        m_changes.push_back(Change{true, h});
    } else {
        insert(h);
    }
}

void CCTouchDispatcher::removeDelegate(CCTouchDelegate* delegate)
{
    if (!delegate) {
        return;
    }
    if (m_locked) {
        m_changes.push_back(Change{false, Handler{delegate, 0, false, false, 0, {}}});
    } else {
        erase(delegate);
    }
}

void CCTouchDispatcher::removeAllDelegates()
{
    // The pointers are copied out first because removeDelegate erases from the very lists being
    // read.
    std::vector<CCTouchDelegate*> all;
    for (const Handler& h : m_targeted) {
        all.push_back(h.delegate);
    }
    for (const Handler& h : m_standard) {
        all.push_back(h.delegate);
    }
    for (CCTouchDelegate* d : all) {
        removeDelegate(d);
    }
}

void CCTouchDispatcher::setPriority(int priority, CCTouchDelegate* delegate)
{
    for (std::vector<Handler>* list : {&m_targeted, &m_standard}) {
        for (Handler& h : *list) {
            if (h.delegate == delegate && h.priority != priority) {
                // The copy brings the claimed touches with it, so when no dispatch is running a
                // finger already down stays with its delegate.
                Handler copy = h;
                copy.priority = priority;
                if (m_locked) {
                    // The removal has to come first, or insert would see the delegate as already
                    // registered and ignore the addition.
                    m_changes.push_back(Change{false, copy});
                    m_changes.push_back(Change{true, copy});
                } else {
                    // erase gives up the dispatcher's reference, which may be the last; this extra
                    // one keeps the delegate alive until insert retains it again.
                    CCObject* o = asObject(delegate);
                    CC_SAFE_RETAIN(o);
                    erase(delegate);
                    insert(copy);
                    CC_SAFE_RELEASE(o);
                }
                return;
            }
        }
    }
}

void CCTouchDispatcher::insert(const Handler& handler)
{
    // A delegate has one entry across both lists, and a second addition leaves the first entry's
    // priority as it was. Checking before the retain keeps it at one reference per entry.
    if (hasDelegate(handler.delegate)) {
        return;
    }
    CCObject* object = asObject(handler.delegate);
    if (object) {
        object->retain();
    } else {
        debugLog("[CCTouchDispatcher] touch delegate is not an object; it is not retained");
    }
    std::vector<Handler>& list = handler.targeted ? m_targeted : m_standard;
    // Ascending priority; a newer handler goes before older ones of the same priority.
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const Handler& h) { return h.priority >= handler.priority; });
    // With priorities -1, 0 and 5 in the list, a new 0 stops at the old 0 and goes in at index 1,
    // ahead of it.
    list.insert(at, handler);
}

void CCTouchDispatcher::erase(CCTouchDelegate* delegate)
{
    for (std::vector<Handler>* list : {&m_targeted, &m_standard}) {
        auto it = std::find_if(list->begin(), list->end(),
                               [delegate](const Handler& h) { return h.delegate == delegate; });
        if (it != list->end()) {
            list->erase(it);
            // The entry is gone before the release, so a destructor that removes its delegate
            // again finds nothing to release twice.
            CC_SAFE_RELEASE(asObject(delegate));
            return;
        }
    }
}

void CCTouchDispatcher::applyChanges()
{
    std::vector<Change> changes;
    // The walk uses a local list, so calls made by destructors during a release cannot alter it.
    changes.swap(m_changes);
    for (const Change& c : changes) {
        if (c.add) {
            insert(c.handler);
        } else {
            erase(c.handler.delegate);
        }
    }
}

bool CCTouchDispatcher::isPendingRemoval(CCTouchDelegate* delegate) const
{
    // The last queued change for the delegate decides: a removal followed by an addition, as
    // setPriority queues, leaves it receiving touches.
    bool removed = false;
    for (const Change& c : m_changes) {
        if (c.handler.delegate == delegate) {
            removed = !c.add;
        }
    }
    return removed;
}

void CCTouchDispatcher::touchesBegan(CCSet* t, CCEvent* e) { touches(t, e, Began); }
void CCTouchDispatcher::touchesMoved(CCSet* t, CCEvent* e) { touches(t, e, Moved); }
void CCTouchDispatcher::touchesEnded(CCSet* t, CCEvent* e) { touches(t, e, Ended); }
void CCTouchDispatcher::touchesCancelled(CCSet* t, CCEvent* e) { touches(t, e, Cancelled); }

void CCTouchDispatcher::touches(CCSet* set, CCEvent* event, Phase phase)
{
    // Touches sent from inside a delegate's callback are dropped, not queued.
    if (!set || !m_bDispatchEvents || m_locked) {
        return;
    }
    // With the lock on, neither list changes, so the handler references and claim iterators below
    // stay valid across callbacks.
    m_locked = true;
    std::vector<CCTouch*> remaining;
    for (CCObject* o : *set) {
        if (CCTouch* t = dynamic_cast<CCTouch*>(o)) {
            // Held until the end, so a touch survives a callback that drops it elsewhere.
            t->retain();
            remaining.push_back(t);
        }
    }
    // remaining shrinks as touches are swallowed; this full list is what gets released at the end.
    std::vector<CCTouch*> all = remaining;

    for (Handler& h : m_targeted) {
        if (remaining.empty()) {
            break;
        }
        if (isPendingRemoval(h.delegate)) {
            continue;
        }
        for (auto it = remaining.begin(); it != remaining.end();) {
            CCTouch* touch = *it;
            bool claimedNow = false;
            // Claims are matched by address, so a finger must keep the same CCTouch object from
            // began to ended.
            auto claimedAt = std::find(h.claimed.begin(), h.claimed.end(), touch);
            if (phase == Began) {
                if (h.delegate->ccTouchBegan(touch, event)) {
                    if (claimedAt == h.claimed.end()) {
                        h.claimed.push_back(touch);
                    }
                    claimedNow = true;
                }
            } else if (claimedAt != h.claimed.end()) {
                claimedNow = true;
                // Ended and cancelled close the claim, before the callback runs; moved keeps it.
                if (phase != Moved) {
                    h.claimed.erase(claimedAt);
                }
                if (phase == Moved) {
                    h.delegate->ccTouchMoved(touch, event);
                } else if (phase == Ended) {
                    h.delegate->ccTouchEnded(touch, event);
                } else {
                    h.delegate->ccTouchCancelled(touch, event);
                }
            }
            // With touches A and B, a swallowing handler that claims A leaves just B for later
            // handlers. A claim without swallowing lets the touch go on, so several handlers can
            // claim it.
            if (claimedNow && h.swallows) {
                it = remaining.erase(it);
            } else {
                ++it;
            }
        }
    }

    if (!remaining.empty() && !m_standard.empty()) {
        CCSet* rest = new CCSet();
        for (CCTouch* t : remaining) {
            rest->addObject(t);
        }
        for (Handler& h : m_standard) {
            if (isPendingRemoval(h.delegate)) {
                continue;
            }
            switch (phase) {
            case Began: h.delegate->ccTouchesBegan(rest, event); break;
            case Moved: h.delegate->ccTouchesMoved(rest, event); break;
            case Ended: h.delegate->ccTouchesEnded(rest, event); break;
            case Cancelled: h.delegate->ccTouchesCancelled(rest, event); break;
            }
        }
        // Gives up the reference from new; a standard delegate that wants the set later must
        // retain it.
        rest->release();
    }

    // Unlocked first, so that changes made while the queue is applied take effect directly.
    m_locked = false;
    applyChanges();
    for (CCTouch* t : all) {
        t->release();
    }
}

NS_CC_END
