#include "platform/async/Frames.h"

#include <algorithm>
#include <vector>

namespace plat {
namespace detail {
namespace {

struct Registry {
    std::vector<FramePromise*> abandoned;
};

Registry g_frames;

}  // namespace

bool OwnerRef::Dead() const {
    auto o = owner.lock();
    return !o || !o->IsFrameOwnerAlive();
}

void FramePromise::BindOwner(const FrameOwner& owner) {
    // Straight from the owner's own weak handle: no copy of it to count up and down.
    try {
        retained_ = std::const_pointer_cast<FrameOwner>(owner.shared_from_this());
    } catch (const std::bad_weak_ptr&) {
        // Not held by a shared handle: nothing to keep.
    }
}

void Frames::ForgetAbandoned(FramePromise& p) {
    auto& a = g_frames.abandoned;
    a.erase(std::remove(a.begin(), a.end(), &p), a.end());
}

int Frames::Live() {
    return s_live;
}

int Frames::AbandonedCount() {
    return static_cast<int>(g_frames.abandoned.size());
}

OwnerRef Frames::Abandon(FramePromise& p) {
    if (p.abandoned_) return p.chainOwner_;
    p.abandoned_ = true;
    g_frames.abandoned.push_back(&p);
    auto above = p.AbandonWaiters();
    p.chainOwner_ = above ? *above : OwnerRef{p.retained_, static_cast<bool>(p.retained_)};
    return p.chainOwner_;
}

void Frames::DestroyAbandonedOfDeadOwners() {
    for (bool again = true; again;) {
        again = false;
        for (auto* p : g_frames.abandoned) {
            if (p->chainOwner_.has && p->chainOwner_.Dead()) {
                p->handle_.destroy();
                again = true;
                break;
            }
        }
    }
}

void Frames::DestroyAll() {
    // Destroying a frame runs its destructors, which may abandon (never resume) others.
    while (s_head) {
        auto* p = s_head;
        p->handle_.destroy();
        if (s_head == p) break;  // not a frame we can destroy; leave the rest for the leak check
    }
}

}  // namespace detail

int LiveFrames() {
    return detail::Frames::Live();
}

}  // namespace plat
