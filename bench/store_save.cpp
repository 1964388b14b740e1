// The save path during play: a coin pickup changes the whole-game and scene records and saves
// the player store, which writes every key and flushes the file. It must stay cheap for a
// large progress file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cocos2d.h"
#include "host/store/QXPCheckpointRecord.h"
#include "host/store/QXPLockStates.h"
#include "host/store/QXPProgressCatalog.h"
#include "host/store/QXPScoreRecord.h"
#include "host/store/QXPSettingsController.h"
#include "platform/CCUserDefault.h"

USING_NS_CC;

namespace {

class BenchCatalog : public QXPProgressCatalog {
public:
    std::string applicationName() override { return "Bench Game"; }
    std::string editorVersionText() override { return "1.4.2"; }
    int characterCount() override { return 40; }
    bool isCharacterFree(int index) override { return index % 3 == 0; }
    std::vector<Refill> refillablePowerups() override
    {
        std::vector<Refill> r;
        for (unsigned id = 1000; id < 1050; ++id) r.push_back({id, 3});
        return r;
    }
};

// A progress file of `records` worlds: a score record with saved copies, a checkpoint and a
// lock each, plus the powerup and character keys.
struct BenchStore {
    explicit BenchStore(int records)
    {
        char pattern[] = "/tmp/qx-bench-store-XXXXXX";
        dir = mkdtemp(pattern);
        CCFileUtils::sharedFileUtils()->setWritablePath(dir);
        setDebugLogSink([](const char*) {});
        QXPSettingsController::setCatalog(&catalog);
        store = QXPSettingsController::sharedInstance();
        store->load();
        for (int i = 0; i < records; ++i) {
            std::string key = "World " + std::to_string(i) + ": The Long Road";
            QXPScoreRecord* r = scoreRecordForKey(key);
            r->distance.best = 1234.5f + i;
            r->distance.total = 99999.25f * i;
            r->points.best = 100 * i;
            r->coins.total = 7 * i;
            r->saveValues();
            checkpointRecordForKey(key)->sectionId = i;
            lockedStateForName("Lock " + std::to_string(i)) = (i % 2) != 0;
        }
        store->save();
    }
    ~BenchStore()
    {
        QXPSettingsController::purgeSharedInstance();
        CCUserDefault::purgeSharedUserDefault();
        QXPSettingsController::setCatalog(nullptr);
        clearScoreRecords();
        clearCheckpointRecords();
        QXLockMap::shared().clear();
        setDebugLogSink(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string dir;
    BenchCatalog catalog;
    QXPSettingsController* store;
};

void BM_SaveAfterCoinPickup(benchmark::State& state)
{
    BenchStore bench(static_cast<int>(state.range(0)));
    QXPScoreRecord* game = scoreRecordForKey("");
    QXPScoreRecord* scene = scoreRecordForKey("World 3: The Long Road");
    for (auto _ : state) {
        ++game->coins.current;
        ++game->coins.total;
        ++scene->coins.current;
        bench.store->save();
    }
    state.counters["file_bytes"] = static_cast<double>(
        std::filesystem::file_size(CCUserDefault::sharedUserDefault()->getFilePath()));
}
BENCHMARK(BM_SaveAfterCoinPickup)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The part of a save that is ours rather than the file system's: the three record texts.
void BM_RecordTexts(benchmark::State& state)
{
    BenchStore bench(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(saveScores());
        benchmark::DoNotOptimize(saveCheckpoints());
        benchmark::DoNotOptimize(lockStatesString());
    }
}
BENCHMARK(BM_RecordTexts)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_LoadStore(benchmark::State& state)
{
    BenchStore bench(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CCUserDefault::purgeSharedUserDefault();
        bench.store->load();
    }
}
BENCHMARK(BM_LoadStore)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
