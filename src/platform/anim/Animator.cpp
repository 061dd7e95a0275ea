/*
 * Runs a one-layer state machine over a shared controller. SetController copies the parameter
 * defaults, flattens the transitions into per-state route ranges and enters the first state;
 * setters then change parameters, and each frame Advance moves the current playback, delivers its
 * events and takes at most one transition. A settled flag skips the route check while nothing
 * could change its answer, so whatever alters a parameter or the state has to clear it. The
 * current state and the routes point into the controller, which must therefore outlive them.
 */
#include "platform/anim/Animator.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "platform/anim/AnimationEvents.h"
#include "platform/core/Instances.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace plat {
namespace {

using Type = AnimatorParameterType;

constexpr std::string_view kLayerPrefix = "Base Layer.";

}  // namespace

// Accepts the name with or without the layer prefix: "Base Layer.Idle" and "Idle" both match a
// state called Idle. The blank info returned when there is no state matches nothing, not even an
// empty name.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    if (Name.empty()) return false;
    if (name.starts_with(kLayerPrefix)) name.remove_prefix(kLayerPrefix.size());
    return name == Name;
}

Animator::Animator() {
    detail::Instances<Animator>::Add(this);
}

Animator::~Animator() {
    detail::Instances<Animator>::Remove(this);
}

void Animator::OnEnable() {
    detail::Instances<Animator>::Enabled(this);
}

void Animator::OnDisable() {
    detail::Instances<Animator>::Disabled(this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Everything derived from the previous controller goes before the new one is read, and
    // entering a state comes last. A null controller leaves the animator without a state, which
    // RunPhase skips.
    values_.clear();
    routes_.clear();
    routeStart_.clear();
    conditions_.clear();
    state_ = nullptr;
    playback_.reset();
    settled_ = false;
    if (!controller_) return;
    for (auto& p : controller_->Parameters) values_.push_back(p.Default);
    BuildRoutes();
    if (auto* first = controller_->DefaultStateOrFirst()) Enter(*first, 0);
}

// Returns the slot for the caller to write and clears the settled flag, so the next check sees the
// new value. Two types are accepted because bools and triggers can be set through each other's
// methods; the pointer lasts only until the values are rebuilt.
double* Animator::Parameter(std::string_view name, Type a, Type b, const char* use) {
    int i = controller_ ? controller_->FindParameter(name) : -1;
    if (i < 0) {
        log::Warning(fmt::format("Parameter '{}' does not exist.", name));
        return nullptr;
    }
    Type t = controller_->Parameters[static_cast<size_t>(i)].Type;
    if (t != a && t != b) {
        log::Warning(fmt::format("Parameter '{}' is not a {}.", name, use));
        return nullptr;
    }
    settled_ = false;
    return &values_[static_cast<size_t>(i)];
}

// Reading is silent: an unknown name or a wrong type gives 0, where the setters log a warning.
double Animator::Value(std::string_view name, Type a, Type b) const {
    int i = controller_ ? controller_->FindParameter(name) : -1;
    if (i < 0) return 0;
    Type t = controller_->Parameters[static_cast<size_t>(i)].Type;
    return t == a || t == b ? values_[static_cast<size_t>(i)] : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (auto* v = Parameter(name, Type::Bool, Type::Trigger, "bool")) *v = value ? 1 : 0;
}
bool Animator::GetBool(std::string_view name) const {
    return Value(name, Type::Bool, Type::Trigger) != 0;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (auto* v = Parameter(name, Type::Int, Type::Int, "int")) *v = value;
}
int Animator::GetInteger(std::string_view name) const {
    return static_cast<int>(Value(name, Type::Int, Type::Int));
}

void Animator::SetFloat(std::string_view name, float value) {
    if (auto* v = Parameter(name, Type::Float, Type::Float, "float")) *v = value;
}
float Animator::GetFloat(std::string_view name) const {
    return static_cast<float>(Value(name, Type::Float, Type::Float));
}

void Animator::SetTrigger(std::string_view name) {
    if (auto* v = Parameter(name, Type::Trigger, Type::Bool, "trigger")) *v = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* v = Parameter(name, Type::Trigger, Type::Bool, "trigger")) *v = 0;
}

// Restarts the state even when it is already the current one, because Enter builds a new playback.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const AnimatorControllerState* s = controller_ && layer == 0 ? controller_->FindState(state) : nullptr;
    if (!s) {
        log::Warning(fmt::format("Animator.Play: state '{}' could not be found on layer {}.", state, layer));
        return;
    }
    Enter(*s, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (layer != 0 || !state_) return {};
    return {state_->Name, playback_->NormalizedTime(), playback_->Length(), playback_->Speed(),
            playback_->GetWrapMode() == WrapMode::Loop};
}

// Multiplies the state's own speed in Advance. At 0 the playback stands still, but transitions are
// still checked.
void Animator::SetSpeed(float speed) {
    speed_ = std::isfinite(speed) ? speed : 0.0f;
}

