#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace plat {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string Name;
    AnimatorParameterType Type = AnimatorParameterType::Bool;
    float Default = 0;  // bools and triggers: non-zero is set
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// If / IfNot test a bool or a trigger; the others compare an int or a float with Threshold.
struct AnimatorCondition {
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    std::string Parameter;
    float Threshold = 0;
};

// From the state From (empty: from any state other than To) to To, when every condition holds
// and, with an exit time, once the state's normalized time has reached ExitTime. Instant.
struct AnimatorTransition {
    std::string From;
    std::string To;
    std::vector<AnimatorCondition> Conditions;
    bool HasExitTime = false;
    float ExitTime = 1;
};

struct AnimatorControllerState {
    std::string Name;
    std::shared_ptr<AnimationClip> Clip;  // length, wrap and events
    float Speed = 1;
};

// A state machine defined in code or by a fixture; animators share it read-only.
struct AnimatorController {
    std::string Name;
    std::vector<AnimatorParameter> Parameters;
    std::vector<AnimatorControllerState> States;
    std::string DefaultState;  // empty: the first state
    // Checked in order, any-state transitions first; the first that holds is taken.
    std::vector<AnimatorTransition> Transitions;

    const AnimatorControllerState* FindState(std::string_view name) const;
    const AnimatorControllerState* DefaultStateOrFirst() const;
    // Index into Parameters, or -1.
    int FindParameter(std::string_view name) const;
};

}  // namespace plat
