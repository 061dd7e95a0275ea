#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace plat::detail {

// Small blocks for coroutine frames and task states, kept per thread for reuse, so a wait in the
// steady state does not reach the heap. Freed blocks of any thread join that thread's lists.
void* PoolAllocate(std::size_t size);
void PoolFree(void* p, std::size_t size) noexcept;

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
