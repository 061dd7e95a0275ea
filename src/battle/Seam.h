#pragma once

#include <typeinfo>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeName.h"
#include "platform/log/Log.h"

// Where the battle finds a neighbour that lives in a folder above it (the enemy side, the passives, the
// boss talks). The neighbour registers its implementation when its scene starts; the battle asks Find()
// and skips its step when nothing is there, logging that once until the next registration.
template <class I>
class Seam {
  public:
    Seam() = delete;

    // Valid while owner lives, or until Remove.
    static void Register(I& impl, plat::Ref<plat::Object> owner) {
        impl_ = &impl;
        owner_ = owner;
        owned_ = true;
        logged_ = false;
    }
    // Valid until Remove (test fakes and process-wide services).
    static void Register(I& impl) {
        impl_ = &impl;
        owner_ = nullptr;
        owned_ = false;
        logged_ = false;
    }
    // Only the registered implementation is taken back, so a new scene's one survives the old scene's end.
    static void Remove(const I& impl) {
        if (impl_ == &impl) {
            impl_ = nullptr;
            owner_ = nullptr;
            owned_ = false;
        }
    }

    // The registered implementation without a log line; null when none.
    static I* Peek() {
        if (impl_ && owned_ && !owner_) impl_ = nullptr;
        return impl_;
    }
    // The registered implementation; null when none, logged once.
    static I* Find() {
        I* impl = Peek();
        if (!impl && !logged_) {
            logged_ = true;
            plat::log::Error(plat::TypeName(typeid(I)) + " is not registered");
        }
        return impl;
    }

  private:
    static inline I* impl_ = nullptr;
    static inline plat::Ref<plat::Object> owner_;
    static inline bool owned_ = false;
    static inline bool logged_ = false;
};
