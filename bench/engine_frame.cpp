// One engine frame over a tree of 10,000 nodes: scheduler tick with updates, timers and
// actions, then the visit. Headless, with the null renderer not recording.
#include <benchmark/benchmark.h>

#include "cocos2d.h"

// Times three slices of a frame over the same kind of scene graph: the director's whole drawFrame,
// the scene's visit alone and the scheduler's update alone. Each benchmark builds its Tree before
// the timed loop, so setup is not counted, and the destructor resets the engine so that the next
// benchmark starts anew.
USING_NS_CC;

namespace {

class Ticker : public CCNode {
public:
    void update(float dt) override { m_acc += dt; }
    void tick(float dt) { m_acc -= dt; }

private:
    float m_acc = 0;
};

struct Tree {
    // The node count is rounded down to whole groups of 100. In each group 25 nodes get an update,
    // 13 a timer (i = 1, 9 ... 97) and 13 an endless rotation, so 10,000 nodes give 2,500, 1,300
    // and 1,300.
    explicit Tree(int nodes)
    {
        ccResetEngine();
        CCEGLView* view = CCEGLView::createHeadless(1136, 640);
        CCDirector::sharedDirector()->setOpenGLView(view);
        scene = CCScene::create();
        // Held across the benchmark; the destructor gives it up before the engine is reset.
        scene->retain();
        // 100 groups of 100: a realistic fan-out with z-sorting work at both levels.
        for (int g = 0; g < nodes / 100; ++g) {
            CCNode* group = CCNode::create();
            scene->addChild(group, g % 7);
            for (int i = 0; i < 100; ++i) {
                Ticker* node = new Ticker();
                node->setPosition(ccp(i, g));
                group->addChild(node, (i * 37) % 11);
                // Drops the reference from new, leaving the group as owner.
                node->release();
                if (i % 4 == 0) {
                    node->scheduleUpdate();
                }
                if (i % 8 == 1) {
                    node->schedule(schedule_selector(Ticker::tick), 0.5f);
                }
                if (i % 8 == 2) {
                    node->runAction(CCRepeatForever::create(CCRotateBy::create(1.0f, 360)));
                }
            }
        }
        CCDirector::sharedDirector()->runWithScene(scene);
        CCDirector::sharedDirector()->stepFrame(0);
    }
    ~Tree()
    {
        scene->release();
        ccResetEngine();
    }
    CCScene* scene;
};

void BM_Frame10kNodes(benchmark::State& state)
{
    Tree tree(10000);
    CCDirector* director = CCDirector::sharedDirector();
    for (auto _ : state) {
        director->drawFrame(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Frame10kNodes)->Unit(benchmark::kMicrosecond);

void BM_Visit10kNodes(benchmark::State& state)
{
    Tree tree(10000);
    for (auto _ : state) {
        tree.scene->visit();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Visit10kNodes)->Unit(benchmark::kMicrosecond);

void BM_Tick10kNodes(benchmark::State& state)
{
    Tree tree(10000);
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    for (auto _ : state) {
        scheduler->update(1.0f / 60);
    }
}
BENCHMARK(BM_Tick10kNodes)->Unit(benchmark::kMicrosecond);

}
