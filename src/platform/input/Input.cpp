/*
 * Turns queued input events into per-frame touch and mouse state and delivers them to gesture
 * components or the UI event system. Queue fixes an event's position and hands back its outcome;
 * RunInputPhase then ages the old touches, lets the script queue its due entries and processes the
 * batch in order. The functions share g_input, so polled values hold from one phase to the next.
 * Touches must age before events are processed, or a new press would be Ended in the frame it
 * began.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Error.h"
#include "platform/input/FlickGesture.h"
#include "platform/input/TapGesture.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScreenPoint.h"

namespace plat {
namespace {

struct InputState {
    std::vector<InputEvent> queue;
    std::vector<Touch> touches;
    bool multiTouch = true;
    bool mouseDown = false;
    bool mouseUp = false;
    Vector3 mousePosition;
    std::optional<InputScript> script;
};

InputState g_input;

bool Lasting(const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
}

// Last frame's presses lift: what ended last frame goes, what began last frame ends now.
void AgeTouches() {
    // Erasing comes first, because a touch marked Ended below must stay readable for one frame. A
    // press from frame 10 is Began in 10, Ended in 11 and gone in 12.
    std::erase_if(g_input.touches, [](const Touch& t) { return !Lasting(t); });
    g_input.mouseUp = false;
    for (auto& t : g_input.touches) {
        t.phase = TouchPhase::Ended;
        t.deltaPosition = {};
        g_input.mouseUp = true;
    }
    g_input.mouseDown = false;
}

// Takes the lowest id no listed touch holds. A touch that ended this frame still holds its id, so
// a press right after finger 0 lifts gets 1.
int FreeFingerId() {
    for (int id = 0;; ++id)
        if (std::none_of(g_input.touches.begin(), g_input.touches.end(),
                         [&](const Touch& t) { return t.fingerId == id; }))
            return id;
}

void Press(Vector2 position) {
    // Earlier touches are already Ended here, so with multi-touch off only another press of the
    // same phase blocks this one. The mouse state below changes either way.
    bool fingerDown = std::any_of(g_input.touches.begin(), g_input.touches.end(), Lasting);
    if (g_input.multiTouch || !fingerDown)
        g_input.touches.push_back(Touch{FreeFingerId(), position, {}, TouchPhase::Began, 1});
    g_input.mouseDown = true;
    g_input.mousePosition = {position.x, position.y, 0};
}

bool Presses(InputEvent::Kind k) {
    using K = InputEvent::Kind;
    return k == K::Press || k == K::Tap || k == K::Flick || k == K::Click || k == K::PointerDown;
}

template <class G, class F>
int RaiseAll(const Ref<GameObject>& target, F&& recognize) {
    int raised = 0;
    if (!target || !target->ActiveInHierarchy()) return 0;
    for (auto& g : target->GetComponents<G>())
        if (g && recognize(*g)) ++raised;
    return raised;
}

void Process(InputEvent& e) {
    using K = InputEvent::Kind;
    auto& out = *e.outcome;
    // The touch is added before delivery, so a handler that polls Input sees its own press as
    // Began.
    if (Presses(e.kind)) Press(e.position);
    PointerEventData data{e.position, e.position, 0, 1};
    switch (e.kind) {
        case K::Press:
            break;
        case K::Tap:
            out.gesturesRaised = RaiseAll<TapGesture>(e.target, [&](TapGesture& g) { return g.Recognize(e.position); });
            break;
        case K::Flick:
            out.gesturesRaised =
                RaiseAll<FlickGesture>(e.target, [&](FlickGesture& g) { return g.Recognize(e.position, e.flick); });
            break;
        case K::Click:
            out.click = EventSystem::Send(e.target, PointerKind::Click, data);
            break;
        case K::PointerDown:
            out.click = EventSystem::Send(e.target, PointerKind::Down, data);
            break;
        case K::PointerUp:
            out.click = EventSystem::Send(e.target, PointerKind::Up, data);
            break;
        case K::SelectOption:
            out.click = EventSystem::SelectOption(e.dropdown, e.option, data);
            break;
        case K::Type:
            out.click = EventSystem::Type(e.field, e.text, data);
            break;
    }
    out.handled = true;
}

// The point an event lands on: given for a bare press, else where its object shows.
Vector2 LandingPoint(const InputEvent& e) {
    // The target comes first, then the dropdown, then the field; with none of them set the event
    // keeps the position it came with.
    Ref<GameObject> on = e.target;
    if (!on && e.dropdown) on = e.dropdown->GetGameObject();
    if (!on && e.field) on = e.field->GetGameObject();
    return on ? ui::ScreenPointOf(*on) : e.position;
}

}  // namespace

int Input::TouchCount() {
    return static_cast<int>(g_input.touches.size());
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount())
        throw ArgumentError("Touch index " + std::to_string(index) + " is out of range (" +
                            std::to_string(TouchCount()) + " touches)");
    return g_input.touches[static_cast<size_t>(index)];
}

bool Input::MultiTouchEnabled() {
    return g_input.multiTouch;
}

void Input::SetMultiTouchEnabled(bool on) {
    g_input.multiTouch = on;
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && g_input.mouseDown;
}

bool Input::GetMouseButton(int button) {
    return button == 0 && std::any_of(g_input.touches.begin(), g_input.touches.end(), Lasting);
}

bool Input::GetMouseButtonUp(int button) {
    return button == 0 && g_input.mouseUp;
}

Vector3 Input::MousePosition() {
    return g_input.mousePosition;
}

std::shared_ptr<InputOutcome> Input::Queue(InputEvent e) {
    // Worked out now and not in the phase, so an object that moves in between is still pressed
    // where it stood.
    if (e.kind != InputEvent::Kind::Press) e.position = LandingPoint(e);
    // Copied before e is moved into the queue, which leaves e.outcome empty.
    auto outcome = e.outcome;
    g_input.queue.push_back(std::move(e));
    return outcome;
}

int Input::QueuedCount() {
    return static_cast<int>(g_input.queue.size());
}

void Input::SetScript(InputScript script) {
    g_input.script = std::move(script);
}

bool Input::ScriptQuitDue() {
    return g_input.script && g_input.script->QuitDue();
}

const InputScript* Input::Script() {
    return g_input.script ? &*g_input.script : nullptr;
}

void Input::RunInputPhase() {
    AgeTouches();
    if (g_input.script) g_input.script->QueueDue();
    // The batch is taken out first, so events that handlers queue while it runs wait for the next
    // phase and cannot disturb the loop.
    auto events = std::move(g_input.queue);
    g_input.queue.clear();
    for (auto& e : events) Process(e);
}

void Input::Reset() {
    // Queued events are dropped unprocessed, so their outcomes stay unhandled, and multi-touch
    // goes back on.
    g_input = InputState{};
}

}  // namespace plat
