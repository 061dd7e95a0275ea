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
        : TweenCore(micros),
          target_(std::move(target)),
          hasTarget_(hasTarget),
          get_(std::move(get)),
          set_(std::move(set)),
          build_(std::move(build)) {}

  protected:
    bool TargetAlive() const override { return !hasTarget_ || static_cast<bool>(target_); }
    void Startup() override { curve_ = build_(get_()); }
    void Apply(int loop, int64_t local, bool silent) override {
        (void)silent;
        if (KilledForDeadTargetSinceCheck()) return;
        ForgetAliveChecks();
        set_(curve_(Progress(loop, local)));
    }

  private:
    Ref<Object> target_;
    bool hasTarget_;
    Getter get_;
    Setter set_;
    CurveBuilder build_;
    Curve curve_;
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
    return PropertyOf<T>(
        target, get, set, [to](const T& start) { return LerpCurve(start, to); }, seconds);
}

}  // namespace plat::detail
