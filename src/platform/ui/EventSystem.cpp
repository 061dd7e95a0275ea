/*
 * Decides whether a pointer event may reach a component, and delivers it if so. Check tests the
 * target and the dispatcher, finds the receiver, then tests the receiver, the canvas groups and
 * the blockers; the first rule that fails names the refusal. Send repeats that path, moves the
 * selection and calls the handler. SelectOption and Type start from a known widget, so they skip
 * the receiver search and run a whole gesture in one call. The selected object is the state that
 * links one event to the next.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/TypeName.h"
#include "platform/log/Unhandled.h"
#include "platform/ui/Blockers.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/InputModule.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiTree.h"

namespace plat {
namespace {

bool Handles(Component& c, PointerKind kind) {
    switch (kind) {
        case PointerKind::Down:
            return dynamic_cast<PointerDownHandler*>(&c) != nullptr;
        case PointerKind::Up:
            return dynamic_cast<PointerUpHandler*>(&c) != nullptr;
        case PointerKind::Click:
            return dynamic_cast<PointerClickHandler*>(&c) != nullptr;
    }
    // Reached only by a value outside the enumerators.
    return false;
}

// The nearest component, from the target upwards, that takes this kind of event.
Ref<Component> FindReceiver(const GameObject& target, PointerKind kind) {
    Ref<Component> found;
    ui::ForSelfAndAncestors(target, [&](GameObject& g) {
        for (auto& c : g.GetComponents<Component>())
            if (Handles(*c, kind)) {
                found = c;
                return true;
            }
        return false;
    });
    return found;
}

ClickResult Refuse(ClickRefusal why, std::string detail = {}) {
    return ClickResult{why, std::move(detail)};
}

// Runs from the outside in: the object must exist before its own switch is read, and that switch
// is read before the input module's.
ClickResult CheckDispatcher() {
    auto es = EventSystem::Current();
    if (!es) return Refuse(ClickRefusal::NoEventSystem);
    if (!es->Enabled()) return Refuse(ClickRefusal::EventSystemDisabled);
    auto module = es->GetComponent<InputModule>();
    if (!module || !module->Enabled()) return Refuse(ClickRefusal::InputModuleDisabled);
    return {};
}

// The rules once the receiver is known.
ClickResult CheckFor(const GameObject& target, Component& receiver) {
    auto receiverObject = receiver.GetGameObject();
    std::string where = receiverObject ? ui::PathOf(*receiverObject) : std::string();
    if (!receiver.Enabled()) return Refuse(ClickRefusal::ReceiverDisabled, where);
    // A receiver that is not a Selectable has no interactable state, so this rule passes it over.
    if (auto* s = dynamic_cast<Selectable*>(&receiver); s && !s->Interactable())
        return Refuse(ClickRefusal::NotInteractable, where);
    // The groups are gathered from the target, not from the receiver, which may sit higher up.
    auto groups = ui::GroupsAbove(target);
    if (!groups.blocksRaycasts) return Refuse(ClickRefusal::GroupBlocksNoRaycasts, where);
    if (!groups.interactable) return Refuse(ClickRefusal::GroupNotInteractable, where);
    if (auto blocker = ui::FindBlocker(target, *receiverObject))
        return Refuse(ClickRefusal::Blocked, ui::PathOf(*blocker->GetGameObject()));
    return ClickResult{ClickRefusal::None, where};
}

ClickResult CheckTarget(const Ref<GameObject>& target) {
    if (!target) return Refuse(ClickRefusal::NoTarget);
    // The result converts to true when nothing refused, so !r means a rule failed and its reason
    // is passed on unchanged.
    if (auto r = CheckDispatcher(); !r) return r;
    if (!target->ActiveInHierarchy()) return Refuse(ClickRefusal::TargetInactive, ui::PathOf(*target));
    return {};
}

// Runs a handler and turns anything it throws into a log entry named after the component's runtime
// type and the action, such as a type name followed by ".OnPointerClick". The sender therefore
// carries on and still returns its result.
template <class F>
void Guarded(Component& c, const char* what, F&& f) {
    try {
        f();
    } catch (...) {
        log::Unhandled(TypeName(typeid(c)) + "." + what, std::current_exception());
    }
}

void Select(Component& receiver) {
    if (auto es = EventSystem::Current()) es->SetSelectedGameObject(receiver.GetGameObject());
}

// Checks a known widget as the receiver of a click on its own object.
ClickResult CheckWidget(Component* widget) {
    // Tested before GetGameObject, which needs a live widget to be called on.
    if (!widget || widget->IsDestroyed()) return Refuse(ClickRefusal::NoTarget);
    auto target = widget->GetGameObject();
    if (auto r = CheckTarget(target); !r) return r;
    return CheckFor(*target, *widget);
}

}  // namespace

Ref<EventSystem> EventSystem::Current() {
    return FindObjectOfType<EventSystem>();
}

Ref<GameObject> EventSystem::CreateDefault() {
    auto g = GameObject::Create("EventSystem");
    g->AddComponent<EventSystem>();
    g->AddComponent<InputModule>();
    return g;
}

ClickResult EventSystem::Check(Ref<GameObject> target, PointerKind kind) {
    if (auto r = CheckTarget(target); !r) return r;
    auto receiver = FindReceiver(*target, kind);
    if (!receiver) return Refuse(ClickRefusal::NoReceiver, ui::PathOf(*target));
    return CheckFor(*target, *receiver);
}

ClickResult EventSystem::Send(Ref<GameObject> target, PointerKind kind, const PointerEventData& e) {
    auto result = Check(target, kind);
    if (!result) return result;
    // The result carries only a path, so the receiver is looked up again. Check has just found one
    // and no handler has run since, so it can be dereferenced.
    auto receiver = FindReceiver(*target, kind);
    // Selection moves before the handler runs, so a field being edited elsewhere ends its edit
    // first. Releasing the pointer leaves the selection alone.
    if (kind != PointerKind::Up) Select(*receiver);
    switch (kind) {
        case PointerKind::Down:
            Guarded(*receiver, "OnPointerDown", [&] { dynamic_cast<PointerDownHandler&>(*receiver).OnPointerDown(e); });
            break;
        case PointerKind::Up:
            Guarded(*receiver, "OnPointerUp", [&] { dynamic_cast<PointerUpHandler&>(*receiver).OnPointerUp(e); });
            break;
        case PointerKind::Click:
            Guarded(*receiver, "OnPointerClick",
                    [&] { dynamic_cast<PointerClickHandler&>(*receiver).OnPointerClick(e); });
            break;
    }
    return result;
}

ClickResult EventSystem::SelectOption(Ref<Dropdown> dropdown, int index, const PointerEventData& e) {
    auto result = CheckWidget(dropdown.Get());
    if (!result) return result;
    Select(*dropdown);
    Guarded(*dropdown, "SelectOption", [&] {
        dropdown->OnPointerClick(e);
        // SetValue clamps the index, and its listeners run before the list closes.
        dropdown->SetValue(index);
        // A listener may have destroyed the dropdown, so the reference is tested again.
        if (dropdown) dropdown->Hide();
    });
    return result;
}

ClickResult EventSystem::Type(Ref<InputField> field, std::string_view text, const PointerEventData& e) {
    auto result = CheckWidget(field.Get());
    if (!result) return result;
    Select(*field);
    Guarded(*field, "Type", [&] {
        // The click focuses the field, without which InsertText drops the text. A read-only field
        // takes no text either, yet the result still says delivered, because it was settled before
        // the handlers ran.
        field->OnPointerClick(e);
        if (field) field->InsertText(text);
    });
    return result;
}

void EventSystem::SetSelectedGameObject(Ref<GameObject> g) {
    // Selecting the same object again must not end an edit in progress on it.
    if (selected_ == g) return;
    // The new selection is stored before the old fields are deactivated, so an EditEnded listener
    // already sees the new object.
    auto previous = std::exchange(selected_, std::move(g));
    if (!previous) return;
    for (auto& field : previous->GetComponents<InputField>()) field->DeactivateInputField();
}

}  // namespace plat
