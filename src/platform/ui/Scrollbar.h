/*
 * Holds a scrollbar's value, size and step count. Both value setters go through one private Set,
 * so they clamp and snap alike and differ only in whether listeners hear of a change.
 */
#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace plat {

// Value and Size in [0, 1]; ValueChanged fires on a change only.
class Scrollbar : public Selectable {
  public:
    float Value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float Size() const { return size_; }
    void SetSize(float s);
    int NumberOfSteps() const { return steps_; }
    // A negative count becomes 0, which means no snapping. The current value stays as it is until
    // the next set.
    void SetNumberOfSteps(int n) { steps_ = n < 0 ? 0 : n; }

    UIEvent<float>& ValueChanged() { return valueChanged_; }

  private:
    void Set(float v, bool notify);

    float value_ = 0;
    float size_ = 0.2f;
    int steps_ = 0;
    UIEvent<float> valueChanged_;
};

}  // namespace plat
