// The whole player over the demo game, headless, in loops that must leave the heap as they
// found it: scene restarts, trips into the world and back, trips to the heroes screen and back.
// The counts here are kept small for the suite; bench_player_loops runs a thousand of each and
// prints the figures.
//
// Live bytes are counted exactly: by the sanitizer allocator in a sanitizer build, else by
// this program's own operator new and delete (glibc's in-use figure also holds the freed
// blocks its per-thread caches keep, which hides small leaks over short loops).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "PlayerLoops.h"

#ifndef QX_LIVE_BYTES_FROM_ASAN
namespace {
std::atomic<long long> g_liveNewBytes{0};

void* countedAlloc(std::size_t size, std::size_t alignment)
{
    void* p = alignment > alignof(std::max_align_t) ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                                                    : std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    g_liveNewBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}
void countedFree(void* p) noexcept
{
    if (!p)
        return;
    g_liveNewBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) { return countedAlloc(size, 0); }
void* operator new[](std::size_t size) { return countedAlloc(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return countedAlloc(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return countedAlloc(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return countedAlloc(size, 0);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { countedFree(p); }
void operator delete[](void* p) noexcept { countedFree(p); }
void operator delete(void* p, std::size_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { countedFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { countedFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { countedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { countedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { countedFree(p); }
#endif

namespace {

long long liveBytes()
{
#ifdef QX_LIVE_BYTES_FROM_ASAN
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    return g_liveNewBytes.load();
#endif
}

class MemoryLoops : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qx-memory-loops-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_store = pattern;
        player = std::make_unique<HeadlessPlayer>(QX_SOURCE_DIR "/demo", m_store);
        ASSERT_TRUE(player->start());
        ASSERT_EQ(HeadlessPlayer::topKey(), "Menu");
    }
    void TearDown() override
    {
        player.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_store, ignored);
    }

    // Live bytes grown over `rounds` rounds after `warm` rounds that may fill caches.
    template <class Round>
    long long growth(Round round, int warm, int rounds)
    {
        std::string why;
        for (int i = 0; i < warm; ++i) {
            if (!round(*player, why)) {
                ADD_FAILURE() << "warm-up round " << i + 1 << ": " << why;
                return -1;
            }
        }
        const long long before = liveBytes();
        for (int i = 0; i < rounds; ++i) {
            if (!round(*player, why)) {
                ADD_FAILURE() << "round " << warm + i + 1 << ": " << why;
                return -1;
            }
        }
        const long long grown = liveBytes() - before;
        std::printf("live bytes grown over %d rounds: %lld\n", rounds, grown);
        return grown;
    }

    std::unique_ptr<HeadlessPlayer> player;
    std::string m_store;
};

// A few hundred bytes over a hundred rounds is what a container's spare capacity moves by; one
// object kept per round (a screen, a character, a history entry) is more than that.
constexpr long long kSlack = 512;

TEST_F(MemoryLoops, MenuTripsIntoTheWorldAndBackLeaveNothingBehind)
{
    EXPECT_LE(growth(qxloops::worldTrip, 5, 60), kSlack);
}

TEST_F(MemoryLoops, MenuTripsToTheHeroesAndBackLeaveNothingBehind)
{
    EXPECT_LE(growth(qxloops::heroesTrip, 5, 100), kSlack);
    EXPECT_LE(HeadlessPlayer::flow()->uiStack().size(), 2u);
}

TEST_F(MemoryLoops, SceneRestartsLeaveNothingBehind)
{
    ASSERT_TRUE(player->pressAndWait("Play", "Hud"));
    EXPECT_LE(growth(qxloops::restartScene, 5, 100), kSlack);
}

}  // namespace
