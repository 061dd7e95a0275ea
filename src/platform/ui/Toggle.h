#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace plat {

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
  public:
    bool IsOn() const { return isOn_; }
    // Notifies only on a change. In an active group that allows no switch-off, the one toggle
    // that is on stays on; switching one on switches the others of its group off.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    UIEvent<bool>& ValueChanged() { return valueChanged_; }

    Ref<ToggleGroup> Group() const { return group_; }
    void SetGroup(Ref<ToggleGroup> group);

    void OnPointerClick(const PointerEventData& e) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    bool GroupIsLive() const;

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    UIEvent<bool> valueChanged_;
};

}  // namespace plat
