#pragma once

#include <string>

#include "platform/core/Component.h"

// Opens one fixed address, set on its object, in the system browser; bound to a control.
class BrowserOpen : public plat::Component {
  public:
    std::string Url;

    void Open();
};
