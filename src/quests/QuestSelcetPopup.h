#pragma once

#include <string>

#include "platform/core/Component.h"

// Opens a popup configured by name with the popup manager, queued when that popup uses the queue.
class QuestSelcetPopup : public plat::Component {
  public:
    std::string PopupName;

    void PopupShow();
};
