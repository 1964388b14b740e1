#pragma once
// Exact live heap bytes for the memory loops. Include in ONE source file of a program: outside
// a sanitizer build it replaces the program's operator new and delete with counting ones
// (glibc's in-use figure also holds the freed blocks its per-thread caches keep, which hides
// small leaks over short loops); in a sanitizer build it reads the sanitizer allocator's count.
#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "HeadlessPlayer.h"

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

// Bytes held by operator new (or, in a sanitizer build, by any allocation) now.
inline long long qxLiveBytes()
{
#ifdef QX_LIVE_BYTES_FROM_ASAN
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    return g_liveNewBytes.load();
#endif
}
