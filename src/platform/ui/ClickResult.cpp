/*
 * Turns the outcome of a click into text for messages. Describe puts the outcome first, takes the
 * reason from RefusalName, and adds the detail only when there is one.
 */
#include "platform/ui/ClickResult.h"

#include <array>

namespace plat {

std::string_view RefusalName(ClickRefusal r) {
    // Indexed by the enum's value, so the names must stay in the order of ClickRefusal, and a new
    // value needs its name and a larger size here.
    static constexpr std::array<std::string_view, 12> kNames = {"None",
                                                                "NoTarget",
                                                                "NoEventSystem",
                                                                "EventSystemDisabled",
                                                                "InputModuleDisabled",
                                                                "TargetInactive",
                                                                "NoReceiver",
                                                                "ReceiverDisabled",
                                                                "NotInteractable",
                                                                "GroupBlocksNoRaycasts",
                                                                "GroupNotInteractable",
                                                                "Blocked"};
    // A negative value becomes a huge index after the cast, so the one bound check also catches it
    // and gives "Unknown".
    auto i = static_cast<size_t>(r);
    return i < kNames.size() ? kNames[i] : "Unknown";
}

std::string ClickResult::Describe() const {
    if (Delivered()) return "delivered" + (detail.empty() ? std::string() : " to " + detail);
    // With the detail "Overlay", a blocked click reads "refused: Blocked (Overlay)"; without one,
    // the brackets are left out too.
    return "refused: " + std::string(RefusalName(refusal)) + (detail.empty() ? "" : " (" + detail + ")");
}

}  // namespace plat
