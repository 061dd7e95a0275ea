#include "platform/async/Pool.h"

#include <array>

namespace plat::detail {
namespace {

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

// Plain per-thread heads, reached without a guard; the blocks go back to the heap when the thread
// ends, through an object touched only when a block is first taken from the heap.
thread_local std::array<FreeBlock*, kClasses> t_heads{};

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

std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* PoolAllocate(std::size_t size) {
    std::size_t c = ClassOf(size == 0 ? 1 : size);
    if (!kPooling || c >= kClasses) return ::operator new(size);
    auto*& head = t_heads[c];
    if (FreeBlock* b = head) {
        head = b->next;
        return b;
    }
    t_reclaim.Touch();
    return ::operator new((c + 1) * kGrain);
}

void PoolFree(void* p, std::size_t size) noexcept {
    if (!p) return;
    std::size_t c = ClassOf(size == 0 ? 1 : size);
    if (!kPooling || c >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    auto*& head = t_heads[c];
    b->next = head;
    head = b;
}

}  // namespace plat::detail
