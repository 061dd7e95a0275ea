/*
 * Connects a component to its game object, the world and the routine runner. The links to the
 * owner may be gone while a handle still holds the component, so the accessors answer with empty
 * values then.
 */
#include "platform/core/Component.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace plat {

Component::~Component() = default;

Ref<GameObject> Component::GetGameObject() const {
    return Ref<GameObject>(gameObject_.lock());
}

Ref<Transform> Component::GetTransform() const {
    if (!owner_) return {};
    return owner_->GetTransform();
}

const std::string& Component::Name() const {
    // Static because the function returns a reference, which must outlive the call even without an
    // owner.
    static const std::string none;
    return owner_ ? owner_->Name() : none;
}

void Component::SetEnabled(bool enabled) {
    // A transform cannot be switched off, and an unchanged value stops here so that Wake or
    // Disable is not repeated.
    if (IsDestroyed() || isTransform_ || enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_) return;
    if (enabled) {
        detail::World::Get().Wake(*this);
    } else {
        detail::World::Get().Disable(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return detail::Routines::Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) detail::Routines::Stop(handle.Id());
}

void Component::StopAllRoutines() {
    detail::Routines::StopAll(*this);
}

void ComponentHooks::RaiseAnimationEvent(Component& c, const AnimationEvent& e) {
    if (c.IsDestroyed()) return;
    detail::World::Guard(c, "OnAnimationEvent", [&] { c.OnAnimationEvent(e); });
}

bool RoutineHandle::IsRunning() const {
    return id_ && detail::Routines::IsRunning(id_);
}

}  // namespace plat
