#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/ClickResult.h"
#include "platform/ui/PointerHandlers.h"

namespace plat {

class Dropdown;
class InputField;

enum class PointerKind { Down, Up, Click };

// The UI's input dispatcher, on the scene object "EventSystem" beside an InputModule.
// A pointer event reaches its target only if:
// - both components are enabled;
// - the target is active, and the component that receives it enabled and, for a widget, interactable;
// - every canvas group above it is interactable and blocks raycasts;
// - no blocker is drawn in front of it (see Blockers.h).
// Gestures do not go through here.
class EventSystem : public Component {
  public:
    // The first active one.
    static Ref<EventSystem> Current();
    // Scene content helper: an object "EventSystem" with both components, at the scene root.
    static Ref<GameObject> CreateDefault();

    // Checks the rules for an event of this kind on target, without delivering it.
    static ClickResult Check(Ref<GameObject> target, PointerKind kind);
    // Checks, then delivers to the receiver. An exception from a handler is logged and the
    // event counts as delivered.
    static ClickResult Send(Ref<GameObject> target, PointerKind kind, const PointerEventData& e);
    // The player opens the dropdown and picks the option at index.
    static ClickResult SelectOption(Ref<Dropdown> dropdown, int index, const PointerEventData& e);
    // The player taps the field and types the text.
    static ClickResult Type(Ref<InputField> field, std::string_view text, const PointerEventData& e);

    Ref<GameObject> CurrentSelectedGameObject() const { return selected_; }
    // Selecting another object ends the edit of a focused input field.
    void SetSelectedGameObject(Ref<GameObject> g);

  private:
    Ref<GameObject> selected_;
};

}  // namespace plat
