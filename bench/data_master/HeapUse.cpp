/*
 * Replaces the plain and sized global operator new and delete, which pass through Allocate and
 * Free; while counting is on, these add and subtract malloc's usable block size in process-wide
 * atomics.
 */
#include "bench/data_master/HeapUse.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> counting{false};
std::atomic<int64_t> current{0};
std::atomic<int64_t> peak{0};

void* Allocate(std::size_t size) {
    // malloc(0) may return null, which would be taken for exhaustion here.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    if (!counting.load(std::memory_order_relaxed)) return p;
    const int64_t now = current += static_cast<int64_t>(malloc_usable_size(p));
    int64_t high = peak.load();
    // A failed exchange reloads high, so a larger peak stored by another thread ends the loop and
    // is kept.
    while (now > high && !peak.compare_exchange_weak(high, now)) {
    }
    return p;
}

void Free(void* p) {
    if (!p) return;
    if (counting.load(std::memory_order_relaxed)) current -= static_cast<int64_t>(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

void HeapUse::SetCounting(bool on) {
    counting = on;
}
int64_t HeapUse::Current() {
    return current.load();
}
int64_t HeapUse::Peak() {
    return peak.load();
}
void HeapUse::ResetPeak() {
    peak = current.load();
}

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Free(p);
}
