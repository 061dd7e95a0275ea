#pragma once

#include <string>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace plat {

class Graphic;
class Text;

// A text-entry field. Text is UTF-8; lengths, the limit and the caret and selection positions
// count UTF-16 units, as on the phone. The selection runs from the anchor to the caret.
class InputField : public Selectable, public PointerClickHandler {
  public:
    const std::string& GetText() const { return text_; }
    // Cut to the character limit; ValueChanged fires on a change. Positions are kept within the text.
    void SetText(std::string_view text) { Set(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Set(text, false); }
    // 0 means no limit. A new limit cuts the text at once.
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    int CaretPosition() const { return caret_; }
    // Moves the caret and the anchor together (no selection).
    void SetCaretPosition(int pos);
    int SelectionAnchorPosition() const { return anchor_; }
    void SetSelectionAnchorPosition(int pos);
    int SelectionFocusPosition() const { return caret_; }
    void SetSelectionFocusPosition(int pos);

    // Accepting input: from activation (a click, or ActivateInputField) to the end of the edit.
    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    // Ends the edit; EditEnded fires with the text when the field was focused.
    void DeactivateInputField();
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }

    // Typing: replaces the selection with the text, one character at a time, each a change;
    // characters past the limit are dropped. Only while focused and not read-only.
    void InsertText(std::string_view text);

    UIEvent<const std::string&>& ValueChanged() { return valueChanged_; }
    UIEvent<const std::string&>& EditEnded() { return editEnded_; }

    // The label showing the text, and the placeholder shown while it is empty.
    Ref<Text> TextComponent() const { return label_; }
    void SetTextComponent(Ref<Text> label);
    Ref<Graphic> Placeholder() const { return placeholder_; }
    void SetPlaceholder(Ref<Graphic> placeholder);
    // Redraws the label from the text now.
    void ForceLabelUpdate();
    int LabelUpdateCount() const { return labelUpdates_; }

    void OnPointerClick(const PointerEventData& e) override;

  protected:
    void OnDisable() override;

  private:
    void Set(std::string_view text, bool notify);
    int Length() const;
    int ClampPos(int pos) const;
    void UpdateLabel();

    std::string text_;
    int characterLimit_ = 0;
    int caret_ = 0;
    int anchor_ = 0;
    bool focused_ = false;
    bool readOnly_ = false;
    int labelUpdates_ = 0;
    Ref<Text> label_;
    Ref<Graphic> placeholder_;
    UIEvent<const std::string&> valueChanged_;
    UIEvent<const std::string&> editEnded_;
};

}  // namespace plat
