#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/base/Vector2.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/ClickResult.h"

namespace plat {

class Dropdown;
class InputField;

// What the Input phase did with one event.
struct InputOutcome {
    bool handled = false;    // the Input phase has processed it
    int gesturesRaised = 0;  // taps and flicks: the gestures that fired
    ClickResult click;       // UI events: delivered, or why not
};

// One input event waiting for the next Input phase.
struct InputEvent {
    enum class Kind {
        Press,         // a finger down and up at a point
        Tap,           // a press on an object, recognised by its tap gestures
        Flick,         // a press on an object, recognised by its flick gestures
        Click,         // a press on an object, a click through the event system
        PointerDown,   // a press on an object, a pointer-down through the event system
        PointerUp,     // a pointer-up through the event system (no press)
        SelectOption,  // a dropdown's option chosen through the event system
        Type,          // text typed into an input field through the event system
    };
    Kind kind = Kind::Press;
    Vector2 position;  // Press: the point; others: taken from the target when queued
    Ref<GameObject> target;
    Vector2 flick;  // Flick: the screen vector, y up
    Ref<Dropdown> dropdown;
    int option = 0;
    Ref<InputField> field;
    std::string text;
    std::shared_ptr<InputOutcome> outcome = std::make_shared<InputOutcome>();

    static InputEvent PressAt(Vector2 point) {
        InputEvent e;
        e.position = point;
        return e;
    }
    static InputEvent On(Kind kind, Ref<GameObject> target) {
        InputEvent e;
        e.kind = kind;
        e.target = std::move(target);
        return e;
    }
};

}  // namespace plat
