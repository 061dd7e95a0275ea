#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Instances.h"

namespace plat {

struct AnimatorStateInfo {
    std::string Name;  // empty when the animator has no state
    float NormalizedTime = 0;
    float Length = 0;
    float Speed = 0;
    bool Loop = false;
    // The state's name, bare or as "Base Layer.<name>".
    bool IsName(std::string_view name) const;
};

// The parameter-driven state machine. Its current state advances by game time x Speed() x the
// state's speed, raises its clip's events, then at most one transition is taken per frame.
class Animator final : public Component {
  public:
    Animator();
    ~Animator() override;

    // Resets the parameters to their defaults and enters the default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& GetController() const { return controller_; }

    // An unknown parameter or one of another type is ignored with a warning.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // Set until a transition that tests it is taken.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Enters the state at once, at the normalized time. Only layer 0 exists.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;

    float Speed() const { return speed_; }
    // A non-finite speed counts as 0.
    void SetSpeed(float speed);

    static void RunPhase();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    template <class>
    friend class detail::Instances;
    // A transition with its names looked up once: the target state and each condition's parameter
    // (-1 when the controller has none of that name). A state's routes and their conditions lie in
    // one run each, so the check of a frame reads them in order.
    struct Condition {
        int parameter = -1;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct Route {
        const AnimatorControllerState* to = nullptr;
        bool hasExitTime = false;
        float exitTime = 1;
        uint32_t firstCondition = 0, conditionCount = 0;
    };
    void BuildRoutes();
    double* Parameter(std::string_view name, AnimatorParameterType a, AnimatorParameterType b, const char* use);
    double Value(std::string_view name, AnimatorParameterType a, AnimatorParameterType b) const;
    void Enter(const AnimatorControllerState& state, float normalizedTime);
    void Advance(int64_t gameMicros);
    bool Holds(const Route& r) const;
    void TakeFirstTransition();

    std::shared_ptr<const AnimatorController> controller_;
    // The transitions that may leave each state, in the order they are checked: those of state i
    // are routes_[routeStart_[i] .. routeStart_[i + 1]).
    std::vector<Route> routes_;
    std::vector<uint32_t> routeStart_;
    std::vector<Condition> conditions_;
    std::vector<double> values_;  // by parameter index
    const AnimatorControllerState* state_ = nullptr;
    std::unique_ptr<AnimationState> playback_;
    float speed_ = 1;
    uint64_t entries_ = 0;  // bumped on each state entry
    // The state's transitions were all checked and none can fire until a parameter is set or
    // another state entered: none of them waits for an exit time.
    bool settled_ = false;
    detail::InstanceMark mark_;
};

}  // namespace plat
