/*
 * Supplies engine time from one replaceable clock. Each reading goes through ccClock(), so an
 * installed clock drives the wall time and the 100 ns time together. The 100 ns time also depends
 * on a shared anchor, taken on its first reading and again when it finds a different clock in use.
 */
#include "base/CCClock.h"

#include <chrono>
#include <cmath>

NS_CC_BEGIN

namespace {
class SystemClock : public CCClock {
public:
    double monotonicSeconds() override
    {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    double wallSeconds() override
    {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
};

SystemClock& systemClock()
{
    // Not deleted, so static destructors can still read the time at exit.
    static SystemClock* clock = new SystemClock();
    return *clock;
}

CCClock*& installed()
{
    static CCClock* clock = nullptr;
    return clock;
}

struct Epoch {
    CCClock* clock = nullptr;
    double wallAtStart = 0.0;
    double monoAtStart = 0.0;
};

Epoch& epoch()
{
    static Epoch e;
    return e;
}
}

CCClock* ccClock()
{
    CCClock* c = installed();
    return c ? c : &systemClock();
}

void ccSetClock(CCClock* clock)
{
    // Only the pointer is kept: the clock must stay alive until another one or null is installed.
    installed() = clock;
}

CCFakeClock* ccFakeClock()
{
    return dynamic_cast<CCFakeClock*>(installed());
}

int gettimeofday(cc_timeval* tp, void*)
{
    if (tp) {
        const double now = ccClock()->wallSeconds();
        // Rounding down keeps the microseconds from going negative before 1970: -0.25 gives -1 s
        // and 750000 us.
        const double seconds = std::floor(now);
        tp->tv_sec = static_cast<long>(seconds);
        tp->tv_usec = static_cast<long>((now - seconds) * 1.0e6);
    }
    return 0;
}

double ccWallSeconds()
{
    return ccClock()->wallSeconds();
}

int64_t ccSystemTime100ns()
{
    // Anchored to the wall clock once per clock, then advanced by the monotonic clock only.
    CCClock* clock = ccClock();
    Epoch& e = epoch();
    if (e.clock != clock) {
        e.clock = clock;
        e.wallAtStart = clock->wallSeconds();
        e.monoAtStart = clock->monotonicSeconds();
    }
    const double seconds = e.wallAtStart + (clock->monotonicSeconds() - e.monoAtStart);
    // With an anchor of 1000000000 s and 2.5 s elapsed, the result is 10000000025000000.
    return static_cast<int64_t>(seconds * 1.0e7);
}

NS_CC_END
