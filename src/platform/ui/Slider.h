#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace plat {

// Every set clamps the value to [MinValue, MaxValue] (and rounds it with WholeNumbers);
// changing a bound or WholeNumbers clamps again. ValueChanged fires on a change only.
class Slider : public Selectable {
  public:
    float Value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float MinValue() const { return min_; }
    void SetMinValue(float v);
    float MaxValue() const { return max_; }
    void SetMaxValue(float v);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    // (value − min) / (max − min); 0 when the range is empty.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    UIEvent<float>& ValueChanged() { return valueChanged_; }

  private:
    void Set(float v, bool notify);

    float value_ = 0;
    float min_ = 0;
    float max_ = 1;
    bool wholeNumbers_ = false;
    UIEvent<float> valueChanged_;
};

}  // namespace plat
