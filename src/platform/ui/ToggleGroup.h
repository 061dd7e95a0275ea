#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace plat {

class Toggle;

// At most one toggle on among its members; with AllowSwitchOff false, the one on cannot be
// switched off by itself.
class ToggleGroup : public Component {
  public:
    bool AllowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }

    bool AnyTogglesOn() const;
    std::vector<Ref<Toggle>> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    // Switches every other member off.
    void NotifyToggleOn(Toggle& on, bool notify = true);

    void RegisterToggle(Ref<Toggle> toggle);
    void UnregisterToggle(const Toggle& toggle);

  protected:
    void Start() override;

  private:
    std::vector<Ref<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace plat
