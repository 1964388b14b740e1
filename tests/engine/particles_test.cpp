/*
 * Tests CCParticleSystemQuad by driving its clock by hand and reading back particle counts and
 * positions. Most tests share one emitter with round numbers, so the expected counts can be worked
 * out on paper. Drawing is checked through the null renderer's log, and a last group of concerns
 * covers who calls update: the scheduler at priority 1 while the node is running, or an owner
 * directly, including with time steps that must have no effect.
 */
#include "EngineFixture.h"

#include <cmath>
#include <cstdlib>
#include <vector>
#include "particles/CCParticleSystemQuad.h"
#include "render/null/CCNullRenderer.h"

USING_NS_CC;

namespace {

// A steady emitter: 10 particles a second living 1 s, moving right at 10 points a second.
CCParticleSystemQuad* makeEmitter(unsigned int total = 50)
{
    // The caller owns the one reference from new and has to release it, or hand it to a parent
    // first.
    auto* system = new CCParticleSystemQuad();
    EXPECT_TRUE(system->initWithTotalParticles(total));
    system->setEmissionRate(10.0f);
    system->setLife(1.0f);
    system->setSpeed(10.0f);
    system->setStartSize(4.0f);
    system->setStartColor(ccc4f(1, 1, 1, 1));
    system->setEndColor(ccc4f(1, 1, 1, 0));
    return system;
}

TEST(ParticleSystem, CreationLimits)
{
    auto* empty = new CCParticleSystemQuad();
    // A capacity of zero is valid: the update below is due 100 births and has room for none.
    EXPECT_TRUE(empty->initWithTotalParticles(0));
    empty->setEmissionRate(100.0f);
    empty->setLife(10.0f);
    empty->update(1.0f);
    EXPECT_EQ(empty->getParticleCount(), 0u);
    // The second update again has 100 births due and stops at the new limit of 5. A life of 10 s
    // keeps deaths out of the count.
    empty->setTotalParticles(5);
    empty->update(1.0f);
    EXPECT_EQ(empty->getParticleCount(), 5u) << "grown storage fills";
    empty->release();

    auto* huge = new CCParticleSystemQuad();
    EXPECT_FALSE(huge->initWithTotalParticles(CCParticleSystemQuad::kMaxParticles + 1));
    // The caller still holds its reference after a failed init. If init released the object as
    // well, the release below would be one too many.
    EXPECT_EQ(huge->retainCount(), 1u) << "a failed init does not release";
    huge->release();
}

TEST(ParticleSystem, EmissionStopAndReset)
{
    CCParticleSystemQuad* system = makeEmitter();
    system->update(0.0f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    // One birth falls due every 0.1 s, so 0.55 s gives 5 with half an interval to spare. Float
    // rounding can't tip the count to 4 or 6.
    system->update(0.55f);
    EXPECT_EQ(system->getParticleCount(), 5u);

    // Rate 0: nothing new, the live ones die naturally.
    system->setEmissionRate(0.0f);
    // Particles age by the whole step they are born in, so these have 1 - 0.55 = 0.45 s left. This
    // step leaves 0.15 s, and the next one of 0.3 s ends them.
    system->update(0.3f);
    EXPECT_GT(system->getParticleCount(), 0u);
    system->update(0.3f);
    EXPECT_EQ(system->getParticleCount(), 0u);

    system->setEmissionRate(10.0f);
    system->update(0.55f);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    const unsigned int live = system->getParticleCount();
    system->update(0.3f);
    EXPECT_LE(system->getParticleCount(), live);
    // As long as a full life, so no particle from before the stop can outlast it.
    system->update(1.0f);
    EXPECT_EQ(system->getParticleCount(), 0u);

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0u);
    system->update(0.55f);
    system->resetSystem();
    EXPECT_EQ(system->getParticleCount(), 0u) << "reset clears live particles";
    system->release();
}

TEST(ParticleSystem, FiniteDurationStopsEmitting)
{
    CCParticleSystemQuad* system = makeEmitter();
    system->setDuration(0.3f);
    system->update(0.2f);
    // Elapsed time goes from 0.2 to 0.4 and so crosses the duration of 0.3 within this step.
    system->update(0.2f);
    EXPECT_FALSE(system->isActive());
    system->release();
}

TEST(ParticleSystem, PositionTypes)
{
    struct Case {
        tCCPositionType type;
        bool followsEmitter;
    };
    for (const Case c : {Case{kCCPositionTypeFree, false}, Case{kCCPositionTypeGrouped, true},
                         Case{kCCPositionTypeRelative, false}}) {
        CCNode* parent = CCNode::create();
        parent->retain();
        CCParticleSystemQuad* system = makeEmitter();
        // At speed 0 the particle stays put, so a changed position can come only from moving a
        // node.
        system->setSpeed(0.0f);
        system->setEmissionRate(1000.0f);
        // 1000 a second for 0.01 s makes about 10 births due; the limit of 1 leaves exactly one
        // particle to follow.
        system->setTotalParticles(1);
        system->setPositionType(c.type);
        parent->addChild(system);
        system->update(0.01f);
        ASSERT_EQ(system->getParticleCount(), 1u);
        const CCPoint before = system->particlePosition(0);
        system->setPosition(ccp(100, 0)); // the emitter moves
        const CCPoint after = system->particlePosition(0);
        if (c.followsEmitter) {
            EXPECT_EQ(after.x, before.x) << c.type;
        } else {
            // Positions are given relative to the emitter. A particle left behind when the emitter
            // moves 100 to the right therefore reads 100 less, while one that follows reads the
            // same.
            EXPECT_NEAR(after.x, before.x - 100.0f, 1e-3f) << c.type;
        }
        // Moving the parent: only free particles stay behind.
        const CCPoint beforeParent = system->particlePosition(0);
        parent->setPosition(ccp(0, 50));
        const CCPoint afterParent = system->particlePosition(0);
        if (c.type == kCCPositionTypeFree) {
            EXPECT_NEAR(afterParent.y, beforeParent.y - 50.0f, 1e-3f);
        } else {
            EXPECT_EQ(afterParent.y, beforeParent.y) << c.type;
        }
        parent->removeAllChildren();
        system->release();
        parent->release();
    }
}

TEST(ParticleSystem, DrawsOneBatchWithItsBlend)
{
    CCNullRenderer* renderer = ccNullRenderer();
    renderer->setRecording(true);
    renderer->clearDrawLog();
    CCParticleSystemQuad* system = makeEmitter();
    system->update(0.55f);
    system->setBlendAdditive(true);
    system->draw();
    ASSERT_EQ(renderer->drawLog().size(), 1u);
    const CCDrawRecord& record = renderer->drawLog()[0];
    // Five live particles with four vertices per quad, so 20 in a single record.
    EXPECT_EQ(record.count, 5 * 4);
    EXPECT_EQ(record.blend.src, kCCBlendFuncAdditive.src);
    EXPECT_EQ(record.blend.dst, kCCBlendFuncAdditive.dst);
    system->setBlendAdditive(false);
    renderer->clearDrawLog();
    system->draw();
    EXPECT_EQ(renderer->drawLog()[0].blend.dst, kCCBlendFuncPremultiplied.dst);
    // The renderer is shared with other tests, so recording is switched off and the log emptied
    // again.
    renderer->setRecording(false);
    renderer->clearDrawLog();
    system->release();
}

// Records a particle count at its own update priority.
class CountWatcher : public CCObject {
public:
    explicit CountWatcher(CCParticleSystemQuad* system) : m_system(system) {}
    void update(float) override { seen.push_back(m_system->getParticleCount()); }
    std::vector<unsigned int> seen;

private:
    // Not retained: the system has to outlive the watcher's updates.
    CCParticleSystemQuad* m_system;
};

using ParticleScheduling = EngineTest;

TEST_F(ParticleScheduling, UpdatesItselfAtPriorityOneWhileRunning)
{
    CCScene* scene = CCScene::create();
    director()->runWithScene(scene);
    director()->stepFrame(0);
    CCParticleSystemQuad* system = makeEmitter();
    director()->stepFrame(0.55f);
    EXPECT_EQ(system->getParticleCount(), 0u) << "not running: its update waits";

    scene->addChild(system);
    // The scene now holds the only reference needed, and system stays usable as long as it is a
    // child there.
    system->release();
    CountWatcher before(system), after(system);
    CCScheduler* scheduler = director()->getScheduler();
    scheduler->scheduleUpdateForTarget(&before, 0, false);
    scheduler->scheduleUpdateForTarget(&after, 2, false);
    // Lower priorities run first within the frame: before at 0 still sees no particles, the system
    // at 1 emits five, and after at 2 sees them.
    director()->stepFrame(0.55f);
    EXPECT_EQ(before.seen, std::vector<unsigned int>{0u});
    EXPECT_EQ(after.seen, std::vector<unsigned int>{5u});

    system->unscheduleUpdate();
    director()->stepFrame(0.55f);
    EXPECT_EQ(system->getParticleCount(), 5u);
    // Both watchers are local variables, so the scheduler must let go of them before they leave
    // scope.
    scheduler->unscheduleAllForTarget(&before);
    scheduler->unscheduleAllForTarget(&after);
}

TEST(ParticleSystem, LeavesTheCLibraryGeneratorAlone)
{
    std::srand(77);
    const int first = std::rand();
    std::srand(77);
    CCParticleSystemQuad* system = makeEmitter();
    // The variances give the system a reason to draw random numbers. A single call to rand() among
    // them would use up the first number of the seed, and the check below would get a later one.
    system->setAngleVar(180.0f);
    system->setLifeVar(0.5f);
    system->update(2.0f);
    EXPECT_EQ(std::rand(), first);
    system->release();
}

// Its owner drives the system directly, a first or paused frame with 0: nothing moves, nothing
// is born or dies; a time that is no time at all is ignored the same way.
TEST(ParticleSystem, DirectUpdatesOfZeroChangeNothing)
{
    CCParticleSystemQuad* system = makeEmitter();
    system->update(0.55f);
    const unsigned int live = system->getParticleCount();
    ASSERT_EQ(live, 5u);
    std::vector<CCPoint> before;
    for (unsigned int i = 0; i < live; ++i)
        before.push_back(system->particlePosition(i));
    // The zero after NaN and infinity shows that neither was added to an internal clock, where it
    // would spoil later steps.
    for (float dt : {0.0f, 0.0f, -1.0f, std::nanf(""), INFINITY, 0.0f}) {
        system->update(dt);
        ASSERT_EQ(system->getParticleCount(), live) << dt;
        for (unsigned int i = 0; i < live; ++i)
            EXPECT_EQ(system->particlePosition(i), before[i]) << "particle " << i << ", dt " << dt;
    }
    // At 10 points a second this moves a particle by 1 point. With 0.45 s of life left none dies,
    // so index 0 is still the same particle.
    system->update(0.1f);
    EXPECT_NE(system->particlePosition(0), before[0]) << "a real step still moves them";
    system->release();
}

} // namespace
