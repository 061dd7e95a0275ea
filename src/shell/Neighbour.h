#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/log/Log.h"

// A component of a feature above the shell, seen through the small interface I that the shell declares
// for it. It reads as absent once the component is destroyed, so a popup or a page manager that went with
// its scene is never called.
template <class I>
class NeighbourRef {
  public:
    NeighbourRef() = default;
    template <class C>
    NeighbourRef(const plat::Ref<C>& component) : owner_(component), served_(component.Get()) {}  // NOLINT

    // The first component on the object that serves I, or absent.
    static NeighbourRef On(const plat::Ref<plat::GameObject>& object) {
        NeighbourRef found;
        if (!object) return found;
        for (const auto& component : object->template GetComponents<plat::Component>()) {
            if (auto* served = dynamic_cast<I*>(component.Get())) {
                found.owner_ = component;
                found.served_ = served;
                break;
            }
        }
        return found;
    }

    I* Get() const { return owner_ ? served_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    I* operator->() const { return Get(); }
    bool operator==(const NeighbourRef& other) const { return Get() == other.Get(); }

  private:
    plat::Ref<plat::Component> owner_;
    I* served_ = nullptr;
};

// The one registered component that serves I. A feature's manager registers itself when it starts; the
// shell asks for it when a step needs it. A missing one is logged under the neighbour's own name
// ("HenseiManager is nothing") and the step that needed it is skipped.
template <class I>
class Neighbour {
  public:
    Neighbour() = delete;

    // A later registration replaces the earlier one.
    template <class C>
    static void Register(const plat::Ref<C>& component) {
        slot_ = NeighbourRef<I>(component);
    }
    // Only the registered one is taken back, so a new scene's manager survives the old one's end.
    static void Unregister(const I* served) {
        if (slot_.Get() == served) slot_ = {};
    }
    static bool IsRegistered() { return static_cast<bool>(slot_); }

    // The live neighbour, or null with "<Name> is nothing" logged.
    static I* Find() {
        if (I* served = slot_.Get()) return served;
        LogMissing();
        return nullptr;
    }
    // The first component serving I on the object, or absent with the same log line.
    static NeighbourRef<I> On(const plat::Ref<plat::GameObject>& object) {
        auto found = NeighbourRef<I>::On(object);
        if (!found) LogMissing();
        return found;
    }
    static void LogMissing() { plat::log::Error(std::string(I::kName) + " is nothing"); }

  private:
    static inline NeighbourRef<I> slot_;
};
