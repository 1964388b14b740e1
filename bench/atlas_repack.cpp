// Repacking an atlas after a sprite model is removed: the work the player does per removal.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include "model/resources/QXModelAtlas.h"
#include "model/QXModelController.h"
#include "model/resources/QXModelSprite.h"
#include "model/attributes/QXPAttributeFloat.h"

// Only `repack` is timed: the atlas is filled before the loop and the models are cleaned after it.
// Each pass works on the same set of sprites.
static void BM_AtlasRepack(benchmark::State& state)
{
    QXModelController* controller = QXModelController::sharedInstance();
    controller->clean();
    auto* atlas = static_cast<QXModelAtlas*>(controller->createModel("QXModelAtlas"));
    atlas->widthAttribute()->setValue(4096);
    atlas->heightAttribute()->setValue(4096);
    atlas->paddingAttribute()->setValue(2);
    // A fixed seed repeats the same sizes from run to run with the same C library, so timings can
    // be compared.
    std::srand(7);
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto* sprite = static_cast<QXModelSprite*>(controller->createModel("QXModelSprite"));
        // Each side falls between 8 and 127.
        sprite->setSize(cocos2d::CCSize(static_cast<float>(8 + std::rand() % 120), static_cast<float>(8 + std::rand() % 120)));
        atlas->addSprite(sprite);
    }
    for (auto _ : state)
        atlas->repack();
    // Counts sprites, not passes: 50 passes over 1000 sprites make 50000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    controller->clean();
}
BENCHMARK(BM_AtlasRepack)->Arg(100)->Arg(1000)->Arg(5000);
