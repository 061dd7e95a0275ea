#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <new>

namespace plat::detail {

// Small blocks for coroutine frames and task states, kept per thread for reuse, so a wait in the
// steady state does not reach the heap. Freed blocks of any thread join that thread's lists. The
// common case, a block of a list that has one, is inline; the rest goes out of line.
namespace pool {

constexpr std::size_t kGrain = 32;
constexpr std::size_t kClasses = 32;  // blocks up to 1 KiB

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooling = false;  // the sanitizer sees every block
#else
constexpr bool kPooling = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};

// Plain per-thread heads, reached without a guard.
extern constinit thread_local std::array<FreeBlock*, kClasses> t_heads;

constexpr std::size_t ClassOf(std::size_t size) {
    return (size == 0 ? 0 : (size + kGrain - 1) / kGrain - 1);
}

void* AllocateFromHeap(std::size_t size);

}  // namespace pool

inline void* PoolAllocate(std::size_t size) {
    if constexpr (pool::kPooling) {
        const std::size_t c = pool::ClassOf(size);
        if (c < pool::kClasses) {
            auto*& head = pool::t_heads[c];
            if (pool::FreeBlock* b = head) {
                head = b->next;
                return b;
            }
        }
    }
    return pool::AllocateFromHeap(size);
}

inline void PoolFree(void* p, std::size_t size) noexcept {
    if (!p) return;
    if constexpr (pool::kPooling) {
        const std::size_t c = pool::ClassOf(size);
        if (c < pool::kClasses) {
            auto* b = static_cast<pool::FreeBlock*>(p);
            auto*& head = pool::t_heads[c];
            b->next = head;
            head = b;
            return;
        }
    }
    ::operator delete(p);
}

template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT: rebinding
    T* allocate(std::size_t n) { return static_cast<T*>(PoolAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { PoolFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

template <class T, class... A>
std::shared_ptr<T> MakePooled(A&&... args) {
    return std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<A>(args)...);
}

}  // namespace plat::detail
