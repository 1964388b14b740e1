// The player's live heap over long loops in one process, headless on the demo game: 1,000 scene
// restarts, 1,000 trips from the menu into the world and back, 1,000 trips to the heroes screen
// and back. Prints the live bytes after every 100 rounds of each loop (glibc's in-use heap, which
// includes the blocks its caches keep, and the exact bytes held through operator new) and the
// growth from the tenth round to the last; the goal is no growth after the first few rounds.
//
//   bench_player_loops [rounds]        (1000 when not given)
//
// glibc's per-thread cache fills slowly over such loops (a few kilobytes over a thousand
// rounds); GLIBC_TUNABLES=glibc.malloc.tcache_count=0 turns it off for a flat heap figure.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "../tests/app/LiveBytes.h"
#include "../tests/app/PlayerLoops.h"

namespace {

bool runLoop(const char* name, HeadlessPlayer& player, int rounds,
             const std::function<bool(HeadlessPlayer&, std::string&)>& round)
{
    std::printf("%s:\n", name);
    size_t warm = 0;
    size_t last = 0;
    long long warmNew = 0;
    long long lastNew = 0;
    const int step = rounds >= 100 ? 100 : 10;
    for (int i = 1; i <= rounds; ++i) {
        std::string why;
        if (!round(player, why)) {
            std::printf("  round %d failed: %s\n", i, why.c_str());
            return false;
        }
        if (i == 10) {
            warm = qxLiveHeapBytes();
            warmNew = qxLiveBytes();
        }
        if (i % step == 0 || i == 1 || i == 10) {
            last = qxLiveHeapBytes();
            lastNew = qxLiveBytes();
            std::printf("  after %5d: %10zu live heap bytes, %10lld by operator new\n", i, last, lastNew);
        }
    }
    std::printf("  growth from round 10 to %d: heap %+lld bytes (%+.1f per round), operator new %+lld bytes\n",
                rounds, static_cast<long long>(last) - static_cast<long long>(warm),
                (static_cast<double>(last) - static_cast<double>(warm)) / (rounds - 10), lastNew - warmNew);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(11, std::atoi(argv[1])) : 1000;
    char pattern[] = "/tmp/qx-loops-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    const std::string store = pattern;
    std::printf("live heap before the player: %zu bytes\n", qxLiveHeapBytes());
    bool ok = true;
    {
        HeadlessPlayer player(QX_SOURCE_DIR "/demo", store);
        player.setEcho(std::getenv("QX_LOOPS_LOG") != nullptr);
        if (!player.start()) {
            std::printf("the demo did not reach its first screen\n");
            return 1;
        }
        std::printf("live heap at the main menu: %zu bytes\n", qxLiveHeapBytes());
        ok = runLoop("menu -> heroes -> menu", player, rounds, qxloops::heroesTrip) &&
             runLoop("menu -> world -> pause -> menu", player, rounds, qxloops::worldTrip);
        if (ok && player.pressAndWait("Play", "Hud")) {
            ok = runLoop("scene restarts (pause -> restart)", player, rounds, qxloops::restartScene);
        }
        player.stop();
    }
    std::printf("live heap after the player: %zu bytes\n", qxLiveHeapBytes());
    std::error_code ignored;
    std::filesystem::remove_all(store, ignored);
    return ok ? 0 : 1;
}
