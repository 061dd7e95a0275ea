#pragma once

#include <fmt/format.h>

#include <string>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeName.h"
#include "platform/log/Log.h"

// Base of every manager: one registered component per manager type T, reached from anywhere
// through Instance(). T derives from SingletonManager<T>.
template <class T>
class SingletonManager : public plat::Component {
  public:
    // The registered manager. While the slot is empty (never filled, or its component destroyed
    // with its scene) the loaded scenes are searched again; a miss is not remembered, so every
    // access without a manager searches and logs again. A handle to the slot itself: reading
    // through it copies nothing.
    static const plat::Ref<T>& Instance() {
        if (instance_) return instance_;
        instance_ = plat::FindObjectOfType<T>();
        if (!instance_) plat::log::Error(plat::TypeName(typeid(T)) + " is nothing");
        return instance_;
    }

    void Dispose() { Dispose(true); }
    bool IsDisposed() const { return _isDisposed; }

  protected:
    SingletonManager() = default;
    ~SingletonManager() override { Dispose(); }

    virtual void Dispose(bool disposing) {
        (void)disposing;
        if (!_isDisposed) _isDisposed = true;
    }

    // The creation check. A manager that overrides Awake replaces it, and checks for duplicates
    // its own way (or not at all).
    void Awake() override { DestroyIfDuplicate(); }

    // Destroys this component (its object stays) when another one of the type is registered.
    void DestroyIfDuplicate() {
        plat::Ref<T> registered = Instance();
        if (!registered || registered.Get() == static_cast<T*>(this)) return;
        plat::Destroy(plat::Ref<plat::Component>(this));
        plat::log::Error(
            fmt::format("{0}は既に他のGameObject（{1}）にアタッチされているため、コンポーネントを破棄しました。",
                        plat::TypeName(typeid(T)), registered->plat::Component::Name()));
    }

  private:
    static inline plat::Ref<T> instance_;
    bool _isDisposed = false;
};
