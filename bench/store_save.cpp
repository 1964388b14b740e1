// The save path during play: a coin pickup changes the whole-game and scene records and saves
// the player store, which writes every key and flushes the file. It must stay cheap for a
// large progress file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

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
        // TMPDIR picks the file system (the save's cost is mostly the file system's).
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qx-bench-store-XXXXXX";
        dir = mkdtemp(pattern.data());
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

// The file system's part alone: the same bytes written to a temporary beside a file of the
// same size and renamed over it, as a save does, with no store code.
double bareWriteAndRename(const std::string& folder, const std::string& text)
{
    const std::string temp = folder + "/bare.tmp", target = folder + "/bare.xml";
    auto start = std::chrono::steady_clock::now();
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        close(fd) != 0 || rename(temp.c_str(), target.c_str()) != 0) {
        std::abort();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times each save by hand, then the bare write of the bytes it wrote, so both share the disk's
// state. Time is the save; "bare_us" the bare write and rename; "ratio" the one over the other.
void BM_SaveAfterCoinPickup(benchmark::State& state)
{
    BenchStore bench(static_cast<int>(state.range(0)));
    QXPScoreRecord* game = scoreRecordForKey("");
    QXPScoreRecord* scene = scoreRecordForKey("World 3: The Long Road");
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    const std::string folder = std::filesystem::path(store->getFilePath()).parent_path().string();
    bareWriteAndRename(folder, store->fileText());
    double saves = 0, bare = 0;
    for (auto _ : state) {
        ++game->coins.current;
        ++game->coins.total;
        ++scene->coins.current;
        auto start = std::chrono::steady_clock::now();
        bench.store->save();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        saves += seconds;
        bare += bareWriteAndRename(folder, store->fileText());
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(store->getFilePath()));
    state.counters["bare_us"] = benchmark::Counter(bare * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bare > 0 ? saves / bare : 0;
}
BENCHMARK(BM_SaveAfterCoinPickup)->Arg(100)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
