#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/tween/Curves.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenRunner.h"

namespace plat::detail {

// A tween of one property: at start it reads the value and builds the curve from it; each frame it
// writes the curve's value at the eased progress. A target or link, when given, must be alive for
// every write: a dead one kills the tween before anything touches it.
template <class T>
class PropertyTween final : public TweenCore {
  public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    // The value at eased progress e; exactly the end value at e = 1 and the start at e = 0.
    using Curve = std::function<T(float e)>;
    using CurveBuilder = std::function<Curve(const T& start)>;

    PropertyTween(Ref<Object> target, bool hasTarget, Getter get, Setter set, CurveBuilder build, int64_t micros)
        : TweenCore(micros), get_(std::move(get)), set_(std::move(set)), build_(std::move(build)) {
        if (hasTarget) SetTarget(std::move(target));
    }

  protected:
    void Startup() override { curve_ = build_(get_()); }
    void Apply(int loop, int64_t local, bool silent) override {
        (void)silent;
        if (KilledForDeadTargetSinceCheck()) return;
        set_(curve_(Progress(loop, local)));
    }
    void ApplySteady(int64_t local) override { set_(curve_(SteadyProgress(local))); }

  private:
    Getter get_;
    Setter set_;
    CurveBuilder build_;
    Curve curve_;
};

// A straight tween of one property of a component: the start and end values and the accessors are
// kept as they are, so a step is one eased value and one write. The target is checked alive before
// each write, as for any property tween.
template <class T, class C, class Get, class Set>
class LerpTween final : public TweenCore {
  public:
    LerpTween(Ref<C> target, Get get, Set set, T to, int64_t micros)
        : TweenCore(micros), raw_(target.Get()), to_(to), set_(std::move(set)), get_(std::move(get)) {
        SetTarget(Ref<Object>(std::move(target)));
    }

  protected:
    // Both run right after the target was found alive.
    void Startup() override { start_ = get_(*raw_); }
    void Apply(int loop, int64_t local, bool silent) override {
        (void)silent;
        if (KilledForDeadTargetSinceCheck()) return;
        T value = LerpAt(start_, to_, Progress(loop, local));
        set_(*raw_, value);
    }
    void ApplySteady(int64_t local) override { set_(*raw_, LerpAt(start_, to_, SteadyProgress(local))); }

  private:
    // In the order a step reads them.
    C* raw_;  // the target's address while it is alive
    T start_{};
    T to_;
    Set set_;
    Get get_;
};

// A straight tween written through plain functions that need no object.
template <class T>
class ValueTween final : public TweenCore {
  public:
    ValueTween(std::function<T()> get, std::function<void(T)> set, T to, int64_t micros)
        : TweenCore(micros), to_(to), set_(std::move(set)), get_(std::move(get)) {}

  protected:
    void Startup() override { start_ = get_(); }
    void Apply(int loop, int64_t local, bool silent) override {
        (void)silent;
        if (KilledForDeadTargetSinceCheck()) return;
        set_(LerpAt(start_, to_, Progress(loop, local)));
    }
    void ApplySteady(int64_t local) override { set_(LerpAt(start_, to_, SteadyProgress(local))); }

  private:
    // In the order a step reads them.
    T start_{};
    T to_;
    std::function<void(T)> set_;
    std::function<T()> get_;
};

// Makes and registers a property tween; an empty target means the tween writes through plain
// functions that need no object.
template <class T>
Tween MakeTween(Ref<Object> target, bool hasTarget, typename PropertyTween<T>::Getter get,
                typename PropertyTween<T>::Setter set, typename PropertyTween<T>::CurveBuilder build, float seconds) {
    auto core = std::make_shared<PropertyTween<T>>(std::move(target), hasTarget, std::move(get), std::move(set),
                                                   std::move(build), TweenMicros(seconds));
    TweenRunner::Add(core);
    return Tween(core);
}

template <class T, class C>
Tween MakeTargetTween(Ref<C> target, typename PropertyTween<T>::Getter get, typename PropertyTween<T>::Setter set,
                      typename PropertyTween<T>::CurveBuilder build, float seconds) {
    return MakeTween<T>(Ref<Object>(target), true, std::move(get), std::move(set), std::move(build), seconds);
}

// A tween of one property of a component, through accessors taking the component; the tween has
// checked the component is alive before each call.
template <class T, class C, class Get, class Set>
Tween PropertyOf(Ref<C> target, Get get, Set set, typename PropertyTween<T>::CurveBuilder build, float seconds) {
    return MakeTargetTween<T>(
        target, [target, get] { return get(*target); }, [target, set](const T& v) { set(*target, v); },
        std::move(build), seconds);
}

// The same, straight from the start value to `to`.
template <class T, class C, class Get, class Set>
Tween LerpOf(Ref<C> target, Get get, Set set, T to, float seconds) {
    auto core = std::make_shared<LerpTween<T, C, Get, Set>>(std::move(target), std::move(get), std::move(set), to,
                                                            TweenMicros(seconds));
    TweenRunner::Add(core);
    return Tween(core);
}

// Straight from the start value to `to`, through plain functions.
template <class T>
Tween ValueOf(std::function<T()> get, std::function<void(T)> set, T to, float seconds) {
    auto core = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), to, TweenMicros(seconds));
    TweenRunner::Add(core);
    return Tween(core);
}

}  // namespace plat::detail
