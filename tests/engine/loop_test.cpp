/*
 * Checks the director's frame loop: scheduler timers and updates, scene switches, pausing and
 * closing, clocks, resolution policies and the application's run call. Most tests step frames by
 * hand with a chosen time step and compare a journal that counters, scenes and actions write to,
 * so the exact order of a frame is pinned down. A scene given to the director is only queued and
 * goes in between a later frame's tick and its draw, which is why many tests take one step before
 * they start measuring. The last tests hand control to run, which returns only because a close is
 * posted from inside it.
 */
#include "EngineFixture.h"

#include <string>
#include <vector>

USING_NS_CC;

namespace {

class Counter : public CCObject {
public:
    // The journal is optional: without one only the time steps are kept. It is not owned and must
    // outlive the counter's callbacks.
    explicit Counter(std::vector<std::string>* journal = nullptr, const char* name = "") : m_journal(journal), m_name(name) {}
    void tick(float dt)
    {
        fires.push_back(dt);
        if (m_journal) {
            m_journal->push_back(m_name + ".tick");
        }
        // Removes the timer from inside its own callback, while the scheduler is still walking its
        // list.
        if (stopInside) {
            CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(schedule_selector(Counter::tick), this);
        }
    }
    void update(float) override
    {
        if (m_journal) {
            m_journal->push_back(m_name + ".update");
        }
    }
    std::vector<float> fires;
    bool stopInside = false;

private:
    std::vector<std::string>* m_journal;
    std::string m_name;
};

class Loop : public EngineTest {
protected:
    // Outlives TearDown, where running scenes still exit and write to it.
    std::vector<std::string> journal;
};

TEST_F(Loop, TimersFireOnceOrRepeatWithTheTimeSinceTheLastFire)
{
    CCScheduler* s = director()->getScheduler();
    Counter once, every, delayed;
    // Interval, repeat count and delay: repeat 0 means a single fire. The short form below repeats
    // without end, and interval 0 fires on every update.
    s->scheduleSelector(schedule_selector(Counter::tick), &once, 0.5f, 0, 0, false);
    s->scheduleSelector(schedule_selector(Counter::tick), &every, 0, false);
    s->scheduleSelector(schedule_selector(Counter::tick), &delayed, 0.25f, 1, 1.0f, false);
    // Twelve steps of 0.125 make 1.5 s. The step is exact in binary, so the sums reach 0.5, 1.0
    // and 1.25 without rounding, and the delayed timer fires on steps 8 and 10.
    for (int i = 0; i < 12; ++i) {
        s->update(0.125f);
    }
    ASSERT_EQ(once.fires.size(), 1u);
    EXPECT_FLOAT_EQ(once.fires[0], 0.5f);
    EXPECT_EQ(every.fires.size(), 12u);
    // Delay 1 s, then one repeat after 0.25 s.
    ASSERT_EQ(delayed.fires.size(), 2u);
    EXPECT_FLOAT_EQ(delayed.fires[0], 1.0f);
    EXPECT_FLOAT_EQ(delayed.fires[1], 0.25f);
    // No catch-up: a long frame fires once.
    Counter slow;
    s->scheduleSelector(schedule_selector(Counter::tick), &slow, 0.1f, false);
    // Ten intervals of 0.1 s fit into this step, yet the timer fires only once.
    s->update(1.0f);
    EXPECT_EQ(slow.fires.size(), 1u);
    // The other two timers have used up their repeats, so only these need removing before the
    // counters go out of scope.
    s->unscheduleAllForTarget(&slow);
    s->unscheduleAllForTarget(&every);
}

TEST_F(Loop, SchedulerRetainsTargetsAndSurvivesSelfUnscheduling)
{
    CCScheduler* s = director()->getScheduler();
    Counter* target = new Counter();
    target->stopInside = true;
    s->scheduleSelector(schedule_selector(Counter::tick), target, 0, false);
    // One reference is ours and one the scheduler's. The count has to fall back to 1 once the
    // timer has removed itself, and the second update must find nothing left to fire.
    EXPECT_EQ(target->retainCount(), 2u);
    s->update(0.1f);
    s->update(0.1f);
    EXPECT_EQ(target->fires.size(), 1u);
    EXPECT_EQ(target->retainCount(), 1u);
    target->release();
}

// Owners that unschedule themselves in their destructor, whether or not they are still scheduled.
class SelfUnscheduling : public CCObject {
public:
    explicit SelfUnscheduling(int* deaths) : m_deaths(deaths) {}
    ~SelfUnscheduling() override
    {
        // The object is already being destroyed here, so a retain and release pair inside this
        // call could start the destruction again. The exact death counts in the test would show
        // that.
        CCDirector::sharedDirector()->getScheduler()->unscheduleAllForTarget(this);
        ++*m_deaths;
    }
    void tick(float) {}

private:
    int* m_deaths;
};

TEST_F(Loop, UnschedulingFromADestructorIsSafe)
{
    CCScheduler* s = director()->getScheduler();
    int deaths = 0;
    (new SelfUnscheduling(&deaths))->release();
    EXPECT_EQ(deaths, 1);

    SelfUnscheduling* scheduled = new SelfUnscheduling(&deaths);
    s->scheduleSelector(schedule_selector(SelfUnscheduling::tick), scheduled, 1.0f, false);
    s->unscheduleAllForTarget(scheduled);
    // One update after unscheduling, so the scheduler can finish dropping its entry. The release
    // below must then be the last one and run the destructor on the spot.
    s->update(0.1f);
    scheduled->release();
    EXPECT_EQ(deaths, 2);
}

TEST_F(Loop, ReschedulingChangesOnlyTheInterval)
{
    CCScheduler* s = director()->getScheduler();
    Counter c;
    s->scheduleSelector(schedule_selector(Counter::tick), &c, 1.0f, 0, 0, false);
    s->update(0.5f);
    // Keeps the 0.5 s already waited and only shortens the interval. The next 0.2 s bring the
    // total to 0.7, past 0.6, so it fires with 0.7. A restarted timer would stand at 0.2 and stay
    // silent.
    s->scheduleSelector(schedule_selector(Counter::tick), &c, 0.6f, 0, 0, false);
    s->update(0.2f);
    ASSERT_EQ(c.fires.size(), 1u);
    EXPECT_FLOAT_EQ(c.fires[0], 0.7f);
}

TEST_F(Loop, PausedTargetsAreSkipped)
{
    CCScheduler* s = director()->getScheduler();
    Counter c;
    s->scheduleSelector(schedule_selector(Counter::tick), &c, 0, false);
    s->pauseTarget(&c);
    // With interval 0 the timer would fire on this update, so the empty list is down to the pause
    // alone.
    s->update(0.1f);
    EXPECT_TRUE(c.fires.empty());
    s->resumeTarget(&c);
    s->update(0.1f);
    EXPECT_EQ(c.fires.size(), 1u);
    s->unscheduleAllForTarget(&c);
}

TEST_F(Loop, TickOrderIsActionsThenUpdatesByPriorityThenTimers)
{
    std::vector<std::string> journal;
    // Scheduled below in mixed order on purpose, so the result cannot come from registration order
    // alone.
    Counter timerFirst(&journal, "t1"), timerSecond(&journal, "t2"), late(&journal, "p5"), early(&journal, "p-1"),
        same(&journal, "p5b");
    CCScheduler* s = director()->getScheduler();
    s->scheduleSelector(schedule_selector(Counter::tick), &timerFirst, 0, false);
    s->scheduleUpdateForTarget(&late, 5, false);
    s->scheduleSelector(schedule_selector(Counter::tick), &timerSecond, 0, false);
    s->scheduleUpdateForTarget(&early, -1, false);
    s->scheduleUpdateForTarget(&same, 5, false);
    s->update(0.1f);
    // Lower priority values go first, and equal ones keep the order they were added in. Timers
    // follow all updates, also in the order added, even though t1 was scheduled before everything
    // else.
    EXPECT_EQ(journal, (std::vector<std::string>{"p-1.update", "p5.update", "p5b.update", "t1.tick", "t2.tick"}));
    for (Counter* c : {&timerFirst, &timerSecond, &late, &early, &same}) {
        // The scheduler holds references to these stack objects, so they must be taken out before
        // they go out of scope.
        s->unscheduleAllForTarget(c);
    }
}

// A scene that replaces itself from its tick or from its draw, and logs draws.
class Stage : public CCScene {
public:
    // The result is autoreleased, so a caller that needs it beyond the next frame has to retain
    // it. The journal is set before the scene can enter, since the callbacks use it without a null
    // check.
    static Stage* make(std::vector<std::string>* journal, const char* name)
    {
        Stage* s = new Stage();
        s->init();
        s->m_journal = journal;
        s->m_name = name;
        s->autorelease();
        return s;
    }
    void onEnter() override
    {
        // Enter is logged after the base call and exit before it, so the two entries enclose the
        // time in which the scene is fully on stage.
        CCScene::onEnter();
        m_journal->push_back(m_name + ".enter");
    }
    void onExit() override
    {
        m_journal->push_back(m_name + ".exit");
        CCScene::onExit();
    }
    void update(float) override
    {
        m_journal->push_back(m_name + ".tick");
        // Cleared after use, so the switch is asked for only once. The pointer holds no reference,
        // so the test has to keep the next scene alive.
        if (replaceInTick) {
            CCDirector::sharedDirector()->replaceScene(replaceInTick);
            replaceInTick = nullptr;
        }
    }
    void draw() override
    {
        m_journal->push_back(m_name + ".draw");
        if (replaceInDraw) {
            CCDirector::sharedDirector()->replaceScene(replaceInDraw);
            replaceInDraw = nullptr;
        }
    }
    CCScene* replaceInTick = nullptr;
    CCScene* replaceInDraw = nullptr;

private:
    std::vector<std::string>* m_journal = nullptr;
    std::string m_name;
};

TEST_F(Loop, ReplaceSceneSwitchesBetweenTickAndDraw)
{
    std::vector<std::string>& j = journal;
    Stage* a = Stage::make(&j, "a");
    Stage* b = Stage::make(&j, "b");
    Stage* c = Stage::make(&j, "c");
    // Held across frames: the pool drains after each one.
    b->retain();
    c->retain();
    // Both updates are scheduled before their scenes run and start to tick only once the scene has
    // entered.
    a->scheduleUpdate();
    b->scheduleUpdate();
    director()->runWithScene(a);
    // The scene is only queued until the first step.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    director()->stepFrame(1.0f / 60);
    // No tick for a in its first frame: it entered after the tick had passed.
    EXPECT_EQ(j, (std::vector<std::string>{"a.enter", "a.draw"}));

    // From the tick: the new scene is drawn in the same frame, the old one never again.
    j.clear();
    a->replaceInTick = b;
    director()->stepFrame(1.0f / 60);
    // b has an update scheduled as well but came in after the tick, so it is only drawn in this
    // frame.
    EXPECT_EQ(j, (std::vector<std::string>{"a.tick", "a.exit", "b.enter", "b.draw"}));
    EXPECT_EQ(director()->getRunningScene(), b);

    // From drawing: the switch comes in the next frame, after one more tick.
    j.clear();
    b->replaceInDraw = c;
    director()->stepFrame(1.0f / 60);
    EXPECT_EQ(director()->getRunningScene(), b);
    director()->stepFrame(1.0f / 60);
    EXPECT_EQ(j, (std::vector<std::string>{"b.tick", "b.draw", "b.tick", "b.exit", "c.enter", "c.draw"}));
    b->release();
    c->release();
}

TEST_F(Loop, ReplaceSceneFromEventHandlingSwitchesAfterThatFramesTick)
{
    std::vector<std::string>& j = journal;
    Stage* a = Stage::make(&j, "a");
    Stage* b = Stage::make(&j, "b");
    // The first step drains the pool, and b is not handed to the director until a later one.
    b->retain();
    a->scheduleUpdate();
    director()->runWithScene(a);
    director()->stepFrame(0);
    view->setWndProc([b](const QXWindowMessage& m, bool*) {
        if (m.type == QXWindowMessage::User) {
            // Called while events are handled, before the tick. The old scene still gets that
            // frame's tick and only then leaves.
            CCDirector::sharedDirector()->replaceScene(b);
        }
    });
    j.clear();
    view->postMessage(0, 0);
    director()->stepFrame(1.0f / 60);
    EXPECT_EQ(j, (std::vector<std::string>{"a.tick", "a.exit", "b.enter", "b.draw"}));
    // The handler keeps a plain pointer to b, so it goes before b is released.
    view->setWndProc(nullptr);
    b->release();
}

// Journals each step of the action manager.
class JournalAction : public CCActionInterval {
public:
    // Ten seconds is far longer than the frames stepped here, so the action is still running when
    // it is checked.
    explicit JournalAction(std::vector<std::string>* journal) : m_journal(journal) { initWithDuration(10); }
    void update(float) override { m_journal->push_back("action"); }

private:
    std::vector<std::string>* m_journal;
};

TEST_F(Loop, AFrameRunsQueuedWorkActionsUpdatesAndTimersBeforeDrawing)
{
    std::vector<std::string>& j = journal;
    Stage* scene = Stage::make(&j, "s");
    director()->runWithScene(scene);
    // Brings the scene on stage first, so the measured frame holds no enter entry.
    director()->stepFrame(0);
    // Scheduled before the action runs and the update is asked for: the order is the tick's own.
    Counter timer(&j, "timer");
    director()->getScheduler()->scheduleSelector(schedule_selector(Counter::tick), &timer, 0, false);
    JournalAction* action = new JournalAction(&j);
    scene->runAction(action);
    action->release();
    scene->scheduleUpdate();
    j.clear();
    // Queued, not run on the spot: it has to show up as the first entry of the next frame.
    director()->performOnMainThread([&j] { j.push_back("work"); });
    director()->stepFrame(1.0f / 60);
    EXPECT_EQ(j, (std::vector<std::string>{"work", "action", "s.tick", "timer.tick", "s.draw"}));
    director()->getScheduler()->unscheduleAllForTarget(&timer);
}

TEST_F(Loop, FinalizeWarnsOnlyInsideAFrame)
{
    CCPoolManager::sharedPoolManager()->finalize();
    EXPECT_FALSE(logged("finalize called inside a frame"));
    // Queued work runs within stepFrame, which puts this second call inside a frame.
    director()->performOnMainThread([] { CCPoolManager::sharedPoolManager()->finalize(); });
    director()->stepFrame(0);
    EXPECT_TRUE(logged("finalize called inside a frame"));
}

TEST_F(Loop, LastReplaceBeforeASwitchWinsAndOldScenesAreReleased)
{
    std::vector<std::string>& j = journal;
    Stage* a = Stage::make(&j, "a");
    // Keeps a alive after the switch, so its reference count can still be read.
    a->retain();
    director()->runWithScene(a);
    director()->stepFrame(0);
    director()->replaceScene(Stage::make(&j, "b"));
    Stage* c = Stage::make(&j, "c");
    director()->replaceScene(c);
    director()->stepFrame(0);
    EXPECT_EQ(director()->getRunningScene(), c);
    EXPECT_EQ(a->retainCount(), 1u); // only ours: the director let go
    a->release();
}

TEST_F(Loop, StoppedAnimationServesEventsButNoFrames)
{
    std::vector<std::string>& j = journal;
    Stage* a = Stage::make(&j, "a");
    a->scheduleUpdate();
    director()->runWithScene(a);
    director()->stepFrame(0.5f);
    int posted = 0;
    // Adds one for each User message, as the comparison converts to 0 or 1.
    view->setWndProc([&](const QXWindowMessage& m, bool*) { posted += m.type == QXWindowMessage::User; });
    director()->stopAnimation();
    j.clear();
    view->postMessage(1, 0);
    // The posted message still arrives, but the scene is neither ticked nor drawn.
    director()->stepFrame(0.5f);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(posted, 1);
    director()->startAnimation();
    director()->stepFrame(0.5f);
    // The 0.5 s of this step is dropped, so time spent stopped never reaches the scene as one big
    // jump. The step after it counts in full again.
    EXPECT_EQ(director()->getDeltaTime(), 0.0f); // first dt after a restart
    director()->stepFrame(0.5f);
    EXPECT_EQ(director()->getDeltaTime(), 0.5f);
}

TEST_F(Loop, EndExitsTheSceneAtTheNextPass)
{
    std::vector<std::string>& j = journal;
    director()->runWithScene(Stage::make(&j, "a"));
    director()->stepFrame(0);
    director()->end();
    // end() only makes the request. This step carries it out, runs the scene's exit and returns
    // false, the signal to leave the loop.
    EXPECT_TRUE(director()->stepFrame(0) == false);
    EXPECT_EQ(j.back(), "a.exit");
    EXPECT_TRUE(window()->isClosed());
    // Still usable afterwards.
    Counter c;
    director()->getScheduler()->scheduleSelector(schedule_selector(Counter::tick), &c, 0, false);
    director()->getScheduler()->unscheduleAllForTarget(&c);
}

TEST_F(Loop, PostedCloseEndsTheLoop)
{
    director()->runWithScene(CCScene::create());
    view->postClose();
    EXPECT_TRUE(director()->stepFrame(0) == false);
}

TEST_F(Loop, FakeClockDrivesEveryClock)
{
    cc_timeval before;
    gettimeofday(&before, nullptr);
    const int64_t t0 = ccSystemTime100ns();
    director()->stepFrame(1.5f);
    cc_timeval after;
    gettimeofday(&after, nullptr);
    // Comparing the two fields apart works only while the starting microseconds are below 500000.
    // From 0.6 s, adding 1.5 s would carry and give 2 and -400000 + 0, split differently though
    // the sum is right.
    EXPECT_EQ(after.tv_sec - before.tv_sec, 1);
    EXPECT_EQ(after.tv_usec - before.tv_usec, 500000);
    // 1.5 s in units of 100 ns is 15,000,000.
    EXPECT_EQ(ccSystemTime100ns() - t0, 15000000);
    // A wall-clock jump does not move the 100 ns clock.
    clock.setWallSeconds(5.0);
    EXPECT_EQ(ccSystemTime100ns() - t0, 15000000);
}

// Frame and design size go in with the policy. The rest is what must come out: window size,
// visible size, visible origin and scale, in that order.
struct PolicyCase {
    float frameW, frameH, designW, designH;
    ResolutionPolicy policy;
    float winW, winH, visW, visH, originX, originY, scaleX, scaleY;
};

TEST_F(Loop, DesignResolutionPolicies)
{
    // Scales are frame over design. For 1024x768 on 1136x640 they are 0.9014 and 1.2: no border
    // takes the larger, show all the smaller, exact fit one per axis. No border then sees 1024 /
    // 1.2 = 853.333 of the 1136 width and starts at half the rest, 141.333. The fixed policies
    // change the design size instead: at fixed width the scale is 1024 / 640 = 1.6 and the height
    // becomes 768 / 1.6 = 480.
    const PolicyCase cases[] = {
        {1280, 640, 1136, 640, kResolutionFixedHeight, 1280, 640, 1280, 640, 0, 0, 1, 1},
        {1024, 768, 1136, 640, kResolutionNoBorder, 1136, 640, 853.333f, 640, 141.333f, 0, 1.2f, 1.2f},
        {1024, 768, 1136, 640, kResolutionShowAll, 1136, 640, 1136, 640, 0, 0, 0.901408f, 0.901408f},
        {1024, 768, 1136, 640, kResolutionExactFit, 1136, 640, 1136, 640, 0, 0, 0.901408f, 1.2f},
        {1024, 768, 640, 1136, kResolutionFixedWidth, 640, 480, 640, 480, 0, 0, 1.6f, 1.6f},
    };
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        view->setFrameSize(c.frameW, c.frameH);
        view->setDesignResolutionSize(c.designW, c.designH, c.policy);
        EXPECT_NEAR(director()->getWinSize().width, c.winW, 1e-3);
        EXPECT_NEAR(director()->getWinSize().height, c.winH, 1e-3);
        EXPECT_NEAR(director()->getVisibleSize().width, c.visW, 1e-3);
        EXPECT_NEAR(director()->getVisibleSize().height, c.visH, 1e-3);
        EXPECT_NEAR(director()->getVisibleOrigin().x, c.originX, 1e-3);
        EXPECT_NEAR(director()->getVisibleOrigin().y, c.originY, 1e-3);
        EXPECT_NEAR(view->getScaleX(), c.scaleX, 1e-5);
        EXPECT_NEAR(view->getScaleY(), c.scaleY, 1e-5);
        // Centred viewport: no content offset under any policy.
        EXPECT_NEAR(director()->contentOffset().x, 0, 1e-3);
        EXPECT_NEAR(director()->contentOffset().y, 0, 1e-3);
    }
    // A zero frame side keeps the last state; non-positive frame sizes are ignored.
    view->setFrameSize(0, 100);
    // These are the values of the last case in the table. The valid height of 100 is dropped along
    // with the zero width.
    EXPECT_EQ(view->getFrameSize(), CCSizeMake(1024, 768));
    EXPECT_EQ(view->resolutionPolicy(), kResolutionFixedWidth);
}

