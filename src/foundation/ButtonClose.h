#pragma once

#include "foundation/PopupBase.h"

// A popup that opens by itself when its object starts and closes from its button. Init is not
// called, so its parent is whatever the template set (none by default).
class ButtonClose : public PopupBase {
  public:
    void Close();

  protected:
    void Start() override;
};
