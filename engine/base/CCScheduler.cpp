/*
 * Runs per-frame updates and timers from three vectors: update entries sorted by priority, updates
 * scheduled during a tick, and timer targets that own their timers. An entry holds one retain on
 * its target from scheduling until it is dropped. While m_updateDepth is above 0, removal from the
 * two main lists only sets flags; purgeRemoved erases the marked entries when the outermost update
 * ends, or at once outside a tick. A tick calls the update entries, then the due timers, then
 * purges and merges in the waiting entries.
 */
#include "base/CCScheduler.h"

#include <algorithm>
#include <cmath>
#include "base/CCAssert.h"

NS_CC_BEGIN

CCScheduler::CCScheduler() = default;

CCScheduler::~CCScheduler()
{
    // With a tick in progress this only marks the entries, so the purge below is what gives back
    // their retains.
    unscheduleAll();
    m_updateDepth = 0;
    purgeRemoved();
}

CCScheduler::TimerTarget* CCScheduler::findTimerTarget(const CCObject* target)
{
    for (TimerTarget& t : m_timerTargets) {
        // Marked entries are skipped, so a target unscheduled and scheduled again within one tick
        // gets a fresh entry beside the dying one. The returned pointer holds only until the
        // vector next changes.
        if (t.target == target && !t.removed) {
            return &t;
        }
    }
    return nullptr;
}

const CCScheduler::TimerTarget* CCScheduler::findTimerTarget(const CCObject* target) const
{
    return const_cast<CCScheduler*>(this)->findTimerTarget(target);
}

CCScheduler::UpdateEntry* CCScheduler::findUpdate(const CCObject* target)
{
    for (UpdateEntry& u : m_updates) {
        if (u.target == target && !u.removed) {
            return &u;
        }
    }
    return nullptr;
}

const CCScheduler::UpdateEntry* CCScheduler::findUpdate(const CCObject* target) const
{
    return const_cast<CCScheduler*>(this)->findUpdate(target);
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused)
{
    scheduleSelector(selector, target, interval, kCCRepeatForever, 0.0f, paused);
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval,
                                   unsigned int repeat, float delay, bool paused)
{
    CC_ASSERT_OR_RETURN(selector && target, "[CCScheduler] scheduleSelector: no selector or target");
    // Negative, NaN and infinite values become 0, which means firing every frame; a NaN would
    // otherwise make the due test in update meaningless.
    if (!std::isfinite(interval) || interval < 0.0f) {
        interval = 0.0f;
    }
    if (!std::isfinite(delay) || delay < 0.0f) {
        delay = 0.0f;
    }
    TimerTarget* entry = findTimerTarget(target);
    if (!entry) {
        target->retain();
        m_timerTargets.push_back(TimerTarget{target, {}, paused, false});
        entry = &m_timerTargets.back();
    }
    // `paused` counts only when the target's entry is created above; an entry that already exists
    // keeps its own flag.
    for (Timer& timer : entry->timers) {
        if (timer.selector == selector && !timer.removed) {
            timer.interval = interval;
            return;
        }
    }
    entry->timers.push_back(Timer{selector, interval, delay, 0.0f, repeat, 0, delay > 0.0f,
                                  repeat == kCCRepeatForever, false});
}

void CCScheduler::scheduleUpdateForTarget(CCObject* target, int priority, bool paused)
{
    CC_ASSERT_OR_RETURN(target, "[CCScheduler] scheduleUpdateForTarget: no target");
    // A target has one place in the walk: asking again updates the paused flag but keeps the
    // earlier priority.
    if (UpdateEntry* existing = findUpdate(target)) {
        existing->paused = paused;
        return;
    }
    target->retain();
    UpdateEntry entry{target, priority, paused, false};
    // Ascending priority, equal priorities in scheduling order. During a tick new entries wait
    // in a side list so the walk in progress is not disturbed.
    if (m_updateDepth > 0) {
        m_pendingUpdates.push_back(entry);
        return;
    }
    insertUpdate(entry);
}

void CCScheduler::insertUpdate(const UpdateEntry& entry)
{
    // upper_bound lands after equal priorities: with 0, 0, 5 in the list, a new 0 goes to index 2,
    // before the 5.
    auto at = std::upper_bound(m_updates.begin(), m_updates.end(), entry.priority,
                               [](int p, const UpdateEntry& e) { return p < e.priority; });
    m_updates.insert(at, entry);
}