TEST_F(Loop, MinimiseAndRestoreArePairedBackgroundCalls)
{
    struct App : CCApplication, CCApplicationProtocol {
        bool applicationDidFinishLaunching() override { return true; }
        void applicationDidEnterBackground() override { calls += "bg "; }
        void applicationWillEnterForeground() override { calls += "fg "; }
        std::string calls;
    } app;
    // Losing focus alone is not going to the background and must add no call.
    window()->injectWindowMessage(QXWindowMessage::FocusLost);
    window()->injectMinimize();
    window()->injectMinimize();
    window()->injectRestore();
    window()->maximize();
    window()->injectRestore();
    director()->stepFrame(0);
    // The second minimise and the restore after maximising change nothing, so one pair of calls is
    // left.
    EXPECT_EQ(app.calls, "bg fg ");
    EXPECT_EQ(CCApplication::sharedApplication(), &app);
}

TEST_F(Loop, ApplicationRunLaunchesOnceAndReturnsOnClose)
{
    struct App : CCApplication, CCApplicationProtocol {
        bool applicationDidFinishLaunching() override
        {
            ++launches;
            CCDirector::sharedDirector()->runWithScene(CCScene::create());
            // Posted during launch, so the loop finds the close waiting and run can return.
            CCEGLView::sharedOpenGLView()->postClose();
            return true;
        }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
        int launches = 0;
    } app;
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.launches, 1);
}

