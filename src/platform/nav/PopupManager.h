#pragma once

#include <string>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace plat {

class UIPopup;

// Popups configured by name. Each GetPopup makes a new popup; popups are destroyed when hidden,
// never reused. Queued popups (useQueue) are shown one at a time, first in, first out.
class PopupManager {
  public:
    // parentPath is the active object the popups are made under ("" for the scene root).
    static void RegisterPopup(std::string name, Template popupTemplate, bool useQueue = false,
                              std::string parentPath = "");
    static bool HasPopup(std::string_view name);
    // A new, inactive "<template>(Clone)" under the parent, carrying a UIPopup named name. An
    // unknown name gives an empty Ref with a warning; a parent path that finds nothing puts the
    // popup at the scene root, with a warning.
    static Ref<UIPopup> GetPopup(std::string_view name);
    // The queued popup being shown now, or empty.
    static Ref<UIPopup> CurrentVisibleQueuePopup();
    // Queued popups waiting for their turn.
    static int WaitingCount();

    // Drops the configurations and the queue (engine stop).
    static void Reset();

  private:
    friend class UIPopup;
    // Shows at once, or queues behind the visible queued popup.
    static void RequestShow(UIPopup& popup, bool instant);
    // The popup's turn is over (hidden or destroyed): the next waiting one shows.
    static void Release(UIPopup& popup);
};

}  // namespace plat