void CCScheduler::unscheduleSelector(SEL_SCHEDULE selector, CCObject* target)
{
    TimerTarget* entry = findTimerTarget(target);
    if (!entry) {
        return;
    }
    bool any = false;
    for (Timer& timer : entry->timers) {
        if (timer.selector == selector) {
            timer.removed = true;
        }
        // The target's entry, and with it the retain, stays while at least one timer is unmarked.
        any = any || !timer.removed;
    }
    m_hasRemoved = true;
    if (!any) {
        entry->removed = true;
    }
    if (m_updateDepth == 0) {
        purgeRemoved();
    }
}

void CCScheduler::unscheduleUpdateForTarget(const CCObject* target)
{
    if (UpdateEntry* u = findUpdate(target)) {
        u->removed = true;
        m_hasRemoved = true;
    }
    // No walk visits the waiting list, so its entry can be erased right away even during a tick.
    for (auto it = m_pendingUpdates.begin(); it != m_pendingUpdates.end(); ++it) {
        if (it->target == target) {
            it->target->release();
            m_pendingUpdates.erase(it);
            break;
        }
    }
    if (m_updateDepth == 0) {
        purgeRemoved();
    }
}

void CCScheduler::unscheduleAllForTarget(CCObject* target)
{
    if (!target) {
        return;
    }
    TimerTarget* entry = findTimerTarget(target);
    bool pending = std::any_of(m_pendingUpdates.begin(), m_pendingUpdates.end(),
                               [target](const UpdateEntry& e) { return e.target == target; });
    // A target the scheduler holds no entry for may be in its own destructor (count 0): it must
    // not be retained then, so there is nothing to do.
    if (!entry && !findUpdate(target) && !pending) {
        return;
    }
    // Keep the target alive until both entries are gone.
    target->retain();
    if (entry) {
        for (Timer& timer : entry->timers) {
            timer.removed = true;
        }
        entry->removed = true;
        m_hasRemoved = true;
    }
    // Outside a tick this call also purges, which drops the timer entry marked above.
    unscheduleUpdateForTarget(target);
    target->release();
}

void CCScheduler::unscheduleAll()
{
    for (TimerTarget& t : m_timerTargets) {
        t.removed = true;
        for (Timer& timer : t.timers) {
            timer.removed = true;
        }
    }
    for (UpdateEntry& u : m_updates) {
        u.removed = true;
    }
    for (UpdateEntry& u : m_pendingUpdates) {
        u.target->release();
    }
    m_pendingUpdates.clear();
    m_hasRemoved = true;
    if (m_updateDepth == 0) {
        purgeRemoved();
    }
}

bool CCScheduler::isScheduledForTarget(SEL_SCHEDULE selector, CCObject* target) const
{
    const TimerTarget* entry = findTimerTarget(target);
    if (!entry) {
        return false;
    }
    for (const Timer& timer : entry->timers) {
        if (timer.selector == selector && !timer.removed) {
            return true;
        }
    }
    return false;
}

bool CCScheduler::isUpdateScheduledForTarget(const CCObject* target) const
{
    if (findUpdate(target)) {
        return true;
    }
    // An update scheduled during the current tick counts as scheduled before it has joined the
    // main list.
    for (const UpdateEntry& u : m_pendingUpdates) {
        if (u.target == target) {
            return true;
        }
    }
    return false;
}

void CCScheduler::pauseTarget(CCObject* target)
{
    if (TimerTarget* t = findTimerTarget(target)) {
        t->paused = true;
    }
    if (UpdateEntry* u = findUpdate(target)) {
        u->paused = true;
    }
    for (UpdateEntry& u : m_pendingUpdates) {
        if (u.target == target) {
            u.paused = true;
        }
    }
}

void CCScheduler::resumeTarget(CCObject* target)
{
    if (TimerTarget* t = findTimerTarget(target)) {
        t->paused = false;
    }
    if (UpdateEntry* u = findUpdate(target)) {
        u->paused = false;
    }
    for (UpdateEntry& u : m_pendingUpdates) {
        if (u.target == target) {
            u.paused = false;
        }
    }
}

bool CCScheduler::isTargetPaused(CCObject* target) const
{
    // The timer entry answers first when the target has both kinds; their flags can differ if they
    // were scheduled with different `paused` arguments.
    if (const TimerTarget* t = findTimerTarget(target)) {
        return t->paused;
    }
    if (const UpdateEntry* u = findUpdate(target)) {
        return u->paused;
    }
    return false;
}

