#pragma once

#include <memory>

#include "platform/base/Vector3.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputScript.h"
#include "platform/input/Touch.h"

namespace plat {

// Touches and the primary pointer as of this frame's Input phase. Every press (a touch, tap,
// click or pointer-down) adds a touch that is Began in the frame it arrives and Ended the next,
// and sets GetMouseButtonDown(0) for that frame.
class Input {
  public:
    static int TouchCount();
    // ArgumentError out of range.
    static Touch GetTouch(int index);
    static bool TouchSupported() { return true; }
    static bool MultiTouchEnabled();
    // Off, only the first finger down counts.
    static void SetMultiTouchEnabled(bool on);

    // Button 0 is the primary pointer; other buttons never press.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 MousePosition();

    // Engine side. Events queued before an Input phase are processed there, in arrival order.
    static std::shared_ptr<InputOutcome> Queue(InputEvent e);
    static int QueuedCount();
    // The real-time executable's scripted input: its due events are queued at the start of each
    // Input phase. Reset drops it.
    static void SetScript(InputScript script);
    // Whether the script has come to a quit entry.
    static bool ScriptQuitDue();
    // The script set, nothing without one.
    static const InputScript* Script();
    static void RunInputPhase();
    static void Reset();
};

}  // namespace plat
