/*
 * Keeps the chosen index, the option list and the caption in step. Set stores and redraws before
 * it notifies, so a listener reads the new state. AddOptions does not redraw the caption;
 * RefreshShownValue does that.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace plat {

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options_.push_back(OptionData{t, nullptr});
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    if (options_.empty() || v == value_) return;
    // With three options, 7 becomes 2 and -1 becomes 0. The clamped value is compared again
    // because it may equal the current one.
    int clamped = std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
    if (clamped == value_) return;
    value_ = clamped;
    RefreshShownValue();
    if (notify) valueChanged_.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    // Options() lets callers shrink the list in place, so the index can lie past its end; the
    // caption is then blanked.
    const OptionData* shown = value_ >= 0 && value_ < static_cast<int>(options_.size()) ? &options_[value_] : nullptr;
    if (captionText_) captionText_->SetText(shown ? shown->text : "");
    if (captionImage_) {
        captionImage_->SetSprite(shown ? shown->image : nullptr);
        captionImage_->SetEnabled(shown && shown->image);
    }
}

void Dropdown::Show() {
    if (CanOperate()) expanded_ = true;
}

void Dropdown::OnPointerClick(const PointerEventData& e) {
    (void)e;
    Show();
}

}  // namespace plat
