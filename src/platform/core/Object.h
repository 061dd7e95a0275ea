#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/async/Frames.h"

namespace plat {

namespace detail {
class World;
}

// Base of engine-owned objects (game objects and components). The graph owns them; game code
// holds Refs. Destroy marks an object at once; the engine finalizes it at the end of the frame.
// How tools treat an object (flags); the headless engine only keeps them.
enum class HideFlags : uint8_t { None = 0, HideInHierarchy = 1, HideInInspector = 2, NotEditable = 8 };

class Object : public FrameOwner {
  public:
    using CallbackId = uint64_t;

    ~Object() override { ++s_deaths; }

    HideFlags GetHideFlags() const { return hideFlags_; }
    void SetHideFlags(HideFlags flags) { hideFlags_ = flags; }

    bool IsDestroyed() const { return destroyed_; }
    uint64_t InstanceId() const { return instanceId_; }
    bool IsFrameOwnerAlive() const override { return !destroyed_; }
    // Grows whenever any object is marked destroyed or its memory goes: a holder that found its
    // objects alive needs no new look while it stands still.
    static uint64_t DeathCount() { return s_deaths; }

    // Runs once when the engine finalizes the destruction (bound subscriptions, tweens, ...).
    CallbackId AddDestroyedCallback(std::function<void()> fn);
    void RemoveDestroyedCallback(CallbackId id);

  protected:
    Object();

  private:
    friend class detail::World;
    void RunDestroyedCallbacks();
    void MarkDead() {
        destroyed_ = true;
        ++s_deaths;
    }

    struct Callback {
        CallbackId id;
        std::function<void()> fn;
    };
    // First: every frame's phases read them, with the component's flags that follow.
    bool destroyed_ = false;
    bool finalized_ = false;
    HideFlags hideFlags_ = HideFlags::None;
    uint64_t instanceId_;
    CallbackId nextCallback_ = 0;
    std::vector<Callback> destroyedCallbacks_;
    static inline uint64_t s_deaths = 1;
};

}  // namespace plat
