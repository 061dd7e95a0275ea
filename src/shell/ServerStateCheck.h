#pragma once

#include <optional>
#include <string>

#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

// The popup steps of the server-state check, shared by the home screen's check and the battle's own.
class ServerStateCheck {
  public:
    ServerStateCheck() = delete;

    // The first of maintenance, a newer client and new data whose flag is set: its popup's resource path.
    static std::optional<std::string> StoppingPopup();
    // Instantiates the resource template under parent and awaits the popup's Init with no parent, that is
    // until it has opened. A missing template or popup component logs and shows nothing: false.
    static plat::Task<bool> ShowPopup(std::string path, plat::Ref<plat::Transform> parent);
    // Hours from the clock's synchronisation at sign-in to now against 2, 4, 6... hours for the first,
    // second, third reminder.
    static bool IsPlayTimeReminderDue();
    // One of the two reminder forms, drawn at random; AlertCount rises once it has opened. True when it
    // opened.
    static plat::Task<bool> ShowPlayTimeReminder(plat::Ref<plat::Transform> parent);
};
