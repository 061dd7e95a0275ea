#include "platform/async/Pool.h"

namespace plat::detail::pool {

constinit thread_local std::array<FreeBlock*, kClasses> t_heads{};

namespace {

// The blocks go back to the heap when the thread ends, through an object touched only when a
// block is first taken from the heap.
struct Reclaim {
    Reclaim() = default;
    Reclaim(const Reclaim&) = delete;
    Reclaim& operator=(const Reclaim&) = delete;
    ~Reclaim() {
        for (auto*& head : t_heads)
            while (head) {
                auto* next = head->next;
                ::operator delete(head);
                head = next;
            }
    }
    void Touch() {}
};

thread_local Reclaim t_reclaim;

}  // namespace

void* AllocateFromHeap(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!kPooling || c >= kClasses) return ::operator new(size);
    t_reclaim.Touch();
    return ::operator new((c + 1) * kGrain);
}

}  // namespace plat::detail::pool
