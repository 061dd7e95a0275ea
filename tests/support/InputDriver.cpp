#include "tests/support/InputDriver.h"

#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"

namespace plat::testing {
namespace {

InputEvent On(InputEvent::Kind kind, Ref<GameObject> target) { return InputEvent::On(kind, std::move(target)); }

}  // namespace

std::shared_ptr<InputOutcome> InputDriver::Queue(InputEvent e) { return Input::Queue(std::move(e)); }

std::shared_ptr<InputOutcome> InputDriver::Deliver(InputEvent e) {
    auto outcome = Queue(std::move(e));
    fixture_.Frame();
    return outcome;
}

bool InputDriver::Tap(std::string_view path) { return Tap(GameObject::Find(path)); }

bool InputDriver::Tap(Ref<GameObject> target) {
    return Deliver(On(InputEvent::Kind::Tap, std::move(target)))->gesturesRaised > 0;
}

bool InputDriver::Flick(Ref<GameObject> target, Vector2 v) {
    auto e = On(InputEvent::Kind::Flick, std::move(target));
    e.flick = v;
    return Deliver(std::move(e))->gesturesRaised > 0;
}

ClickResult InputDriver::Click(Ref<Button> button) {
    return Click(button ? button->GetGameObject() : Ref<GameObject>());
}

ClickResult InputDriver::Click(Ref<GameObject> target) {
    return Deliver(On(InputEvent::Kind::Click, std::move(target)))->click;
}

ClickResult InputDriver::Click(std::string_view path) { return Click(GameObject::Find(path)); }

void InputDriver::Touch(Vector2 position) {
    Deliver(InputEvent::PressAt(position));
}

ClickResult InputDriver::PointerDown(Ref<GameObject> target) {
    return Deliver(On(InputEvent::Kind::PointerDown, std::move(target)))->click;
}

ClickResult InputDriver::PointerUp(Ref<GameObject> target) {
    return Deliver(On(InputEvent::Kind::PointerUp, std::move(target)))->click;
}

ClickResult InputDriver::SelectDropdown(Ref<Dropdown> dropdown, int index) {
    InputEvent e;
    e.kind = InputEvent::Kind::SelectOption;
    e.dropdown = std::move(dropdown);
    e.option = index;
    return Deliver(std::move(e))->click;
}

ClickResult InputDriver::Type(Ref<InputField> field, std::string_view text) {
    InputEvent e;
    e.kind = InputEvent::Kind::Type;
    e.field = std::move(field);
    e.text = std::string(text);
    return Deliver(std::move(e))->click;
}

void InputDriver::AppPause(bool paused) {
    Engine::QueueApplicationPause(paused);
    fixture_.Frame();
}

}  // namespace plat::testing
