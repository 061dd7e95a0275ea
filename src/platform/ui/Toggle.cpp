/*
 * Switches a toggle on and off under the rules of its group. Setters and clicks meet in Set, which
 * changes the state first and then consults the group, but only while both are active and enabled.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/ToggleGroup.h"

namespace plat {

void Toggle::SetGroup(Ref<ToggleGroup> group) {
    // Leaving the old group first keeps the toggle from being listed in two.
    if (group_) group_->UnregisterToggle(*this);
    group_ = std::move(group);
    if (!group_) return;
    group_->RegisterToggle(Ref<Toggle>(this));
    if (isOn_ && GroupIsLive()) group_->NotifyToggleOn(*this);
}

bool Toggle::GroupIsLive() const {
    return group_ && group_->IsActiveAndEnabled() && IsActiveAndEnabled();
}

void Toggle::Set(bool on, bool notify) {
    bool before = isOn_;
    isOn_ = on;
    // isOn_ is already false here, so AnyTogglesOn sees only the other members; if none is on and
    // the group forbids it, the switch-off is undone.
    if (GroupIsLive() && (isOn_ || (!group_->AnyTogglesOn() && !group_->AllowSwitchOff()))) {
        isOn_ = true;
        group_->NotifyToggleOn(*this, notify);
    }
    // An undone switch-off equals the old state and raises nothing. The other members' events come
    // before this one.
    if (notify && isOn_ != before) valueChanged_.Invoke(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData& e) {
    (void)e;
    if (CanOperate()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    if (group_) group_->RegisterToggle(Ref<Toggle>(this));
}

void Toggle::OnDisable() {
    // group_ is kept, so OnEnable can join the same group again.
    if (group_) group_->UnregisterToggle(*this);
}

void Toggle::OnDestroy() {
    if (group_) group_->UnregisterToggle(*this);
}

}  // namespace plat
