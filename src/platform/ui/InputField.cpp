/*
 * Edits UTF-8 text through positions counted in UTF-16 units, converting to byte offsets only
 * where the string is cut or replaced. Whole-text changes go through Set and typing through
 * InsertText; both store the text and positions, refresh the label, then notify. Focus opens the
 * way for typing, and losing it reports the end of the edit.
 */
#include "platform/ui/InputField.h"

#include <algorithm>

#include "platform/format/Text.h"
#include "platform/ui/Text.h"

namespace plat {
namespace {

// The longest start of the text within the limit, never splitting a surrogate pair.
std::string_view CutToUnits(std::string_view text, int limit) {
    if (limit <= 0 || format::Utf16Length(text) <= static_cast<size_t>(limit)) return text;
    return text.substr(0, format::Utf8Offset(text, static_cast<size_t>(limit)));
}

// The byte length of the UTF-8 sequence starting at text[i] (1 for a stray byte).
size_t CodePointBytes(std::string_view text, size_t i) {
    auto b = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 0xE2 shifted right by 4 is 0xE, so 3 bytes. The minimum
    // below keeps a sequence cut short at the end within the text.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    return std::min(n, text.size() - i);
}

}  // namespace

int InputField::Length() const {
    return static_cast<int>(format::Utf16Length(text_));
}

int InputField::ClampPos(int pos) const {
    return std::clamp(pos, 0, Length());
}

void InputField::Set(std::string_view text, bool notify) {
    // A separate copy is made first because SetCharacterLimit passes a view of text_ itself.
    std::string next(CutToUnits(text, characterLimit_));
    if (next == text_) return;
    text_ = std::move(next);
    // A shorter text could leave the caret or the anchor past its end.
    caret_ = ClampPos(caret_);
    anchor_ = ClampPos(anchor_);
    UpdateLabel();
    if (notify) valueChanged_.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    Set(text_, true);
}

void InputField::SetCaretPosition(int pos) {
    caret_ = anchor_ = ClampPos(pos);
}

void InputField::SetSelectionAnchorPosition(int pos) {
    anchor_ = ClampPos(pos);
}

void InputField::SetSelectionFocusPosition(int pos) {
    caret_ = ClampPos(pos);
}

void InputField::ActivateInputField() {
    if (focused_ || !CanOperate()) return;
    focused_ = true;
    SetCaretPosition(Length());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before notifying, so a listener that deactivates the field again does not fire the
    // event twice.
    focused_ = false;
    editEnded_.Invoke(text_);
}

void InputField::InsertText(std::string_view text) {
    if (!focused_ || readOnly_) return;
    for (size_t i = 0; i < text.size();) {
        size_t n = CodePointBytes(text, i);
        std::string_view ch = text.substr(i, n);
        i += n;
        // Read afresh for each character, since a ValueChanged listener may have moved the caret
        // or replaced the text.
        int from = std::min(caret_, anchor_);
        int to = std::max(caret_, anchor_);
        int units = static_cast<int>(format::Utf16Length(ch));
        // The selection is about to go, so it does not count: limit 5, length 5, 2 selected and 1
        // typed gives 4, which fits. The first character that does not fit ends the typing.
        if (characterLimit_ > 0 && Length() - (to - from) + units > characterLimit_) break;
        size_t a = format::Utf8Offset(text_, static_cast<size_t>(from));
        size_t b = format::Utf8Offset(text_, static_cast<size_t>(to));
        text_.replace(a, b - a, ch);
        caret_ = anchor_ = from + units;
        UpdateLabel();
        valueChanged_.Invoke(text_);
        if (!focused_) break;  // a listener ended the edit
    }
}

void InputField::SetTextComponent(Ref<Text> label) {
    label_ = std::move(label);
    UpdateLabel();
}

void InputField::SetPlaceholder(Ref<Graphic> placeholder) {
    placeholder_ = std::move(placeholder);
    UpdateLabel();
}

void InputField::ForceLabelUpdate() {
    UpdateLabel();
}

void InputField::UpdateLabel() {
    ++labelUpdates_;
    if (label_) label_->SetText(text_);
    if (placeholder_) placeholder_->SetEnabled(text_.empty());
}

void InputField::OnPointerClick(const PointerEventData& e) {
    (void)e;
    ActivateInputField();
}

// Disabling a focused field ends its edit, so EditEnded fires here too.
void InputField::OnDisable() {
    DeactivateInputField();
}

}  // namespace plat
