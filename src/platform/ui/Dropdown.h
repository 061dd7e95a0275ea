#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIEvent.h"

namespace plat {

class Text;
class Image;

struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
};

// A list of options with one chosen. The value stays within the options; setting the value it
// already has, or any value while there are no options, changes and notifies nothing.
class Dropdown : public Selectable, public PointerClickHandler {
  public:
    // Editable in place (insert, edit a text); RefreshShownValue shows the edit.
    std::vector<OptionData>& Options() { return options_; }
    const std::vector<OptionData>& Options() const { return options_; }
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    // Empties the list and puts the value back to 0, without notifying.
    void ClearOptions();

    int Value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    UIEvent<int>& ValueChanged() { return valueChanged_; }

    // Shows the chosen option's text (and picture) in the caption.
    void RefreshShownValue();
    Ref<Text> CaptionText() const { return captionText_; }
    void SetCaptionText(Ref<Text> text) { captionText_ = std::move(text); }
    Ref<Image> CaptionImage() const { return captionImage_; }
    void SetCaptionImage(Ref<Image> image) { captionImage_ = std::move(image); }

    // The open list (headless: only the flag).
    bool IsExpanded() const { return expanded_; }
    void Show();
    void Hide() { expanded_ = false; }

    void OnPointerClick(const PointerEventData& e) override;

  private:
    void Set(int v, bool notify);

    std::vector<OptionData> options_;
    int value_ = 0;
    bool expanded_ = false;
    Ref<Text> captionText_;
    Ref<Image> captionImage_;
    UIEvent<int> valueChanged_;
};

}  // namespace plat
