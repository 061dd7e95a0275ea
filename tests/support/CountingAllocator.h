#pragma once

// Counts the bytes the program holds through operator new and the most it held, and can refuse any single
// request above a limit, as a device short of memory would. It replaces the global operator new and delete,
// so it belongs in exactly one source of a test binary of its own.

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

namespace counting_allocator {

inline std::atomic<std::size_t> live{0};
inline std::atomic<std::size_t> peak{0};
inline std::atomic<std::size_t> refuseAbove{std::numeric_limits<std::size_t>::max()};
inline std::atomic<long> failIn{0};  // counts throwing requests down to the one refused; 0: none

inline void* Take(std::size_t size, std::size_t align, bool throwing = true) {
    if (size > refuseAbove.load()) throw std::bad_alloc();
    if (throwing && failIn.load() > 0 && failIn.fetch_sub(1) == 1) throw std::bad_alloc();
    if (size == 0) size = 1;
    void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (size + align - 1) / align * align)
                                                : std::malloc(size);
    if (!p) throw std::bad_alloc();
    const std::size_t held = live.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    for (std::size_t most = peak.load(); held > most && !peak.compare_exchange_weak(most, held);) {
    }
    return p;
}

inline void Give(void* p) {
    if (!p) return;
    live.fetch_sub(malloc_usable_size(p));
    std::free(p);
}

inline void* TakeOrNull(std::size_t size, std::size_t align) noexcept {
    try {
        return Take(size, align, false);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The most held at once while the scope lives, above what was held when it began.
class PeakScope {
  public:
    PeakScope() : start_(live.load()) { peak.store(start_); }
    std::size_t Bytes() const { return peak.load() - start_; }

  private:
    std::size_t start_;
};

// Refuses every single request above the limit while it lives.
class RefuseAbove {
  public:
    explicit RefuseAbove(std::size_t limit) { refuseAbove.store(limit); }
    ~RefuseAbove() { refuseAbove.store(std::numeric_limits<std::size_t>::max()); }
    RefuseAbove(const RefuseAbove&) = delete;
    RefuseAbove& operator=(const RefuseAbove&) = delete;
};

// Refuses the nth throwing request from now (a nothrow one is left to the library that asked for it), once,
// while it lives; Refused tells whether that request came.
class FailNth {
  public:
    explicit FailNth(long n) { failIn.store(n); }
    ~FailNth() { failIn.store(0); }
    FailNth(const FailNth&) = delete;
    FailNth& operator=(const FailNth&) = delete;
    bool Refused() const { return failIn.load() == 0; }
};

}  // namespace counting_allocator

void* operator new(std::size_t size) {
    return counting_allocator::Take(size, 0);
}
void* operator new[](std::size_t size) {
    return counting_allocator::Take(size, 0);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return counting_allocator::Take(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return counting_allocator::Take(size, static_cast<std::size_t>(align));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counting_allocator::TakeOrNull(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counting_allocator::TakeOrNull(size, 0);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return counting_allocator::TakeOrNull(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return counting_allocator::TakeOrNull(size, static_cast<std::size_t>(align));
}
void operator delete(void* p) noexcept {
    counting_allocator::Give(p);
}
void operator delete[](void* p) noexcept {
    counting_allocator::Give(p);
}
void operator delete(void* p, std::size_t) noexcept {
    counting_allocator::Give(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    counting_allocator::Give(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    counting_allocator::Give(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    counting_allocator::Give(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    counting_allocator::Give(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    counting_allocator::Give(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    counting_allocator::Give(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    counting_allocator::Give(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    counting_allocator::Give(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    counting_allocator::Give(p);
}
