#pragma once
#include <vector>
#include "base/CCObject.h"

NS_CC_BEGIN

// Per-frame updates and timers. Targets are retained while they have entries. Unscheduling
// during a tick is safe, also from the target's own callback: the entry never fires again and
// is dropped afterwards. Order within a tick: update targets by ascending priority (equal
// priorities in scheduling order), then timers, in the order each target was first scheduled.
class CCScheduler : public CCObject {
public:
    CCScheduler();
    ~CCScheduler() override;

    float getTimeScale() const { return m_fTimeScale; }
    void setTimeScale(float scale) { m_fTimeScale = scale; }

    void update(float dt) override;

    // Interval 0 fires every frame. `repeat` counts the fires after the first (0 fires once;
    // kCCRepeatForever never stops). With delay 0 the first fire comes after one interval.
    // The callback gets the time since its last fire; at most one fire per frame. Scheduling a
    // selector again only changes its interval.
    void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval,
                          unsigned int repeat, float delay, bool paused);
    void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, bool paused);
    // `update(dt)` once per frame.
    void scheduleUpdateForTarget(CCObject* target, int priority, bool paused);
    void unscheduleSelector(SEL_SCHEDULE selector, CCObject* target);
    void unscheduleUpdateForTarget(const CCObject* target);
    void unscheduleAllForTarget(CCObject* target);
    void unscheduleAll();
    bool isScheduledForTarget(SEL_SCHEDULE selector, CCObject* target) const;
    bool isUpdateScheduledForTarget(const CCObject* target) const;
    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);
    bool isTargetPaused(CCObject* target) const;

private:
    struct Timer {
        SEL_SCHEDULE selector;
        float interval;
        float delay;
        float elapsed;
        unsigned int repeat;
        unsigned int timesExecuted;
        bool useDelay;
        bool runForever;
        bool removed;
    };
    struct TimerTarget {
        CCObject* target;
        std::vector<Timer> timers;
        bool paused;
        bool removed;
    };
    struct UpdateEntry {
        CCObject* target;
        int priority;
        bool paused;
        bool removed;
    };

    TimerTarget* findTimerTarget(const CCObject* target);
    const TimerTarget* findTimerTarget(const CCObject* target) const;
    UpdateEntry* findUpdate(const CCObject* target);
    const UpdateEntry* findUpdate(const CCObject* target) const;
    // After the entries of lower or equal priority.
    void insertUpdate(const UpdateEntry& entry);
    void purgeRemoved();

    std::vector<UpdateEntry> m_updates;
    std::vector<UpdateEntry> m_pendingUpdates;
    std::vector<TimerTarget> m_timerTargets;
    float m_fTimeScale = 1.0f;
    int m_updateDepth = 0;
    bool m_hasRemoved = false;
};

constexpr unsigned int kCCRepeatForever = 0xfffffffeu;

NS_CC_END
