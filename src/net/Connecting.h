#pragma once

#include <cstdint>
#include <limits>

#include "foundation/SingletonManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

// The overlay shown while a request is on its way. Once shown it stays for at least DISP_TIME seconds
// of game time; one Off hides it whoever showed it. It draws above the screens but takes no touches,
// so a screen stays usable when a failed call leaves it up.
class Connecting : public SingletonManager<Connecting> {
  public:
    static constexpr float DISP_TIME = 1.0f;

    // Shown and hidden as a whole.
    plat::Ref<plat::GameObject> ConnectingRoot;

    // Shows the overlay and cancels a pending hide.
    void On();
    // Hides the overlay at once, or when DISP_TIME has passed since the last On.
    void Off();

    bool IsShown() const;
    bool IsExtendDisp() const { return isExtendDisp; }

    // An object "Connecting" with this component on a canvas drawn above the screens, and its
    // "ConnectingRoot" child.
    static plat::Template Prefab();

  protected:
    void Start() override;
    void Update() override;

  private:
    void Hide();

    // Game time in microseconds rather than float seconds, so that the pending hide falls on the
    // frame that reaches DISP_TIME whatever the frame step.
    std::int64_t dispStartTime = std::numeric_limits<std::int64_t>::min() / 2;  // never shown
    bool isExtendDisp = false;
    std::int64_t extendUntil_ = 0;
};
