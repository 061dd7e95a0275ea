#pragma once

#include <coroutine>
#include <cstddef>
#include <memory>
#include <optional>

#include "platform/async/Pool.h"

namespace plat {

// Something whose member coroutines keep its memory alive while they run (a Component).
class FrameOwner : public std::enable_shared_from_this<FrameOwner> {
  public:
    virtual ~FrameOwner() = default;
    // False once the engine has destroyed it; its memory may live on.
    virtual bool IsFrameOwnerAlive() const = 0;

  protected:
    FrameOwner() = default;
    FrameOwner(const FrameOwner&) = delete;
    FrameOwner& operator=(const FrameOwner&) = delete;
};

// Coroutine frames alive now, of tasks and routines alike; tests end with none.
int LiveFrames();

namespace detail {

// Who a chain of waiting coroutines belongs to: the owner of its outermost coroutine, if any.
struct OwnerRef {
    std::weak_ptr<FrameOwner> owner;
    bool has = false;
    bool Dead() const;
};

// Base of every promise: registers the frame, remembers its owner and whether it waits for ever.
class FramePromise {
  public:
    FramePromise();
    virtual ~FramePromise();
    FramePromise(const FramePromise&) = delete;
    FramePromise& operator=(const FramePromise&) = delete;

    // Coroutine frames come from the pool.
    static void* operator new(std::size_t size) { return PoolAllocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { PoolFree(p, size); }

    void BindOwner(const FrameOwner& owner);
    bool IsAbandoned() const { return abandoned_; }
    std::coroutine_handle<> FrameHandle() const { return handle_; }

  protected:
    // Abandons whatever waits for this frame's result; the owner of the chain above, if any.
    virtual std::optional<OwnerRef> AbandonWaiters() { return std::nullopt; }
    std::coroutine_handle<> handle_;

  private:
    friend class Frames;
    FramePromise* prev_ = nullptr;
    FramePromise* next_ = nullptr;
    std::shared_ptr<FrameOwner> retained_;  // the owner, when bound
    OwnerRef chainOwner_;
    bool abandoned_ = false;
};

class Frames {
  public:
    static int Live();
    static int AbandonedCount();
    // Marks a frame as waiting for ever, and everything that waits for it; it never resumes.
    static OwnerRef Abandon(FramePromise& promise);
    // Destroys the abandoned frames whose chain owner has been destroyed.
    static void DestroyAbandonedOfDeadOwners();
    // Shutdown: destroys every remaining frame without resuming any.
    static void DestroyAll();

  private:
    friend class FramePromise;
    static void Link(FramePromise& p) {
        p.next_ = s_head;
        if (s_head) s_head->prev_ = &p;
        s_head = &p;
        ++s_live;
    }
    static void Unlink(FramePromise& p) {
        if (p.prev_)
            p.prev_->next_ = p.next_;
        else
            s_head = p.next_;
        if (p.next_) p.next_->prev_ = p.prev_;
        --s_live;
        if (p.abandoned_) ForgetAbandoned(p);
    }
    static void ForgetAbandoned(FramePromise& p);

    static inline FramePromise* s_head = nullptr;
    static inline int s_live = 0;
};

inline FramePromise::FramePromise() {
    Frames::Link(*this);
}

inline FramePromise::~FramePromise() {
    Frames::Unlink(*this);
}

}  // namespace detail
}  // namespace plat
