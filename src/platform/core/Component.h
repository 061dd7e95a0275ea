#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AnimationEvent.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace plat {

class GameObject;
class Transform;

// A behaviour attached to a game object. The engine calls the hooks:
// Awake -> OnEnable -> Start (next Start phase) -> Update/LateUpdate -> OnDisable -> OnDestroy.
class Component : public Object {
  public:
    ~Component() override;

    Ref<GameObject> GetGameObject() const;
    Ref<Transform> GetTransform() const;
    // The game object's name ("" once it is gone).
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    inline bool IsActiveAndEnabled() const;  // defined with GameObject, which this header ends by including

    template <class T>
    Ref<T> GetComponent() const;

    // Runs the routine at once to its first wait; afterwards it resumes in the Routines phase.
    // It ends when this component is destroyed or its object becomes inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

  protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The default Update and LateUpdate note that they are not overridden, so the frame loop
    // stops calling them: idle components cost nothing per frame.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnAnimationEvent(const AnimationEvent& e) { (void)e; }

  private:
    friend class detail::World;
    friend class GameObject;
    friend class Transform;
    friend struct ComponentHooks;

    GameObject* Owner() const { return owner_; }  // null once finalized

    // The flags first, near the object's own: a phase's look at a component reads one or two lines.
    bool enabled_ = true;
    bool ownerActive_ = false;  // the owner's ActiveInHierarchy, kept here so a hook need not reach the owner
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    bool isTransform_ = false;
    GameObject* owner_ = nullptr;
    std::weak_ptr<GameObject> gameObject_;
    uint64_t seq_ = 0;
    size_t slot_ = 0;
    size_t updateSlot_ = 0;
    size_t lateUpdateSlot_ = 0;
};

// Engine-side access to the hooks (the animation area raises OnAnimationEvent through it).
struct ComponentHooks {
    // Exceptions are logged as from any hook.
    static void RaiseAnimationEvent(Component& c, const AnimationEvent& e);
};

}  // namespace plat

#include "platform/core/GameObject.h"