TEST_F(Loop, ApplicationRunDrawsTheFirstFrameWithoutWaitingAnInterval)
{
    // Every reading of this clock moves it on by a millisecond, so waiting out a 1/60 s interval
    // before the first frame would show as 17 readings or more.
    struct TickingClock : CCFakeClock {
        double monotonicSeconds() override
        {
            // Advances before reading, so two calls never give the same time.
            advance(0.001);
            return CCFakeClock::monotonicSeconds();
        }
    } clock;
    ccSetClock(&clock);
    // Static because a local class cannot use the automatic variables of the function around it,
    // and the callback captures nothing. It keeps its value between runs, hence the reset below.
    static double firstTick;
    firstTick = -1;
    struct App : CCApplication, CCApplicationProtocol {
        bool applicationDidFinishLaunching() override
        {
            CCDirector::sharedDirector()->runWithScene(CCScene::create());
            CCDirector::sharedDirector()->addTickPrelude([] {
                // Records only the first tick, then asks the loop to end.
                if (firstTick < 0) {
                    firstTick = ccClock()->monotonicSeconds();
                    CCEGLView::sharedOpenGLView()->postClose();
                }
            });
            return true;
        }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    } app;
    EXPECT_EQ(app.run(), 0);
    // The clock is a local and must be uninstalled before it goes out of scope. The prelude is
    // cleared as well, or it would stay with the shared director.
    ccSetClock(nullptr);
    CCDirector::sharedDirector()->clearTickPreludes();
    EXPECT_GT(firstTick, 0);
    // The limit leaves room for a few readings on the way to the first tick, while a full interval
    // would take more than 0.016 s.
    EXPECT_LT(firstTick, 0.005) << "the first frame waited for the frame interval";
}

TEST_F(Loop, ApplicationRunReturnsWithTheSceneGone)
{
    struct Probe : CCNode {
        bool* gone = nullptr;
        // Writes through the pointer without a check, so it has to be set right after
        // construction.
        ~Probe() override { *gone = true; }
    };
    static bool gone;
    gone = false;
    struct App : CCApplication, CCApplicationProtocol {
        bool applicationDidFinishLaunching() override
        {
            CCScene* scene = CCScene::create();
            Probe* probe = new Probe();
            probe->gone = &gone;
            probe->init();
            // Hands our reference to the pool. From here the pool and the scene keep the probe
            // alive, so it dies only when run has let go of the scene and drained the pool as
            // well.
            probe->autorelease();
            scene->addChild(probe);
            CCDirector::sharedDirector()->runWithScene(scene);
            // Closed before any frame drains the pool.
            CCEGLView::sharedOpenGLView()->postClose();
            return true;
        }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}
    } app;
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(gone) << "the running scene and its nodes are freed before run returns";
}

}
