#include "tests/support/EngineFixture.h"
#include "tests/support/InputDriver.h"

namespace plat::testing {

InputDriver& EngineFixture::Input() { return Extension<InputDriver>(); }
bool EngineFixture::Tap(std::string_view path) { return Input().Tap(path); }
bool EngineFixture::Tap(Ref<GameObject> target) { return Input().Tap(std::move(target)); }
bool EngineFixture::Flick(Ref<GameObject> target, Vector2 v) { return Input().Flick(std::move(target), v); }
ClickResult EngineFixture::Click(Ref<Button> button) { return Input().Click(std::move(button)); }
ClickResult EngineFixture::Click(Ref<GameObject> target) { return Input().Click(std::move(target)); }
ClickResult EngineFixture::Click(std::string_view path) { return Input().Click(path); }
void EngineFixture::Touch(Vector2 position) { Input().Touch(position); }
ClickResult EngineFixture::PointerDown(Ref<GameObject> target) { return Input().PointerDown(std::move(target)); }
ClickResult EngineFixture::PointerUp(Ref<GameObject> target) { return Input().PointerUp(std::move(target)); }
ClickResult EngineFixture::SelectDropdown(Ref<Dropdown> dropdown, int index) {
    return Input().SelectDropdown(std::move(dropdown), index);
}
ClickResult EngineFixture::Type(Ref<InputField> field, std::string_view text) {
    return Input().Type(std::move(field), text);
}
void EngineFixture::AppPause(bool paused) { Input().AppPause(paused); }

}  // namespace plat::testing
