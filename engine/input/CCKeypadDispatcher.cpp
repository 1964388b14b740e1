/*
 * Keeps the keypad delegates in registration order and sends them key messages, and also holds the
 * accelerometer's update. While dispatchKeypadMSG walks the list, m_locked makes add and remove
 * queue their work in m_changes, so the list keeps its shape under the loop. The queue is replayed
 * once the walk ends.
 */
#include "input/CCKeypadDispatcher.h"

#include <algorithm>
#include "base/CCAssert.h"
#include "input/CCAccelerometer.h"

NS_CC_BEGIN

void CCKeypadDispatcher::addDelegate(CCKeypadDelegate* delegate)
{
    CC_ASSERT_OR_RETURN(delegate, "[CCKeypadDispatcher] addDelegate: no delegate");
    if (m_locked) {
        m_changes.emplace_back(true, delegate);
    } else if (std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end()) {
        m_delegates.push_back(delegate);
    }
}

void CCKeypadDispatcher::removeDelegate(CCKeypadDelegate* delegate)
{
    if (!delegate) {
        return;
    }
    if (m_locked) {
        m_changes.emplace_back(false, delegate);
        return;
    }
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate), m_delegates.end());
}

void CCKeypadDispatcher::applyChanges()
{
    std::vector<std::pair<bool, CCKeypadDelegate*>> changes;
    // Replaying through addDelegate and removeDelegate with the lock off keeps the call order and
    // drops duplicates that were queued.
    changes.swap(m_changes);
    for (auto& c : changes) {
        if (c.first) {
            addDelegate(c.second);
        } else {
            removeDelegate(c.second);
        }
    }
}

bool CCKeypadDispatcher::dispatchKeypadMSG(ccKeypadMSGType type, int key)
{
    // A dispatch started from inside a delegate's callback delivers nothing and reports false.
    if (m_locked) {
        return false;
    }
    m_locked = true;
    // Removed delegates are skipped at once: an object may delete itself after removing.
    for (size_t i = 0; i < m_delegates.size(); ++i) {
        CCKeypadDelegate* d = m_delegates[i];
        // Compares pointers only, so d is never dereferenced once its removal is queued.
        bool removed = std::any_of(m_changes.begin(), m_changes.end(),
                                   [d](const std::pair<bool, CCKeypadDelegate*>& c) { return !c.first && c.second == d; });
        if (removed) {
            continue;
        }
        switch (type) {
        case kTypeBackClicked: d->keyBackClicked(); break;
        case kTypeMenuClicked: d->keyMenuClicked(); break;
        case kTypeKeyDown: d->onKeyDown(key); break;
        case kTypeKeyUp: d->onKeyUp(key); break;
        }
    }
    m_locked = false;
    applyChanges();
    return true;
}

void CCAccelerometer::update(double x, double y, double z, double timestamp)
{
    if (!m_delegate) {
        return;
    }
    // The sample lives on the stack, so a delegate that needs it after the callback must copy it.
    CCAcceleration a;
    a.x = x;
    a.y = y;
    a.z = z;
    a.timestamp = timestamp;
    m_delegate->didAccelerate(&a);
}

NS_CC_END
