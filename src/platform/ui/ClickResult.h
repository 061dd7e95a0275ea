#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace plat {

// Why the event system did not deliver a pointer event.
enum class ClickRefusal {
    None,                   // delivered
    NoTarget,               // the target is empty or destroyed
    NoEventSystem,          // no active "EventSystem" object
    EventSystemDisabled,    // its EventSystem component is switched off
    InputModuleDisabled,    // its InputModule is missing or switched off
    TargetInactive,         // the target is not active in the hierarchy
    NoReceiver,             // nothing on the target or above it takes this kind of event
    ReceiverDisabled,       // the receiving component is switched off
    NotInteractable,        // the receiving widget is not interactable
    GroupBlocksNoRaycasts,  // a canvas group above lets no pointer event through
    GroupNotInteractable,   // a canvas group above is not interactable
    Blocked,                // a screen blocker is drawn in front of the target
};

std::string_view RefusalName(ClickRefusal r);

struct ClickResult {
    ClickRefusal refusal = ClickRefusal::None;
    std::string detail;  // the receiver when delivered; the blocker's path when blocked

    bool Delivered() const { return refusal == ClickRefusal::None; }
    explicit operator bool() const { return Delivered(); }
    // "delivered to Canvas/OK" or "refused: Blocked (Canvas/Panel)".
    std::string Describe() const;
};

// Test output reads the description.
inline std::ostream& operator<<(std::ostream& os, const ClickResult& r) {
    return os << r.Describe();
}

}  // namespace plat
