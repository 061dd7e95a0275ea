/*
 * Recycles components through a first-in, first-out queue. Rent and Return move an instance out of
 * and into the queue around virtual hooks, which by default switch its game object on and off; a
 * subclass supplies CreateInstance. Rented instances are not tracked, so Count covers the queue
 * alone, including entries destroyed while they waited, until Rent or Clear drops them.
 * PreloadAsync fills the queue over several frames through Reactive's per-frame steps.
 */
#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <type_traits>

#include "platform/base/Error.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/Reactive.h"

namespace plat {

// A pool of components: Rent dequeues or creates, then activates; Return deactivates and queues.
// Instances destroyed meanwhile are skipped, never handed out.
template <class T>
class ObjectPool {
    static_assert(std::is_base_of_v<Component, T>, "ObjectPool holds components");

  public:
    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    virtual ~ObjectPool() { *alive_ = false; }

    int Count() const { return static_cast<int>(queue_.size()); }

    Ref<T> Rent() {
        while (!queue_.empty()) {
            // Taken off the queue before the hook runs, so a hook that rents again gets a
            // different entry.
            Ref<T> instance = queue_.front();
            queue_.pop_front();
            if (!instance) continue;
            OnBeforeRent(instance);
            return instance;
        }
        Ref<T> created = CreateInstance();
        if (created) OnBeforeRent(created);
        return created;
    }

    void Return(Ref<T> instance) {
        if (!instance) return;
        // A second entry for the same instance would let two renters receive it. The search is
        // linear in the size of the queue.
        if (std::find(queue_.begin(), queue_.end(), instance) != queue_.end())
            throw InvalidOperationError("The instance is already in the pool");
        // The hook comes first, so an instance whose hook throws is not queued.
        OnBeforeReturn(instance);
        queue_.push_back(instance);
    }

    // Destroys the queued instances.
    void Clear(bool callOnBeforeRent = false) {
        while (!queue_.empty()) {
            Ref<T> instance = queue_.front();
            queue_.pop_front();
            if (!instance) continue;
            if (callOnBeforeRent) OnBeforeRent(instance);
            OnClear(instance);
        }
    }

    // Creates perFrame instances a frame, starting now, until the pool holds count; the frame after
    // the last batch it emits once and completes.
    Observable<Unit> PreloadAsync(int count, int perFrame) {
        auto alive = alive_;
        return Observable<Unit>([this, alive, count, perFrame](detail::SinkPtr<Unit> sink) {
            // The first step runs before it is registered, while id is still 0. AddPerFrame gives
            // out ids from 1, so removing 0 has no effect.
            auto id = std::make_shared<Reactive::Id>(0);
            auto step = [this, alive, count, perFrame, sink, id] {
                if (!*alive) {
                    Reactive::RemovePerFrame(*id);
                    return;
                }
                // Measured anew each frame, so instances rented meanwhile are made up for. With
                // count 10, perFrame 4 and an empty pool, the batches are 4, 4 and 2, and the step
                // after that completes.
                int missing = count - Count();
                if (missing <= 0) {
                    Reactive::RemovePerFrame(*id);
                    sink->Next(Unit{});
                    sink->Completed();
                    return;
                }
                for (int i = 0; i < std::min(missing, std::max(perFrame, 1)); ++i) {
                    Ref<T> instance = CreateInstance();
                    // A null instance ends this frame's batch only; the next frame tries again.
                    if (!instance) break;
                    // Going through Return deactivates the new instance before it is queued.
                    Return(instance);
                }
            };
            step();
            // If the pool was already full, the direct call has completed the sink and no
            // per-frame step is needed.
            if (!sink->stopped) *id = Reactive::AddPerFrame(step);
            return Subscription([id] { Reactive::RemovePerFrame(*id); });
        });
    }

  protected:
    virtual Ref<T> CreateInstance() = 0;
    virtual void OnBeforeRent(Ref<T> instance) { instance->GetGameObject()->SetActive(true); }
    virtual void OnBeforeReturn(Ref<T> instance) { instance->GetGameObject()->SetActive(false); }
    virtual void OnClear(Ref<T> instance) { Destroy(instance->GetGameObject()); }

  private:
    std::deque<Ref<T>> queue_;
    // Shared with the preload steps, which may outlive the pool: the destructor clears it, and a
    // step checks it before touching any member.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace plat