void Animator::Enter(const AnimatorControllerState& state, float normalizedTime) {
    state_ = &state;
    playback_ = std::make_unique<AnimationState>(state.Name, state.Clip);
    // Speed and time are set before Begin, which uses both to decide whether a Once state is at
    // its end and must start over. A negative speed with time 0 thus starts from the clip's end,
    // and a forward start at 1 goes back to 0.
    playback_->SetSpeed(state.Speed);
    playback_->SetNormalizedTime(normalizedTime);
    playback_->Begin();
    // Stops delivery of the previous state's remaining events, even when the same state is entered
    // again.
    ++entries_;
    settled_ = false;
}

// Any-state transitions first, then the state's own, each in the controller's order: the check
// of a frame then compares no names.
void Animator::BuildRoutes() {
    const auto& c = *controller_;
    // Holds one more entry than there are states, so state i owns the routes from entry i up to
    // entry i + 1: two states with 2 and 3 routes give 0, 2, 5.
    routeStart_.assign(1, 0);
    for (const auto& state : c.States) {
        for (bool anyState : {true, false})
            for (auto& t : c.Transitions) {
                if (t.From.empty() != anyState) continue;
                // An any-state transition is left out for the state it leads to, or it could keep
                // re-entering it. A transition that names its source may still lead back to
                // itself.
                if (anyState ? t.To == state.Name : t.From != state.Name) continue;
                // The condition start is taken before the conditions are appended below, so it
                // marks the first of them.
                Route r{c.FindState(t.To), t.HasExitTime, t.ExitTime, static_cast<uint32_t>(conditions_.size()),
                        static_cast<uint32_t>(t.Conditions.size())};
                for (auto& cond : t.Conditions)
                    conditions_.push_back({c.FindParameter(cond.Parameter), cond.Mode, cond.Threshold});
                routes_.push_back(r);
            }
        routeStart_.push_back(static_cast<uint32_t>(routes_.size()));
    }
}

bool Animator::Holds(const Route& r) const {
    // Normalized time keeps counting in a looping state, so an exit time of 2.5 is reached halfway
    // through the third cycle.
    if (r.hasExitTime && playback_->NormalizedTime() < r.exitTime) return false;
    for (uint32_t k = 0; k < r.conditionCount; ++k) {
        const auto& c = conditions_[r.firstCondition + k];
        // A condition on an unknown parameter never holds, which also keeps index -1 away from the
        // unchecked lookups in TakeFirstTransition.
        if (c.parameter < 0) return false;
        double v = values_[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v != 0;
                break;
            case AnimatorConditionMode::IfNot:
                ok = v == 0;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::TakeFirstTransition() {
    if (settled_) return;
    // The index comes from pointer distance, which is valid only while the state lies in this
    // controller's own array.
    const auto state = static_cast<size_t>(state_ - controller_->States.data());
    if (state + 1 >= routeStart_.size()) return;
    const Route* taken = nullptr;
    bool timed = false;
    for (uint32_t i = routeStart_[state]; i < routeStart_[state + 1]; ++i) {
        timed = timed || routes_[i].hasExitTime;
        if (Holds(routes_[i])) {
            taken = &routes_[i];
            break;
        }
    }
    // With no exit time to reach, nothing but a parameter or the state can change the answer.
    if (!taken) settled_ = !timed;
    // A route that holds but has no target still wins over later ones; the state stays and no
    // trigger is used up.
    if (!taken || !taken->to) return;
    // Only the taken route's triggers are reset; others stay set until a route uses them or
    // ResetTrigger is called.
    for (uint32_t k = 0; k < taken->conditionCount; ++k) {
        const int i = conditions_[taken->firstCondition + k].parameter;
        if (controller_->Parameters[static_cast<size_t>(i)].Type == Type::Trigger) values_[static_cast<size_t>(i)] = 0;
    }
    Enter(*taken->to, 0);
}

void Animator::Advance(int64_t gameMicros) {
    if (!state_) return;
    std::vector<AnimationEvent> fired;
    playback_->Advance(static_cast<double>(gameMicros) * speed_ * playback_->Speed(), fired);
    if (!fired.empty()) {
        uint64_t entry = entries_;
        // The copy keeps the controller alive during delivery, so a new one cannot reuse its
        // address and compare equal. The entry count alone would miss a handler that sets a null
        // controller, since no state is entered then.
        auto controller = controller_;
        detail::SendAnimationEvents(*this, fired, [&] { return entries_ == entry && controller_ == controller; });
    }
    // Checked again because handlers may have removed the controller or destroyed the animator. If
    // one entered another state, the routes tested are that state's.
    if (state_ && !IsDestroyed()) TakeFirstTransition();
}

void Animator::RunPhase() {
    int64_t dt = Time::DeltaGameMicros();
    detail::Instances<Animator>::ForEachEnabled([](const Animator& a) { return a.state_ != nullptr; },
                                                [dt](Animator& a) { a.Advance(dt); });
}

}  // namespace plat
