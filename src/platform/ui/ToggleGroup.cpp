/*
 * Keeps a list of member toggles and switches them through their own Set, which asks the group
 * back whether a switch-off is allowed. The group's state therefore has to be right before the
 * members are called.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace plat {

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

std::vector<Ref<Toggle>> ToggleGroup::ActiveToggles() const {
    std::vector<Ref<Toggle>> on;
    for (auto& t : toggles_)
        if (t && t->IsOn()) on.push_back(t);
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool allowed = allowSwitchOff_;
    // Without this, the last member on would find no other on and switch itself back on.
    allowSwitchOff_ = true;
    // Listeners run inside Set and may add or remove members, so the loop walks a copy.
    auto members = toggles_;
    for (auto& t : members)
        if (t) t->Set(false, notify);
    allowSwitchOff_ = allowed;
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
    // `on` must already be on, or the last of the others could refuse to go off. Copied because
    // listeners may change the list.
    auto members = toggles_;
    for (auto& t : members)
        if (t && t.Get() != &on) t->Set(false, notify);
}

void ToggleGroup::RegisterToggle(Ref<Toggle> toggle) {
    if (!toggle) return;
    // SetGroup and OnEnable can both register the same toggle, so a repeat is ignored.
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(std::move(toggle));
}

void ToggleGroup::UnregisterToggle(const Toggle& toggle) {
    // Also drops references whose toggle is gone.
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

// A group that starts with several members on keeps the first of them.
void ToggleGroup::Start() {
    auto on = ActiveToggles();
    // With A, B and C on in that order of registration, B and C go off and raise their events.
    if (on.size() > 1) NotifyToggleOn(*on.front().Get(), true);
}

}  // namespace plat
