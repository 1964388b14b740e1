// 2,000 sprites from one atlas per frame: CPU time per frame and draw calls per frame.
// The GL case needs a display (run under xvfb-run); the headless case measures the engine side
// alone over the null renderer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include "cocos2d.h"
#include "render/gl/CCGLRenderer.h"

USING_NS_CC;

namespace {

const int kSprites = 2000;

CCScene* spriteScene()
{
    CCFileUtils::sharedFileUtils()->setResourceRoot(QX_BENCH_FIXTURES);
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("atlas.plist");
    CCScene* scene = CCScene::create();
    for (int i = 0; i < kSprites; ++i) {
        CCSprite* sprite = CCSprite::createWithSpriteFrameName(i % 2 ? "red" : "blue");
        if (!sprite) {
            return nullptr;
        }
        sprite->setPosition(ccp(static_cast<float>(i % 50) * 12.0f, static_cast<float>(i / 50) * 12.0f));
        sprite->setRotation(static_cast<float>(i % 360));
        scene->addChild(sprite);
    }
    return scene;
}

void BM_SpritesGL(benchmark::State& state)
{
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (!view->isOpenGLReady()) {
        state.SkipWithError("no GL context");
        return;
    }
    view->setFrameSize(640, 480);
    view->setDesignResolutionSize(640, 480, kResolutionExactFit);
    view->show();
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(view);
    CCScene* scene = spriteScene();
    if (!scene) {
        state.SkipWithError("atlas fixture missing");
        return;
    }
    director->runWithScene(scene);
    director->drawFrame(1.0f / 60.0f);
    auto* renderer = dynamic_cast<CCGLRenderer*>(ccRenderer());
    for (auto _ : state) {
        director->drawFrame(1.0f / 60.0f);
    }
    state.counters["draw_calls_per_frame"] = renderer ? renderer->lastFrameDrawCalls() : -1.0;
    state.counters["sprites"] = kSprites;
}

void BM_SpritesHeadless(benchmark::State& state)
{
    CCEGLView::createHeadless(640, 480);
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(CCEGLView::sharedOpenGLView());
    CCScene* scene = spriteScene();
    if (!scene) {
        state.SkipWithError("atlas fixture missing");
        return;
    }
    director->runWithScene(scene);
    for (auto _ : state) {
        director->drawFrame(1.0f / 60.0f);
    }
    state.counters["sprites"] = kSprites;
}
// One view per process: the GL case with a display, the headless one without.
const bool registered = [] {
    if (std::getenv("DISPLAY")) {
        benchmark::RegisterBenchmark("BM_SpritesGL", BM_SpritesGL)->Unit(benchmark::kMillisecond);
    } else {
        benchmark::RegisterBenchmark("BM_SpritesHeadless", BM_SpritesHeadless)->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