void CCScheduler::update(float dt)
{
    // Timers count scaled time: at scale 0.5 a one-second interval takes two seconds of incoming
    // dt.
    if (m_fTimeScale != 1.0f) {
        dt *= m_fTimeScale;
    }
    // A counter rather than a flag, so that an update called from within a callback does not purge
    // vectors the outer call is still walking.
    ++m_updateDepth;

    // Entries are walked by index: scheduling during the tick appends (timers) or waits in the
    // pending list (updates), and removal only marks.
    for (size_t i = 0; i < m_updates.size(); ++i) {
        // The reference survives the callback because nothing is inserted into or erased from
        // m_updates while the depth is above 0.
        UpdateEntry& u = m_updates[i];
        if (!u.paused && !u.removed) {
            u.target->update(dt);
        }
    }

    // Taken after the update walk: targets scheduled by an update callback already receive this
    // tick's dt, while those added by timer callbacks wait for the next tick.
    const size_t targetCount = m_timerTargets.size();
    for (size_t i = 0; i < targetCount; ++i) {
        if (m_timerTargets[i].paused || m_timerTargets[i].removed) {
            continue;
        }
        // Copied because a callback can reallocate m_timerTargets. The object itself stays alive,
        // since the entry's retain is given back only in the purge.
        CCObject* target = m_timerTargets[i].target;
        const size_t timerCount = m_timerTargets[i].timers.size();
        for (size_t j = 0; j < timerCount; ++j) {
            // Re-index every time: a callback may schedule and grow the vectors.
            TimerTarget& tt = m_timerTargets[i];
            if (tt.paused || tt.removed) {
                break;
            }
            Timer& timer = tt.timers[j];
            if (timer.removed) {
                continue;
            }
            timer.elapsed += dt;
            // With delay 2, interval 1 and repeat 2, the fires come after 2, 1 and 1 seconds. The
            // third raises timesExecuted to 3, above repeat, and is the last.
            const float due = timer.useDelay ? timer.delay : timer.interval;
            if (timer.elapsed < due) {
                continue;
            }
            // The timer's state is read and written before the call, because the callback may grow
            // the vector and leave `timer` dangling. Time past the due point is not carried over:
            // at interval 0.5 and dt 0.3 the second frame fires with 0.6 and counting restarts
            // from 0.
            const float elapsed = timer.elapsed;
            const SEL_SCHEDULE selector = timer.selector;
            timer.elapsed = 0.0f;
            timer.useDelay = false;
            ++timer.timesExecuted;
            const bool last = !timer.runForever && timer.timesExecuted > timer.repeat;
            if (last) {
                // Marked before the call, so a callback that schedules the same selector again
                // gets a new timer instead of changing the interval of this finished one.
                timer.removed = true;
                m_hasRemoved = true;
            }
            (target->*selector)(elapsed);
        }
    }

    --m_updateDepth;
    if (m_updateDepth == 0) {
        purgeRemoved();
        if (!m_pendingUpdates.empty()) {
            std::vector<UpdateEntry> pending;
            // Inserted in the order they were scheduled, which keeps equal priorities in that
            // order. The retain taken at scheduling moves along with the entry.
            pending.swap(m_pendingUpdates);
            for (const UpdateEntry& e : pending) {
                insertUpdate(e);
            }
        }
    }
}

void CCScheduler::purgeRemoved()
{
    if (!m_hasRemoved) {
        return;
    }
    // Cleared before the releases below, so that an unschedule made by a target's destructor sets
    // it again and gets its own purge.
    m_hasRemoved = false;
    std::vector<CCObject*> released;
    for (auto it = m_updates.begin(); it != m_updates.end();) {
        if (it->removed) {
            released.push_back(it->target);
            it = m_updates.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_timerTargets.begin(); it != m_timerTargets.end();) {
        auto& timers = it->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](const Timer& t) { return t.removed; }),
                     timers.end());
        // An empty timer list covers targets whose last timer ran out by its repeat count, where
        // nothing marked the entry itself.
        if (it->removed || timers.empty()) {
            released.push_back(it->target);
            it = m_timerTargets.erase(it);
        } else {
            ++it;
        }
    }
    // Released last: a target's destructor may call back into the scheduler.
    for (CCObject* o : released) {
        o->release();
    }
}

NS_CC_END
