#pragma once
#include <cstdint>
#include "base/CCPlatformMacros.h"

NS_CC_BEGIN

// Time sources of the engine. One injectable clock drives them all, so a test clock can step
// every one of them at once.
class CCClock {
public:
    virtual ~CCClock() = default;
    // Seconds on a monotonic clock (frame timing, 100 ns system time).
    virtual double monotonicSeconds() = 0;
    // Seconds since 1970-01-01 UTC.
    virtual double wallSeconds() = 0;
};

// A clock that moves only when told to.
class CCFakeClock : public CCClock {
public:
    explicit CCFakeClock(double wallStart = 1.0e9) : m_wall(wallStart) {}
    double monotonicSeconds() override { return m_mono; }
    double wallSeconds() override { return m_wall; }
    void advance(double seconds) { m_mono += seconds; m_wall += seconds; }
    // A jump of the wall clock alone (the monotonic clock keeps going).
    void setWallSeconds(double seconds) { m_wall = seconds; }

private:
    double m_mono = 0.0;
    double m_wall;
};

// The clock in use (the system clock by default). `clock` is owned by the caller; null
// restores the system clock.
CCClock* ccClock();
void ccSetClock(CCClock* clock);
// The installed clock when it is a fake one, else null.
CCFakeClock* ccFakeClock();

struct cc_timeval {
    long tv_sec;
    long tv_usec;
};
// Wall time from the engine clock. Returns 0.
int gettimeofday(cc_timeval* tp, void* tzp);
// Wall-clock seconds (refill timers).
double ccWallSeconds();
// Monotonic time in units of 100 nanoseconds, for cooldowns and gestures that must not break
// when the wall clock jumps.
int64_t ccSystemTime100ns();

NS_CC_END
