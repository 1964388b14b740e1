#pragma once
#include <atomic>
#include <cstdint>
#include <typeinfo>

// `dynamic_cast<To*>(from)` answered from a small cache keyed by the dynamic type. The frame
// asks "is this node a runtime object" of every game-field node and both sides of every
// contact each step; a real dynamic_cast walks the class chain and compares type names, while
// here a repeated question about the same dynamic type costs one typeid and one compare.
//
// The answer depends only on the dynamic type (a class's bases never change), so the cache can
// never go stale. Each slot holds a type already known to be (or known not to be) a `To`; a
// slot taken by another type only costs a real cast. `To` must derive from `From` without
// virtual inheritance, so that the static downcast gives the pointer the dynamic one would.
template <class To, class From>
To* qxKindCast(From* from)
{
    if (!from) {
        return nullptr;
    }
    static constexpr unsigned kSlots = 64;
    // Two tables of single words: a slot read while another thread writes it still names a
    // type whose answer is the table's.
    static std::atomic<const std::type_info*> yes[kSlots];
    static std::atomic<const std::type_info*> no[kSlots];
    const std::type_info* type = &typeid(*from);
    const unsigned slot = static_cast<unsigned>((reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots);
    if (yes[slot].load(std::memory_order_relaxed) == type) {
        return static_cast<To*>(from);
    }
    if (no[slot].load(std::memory_order_relaxed) == type) {
        return nullptr;
    }
    To* to = dynamic_cast<To*>(from);
    (to ? yes : no)[slot].store(type, std::memory_order_relaxed);
    return to;
}
