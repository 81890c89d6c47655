// Replaces every form of the global operator new and delete in the bench binary with counting
// ones over malloc, the nothrow forms too: a sanitizer runtime would otherwise supply those and
// see our free of its memory as a mismatch.

#include "bench/alloc_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Goes up on each attempt, even one that then fails, and never down, since the deletes leave it
// alone. Relaxed ordering is enough because no other data is published through it.
std::atomic<uint64_t> g_allocations{0};

void* tryAllocate(std::size_t size) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which allocate would take for exhausted memory, while operator
    // new owes a non-null pointer even for size zero. A zero request therefore asks for one byte.
    return std::malloc(size == 0 ? 1 : size);
}

void* tryAllocateAligned(std::size_t size, std::align_val_t align) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    void* p = nullptr;
    // Needs an alignment that is a power of two and a multiple of sizeof(void*). Failure comes
    // back as the return value, so that is tested rather than p.
    if (posix_memalign(&p, static_cast<std::size_t>(align), size == 0 ? 1 : size) != 0) {
        return nullptr;
    }
    return p;
}

void* allocate(std::size_t size) {
    if (void* p = tryAllocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    if (void* p = tryAllocateAligned(size, align)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

namespace bench {

// A running total, so callers read it before and after the work and subtract.
uint64_t allocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

}  // namespace bench

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
// The nothrow forms call the try helpers directly: an exception leaving a noexcept function would
// end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return tryAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return tryAllocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return tryAllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return tryAllocateAligned(size, align);
}

// One body serves every delete, because free releases memory from both malloc and posix_memalign
// and ignores null. The size and alignment arguments are not needed.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
