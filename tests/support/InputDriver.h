#pragma once

#include <memory>
#include <string_view>

#include "platform/base/Vector2.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/ClickResult.h"
#include "tests/support/EngineFixture.h"

namespace plat {
class Button;
class Dropdown;
class InputField;
}  // namespace plat

namespace plat::testing {

// Injects input as the player would give it. Each call queues its event and runs one frame, so
// the event has been delivered in that frame's Input phase when the call returns. Queue puts
// several events into the same frame.
class InputDriver : public FixtureExtension {
public:
    explicit InputDriver(EngineFixture& fixture) : fixture_(fixture) {}

    // Taps an object (or the active object at a path): a press where it shows, recognised by its
    // tap gestures. True when a gesture fired.
    bool Tap(std::string_view path);
    bool Tap(Ref<GameObject> target);
    // A press on the object and a flick of screen vector v (y up) recognised by its flick gestures.
    bool Flick(Ref<GameObject> target, Vector2 v);
    // A press on the target and a click through the event system.
    ClickResult Click(Ref<Button> button);
    ClickResult Click(Ref<GameObject> target);
    ClickResult Click(std::string_view path);
    // A bare press at a screen point.
    void Touch(Vector2 position);
    ClickResult PointerDown(Ref<GameObject> target);
    ClickResult PointerUp(Ref<GameObject> target);
    ClickResult SelectDropdown(Ref<Dropdown> dropdown, int index);
    // Taps the field (focusing it, caret at the end) and types the text there.
    ClickResult Type(Ref<InputField> field, std::string_view text);
    // The application goes to the background (true) or comes back (false).
    void AppPause(bool paused);

    // Queues without running a frame.
    std::shared_ptr<InputOutcome> Queue(InputEvent e);

private:
    std::shared_ptr<InputOutcome> Deliver(InputEvent e);

    EngineFixture& fixture_;
};

}  // namespace plat::testing
