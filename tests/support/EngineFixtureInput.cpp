/*
 * Turns the fixture's input calls into InputEvents. Each call builds one event and gives it to the
 * InputDriver extension, which queues it and runs a frame; the answer is then read from the shared
 * outcome. Overloads taking a path or a button first resolve to a game object and share the object
 * overload. Pausing does not use the driver: it goes to the engine's own queue, and the frame is
 * run here.
 */
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/InputDriver.h"

namespace plat::testing {
namespace {

using Kind = InputEvent::Kind;

}  // namespace

InputDriver& EngineFixture::Input() {
    return Extension<InputDriver>();
}

bool EngineFixture::Tap(std::string_view path) {
    return Tap(GameObject::Find(path));
}

bool EngineFixture::Tap(Ref<GameObject> target) {
    return Input().Deliver(InputEvent::On(Kind::Tap, std::move(target)))->gesturesRaised > 0;
}

bool EngineFixture::Flick(Ref<GameObject> target, Vector2 v) {
    auto e = InputEvent::On(Kind::Flick, std::move(target));
    e.flick = v;
    return Input().Deliver(std::move(e))->gesturesRaised > 0;
}

ClickResult EngineFixture::Click(Ref<Button> button) {
    // A null button becomes a null target, so the click is still queued and answered with a
    // ClickResult instead of being dereferenced here.
    return Click(button ? button->GetGameObject() : Ref<GameObject>());
}

ClickResult EngineFixture::Click(Ref<GameObject> target) {
    return Input().Deliver(InputEvent::On(Kind::Click, std::move(target)))->click;
}

ClickResult EngineFixture::Click(std::string_view path) {
    return Click(GameObject::Find(path));
}

void EngineFixture::Touch(Vector2 position) {
    Input().Deliver(InputEvent::PressAt(position));
}

ClickResult EngineFixture::PointerDown(Ref<GameObject> target) {
    return Input().Deliver(InputEvent::On(Kind::PointerDown, std::move(target)))->click;
}

ClickResult EngineFixture::PointerUp(Ref<GameObject> target) {
    return Input().Deliver(InputEvent::On(Kind::PointerUp, std::move(target)))->click;
}

ClickResult EngineFixture::SelectDropdown(Ref<Dropdown> dropdown, int index) {
    InputEvent e;
    e.kind = Kind::SelectOption;
    e.dropdown = std::move(dropdown);
    e.option = index;
    return Input().Deliver(std::move(e))->click;
}

ClickResult EngineFixture::Type(Ref<InputField> field, std::string_view text) {
    InputEvent e;
    e.kind = Kind::Type;
    e.field = std::move(field);
    // The event gets its own copy of the characters, so it does not depend on the caller's view
    // while queued.
    e.text = std::string(text);
    return Input().Deliver(std::move(e))->click;
}

void EngineFixture::AppPause(bool paused) {
    Engine::QueueApplicationPause(paused);
    Frame();
}

}  // namespace plat::testing
