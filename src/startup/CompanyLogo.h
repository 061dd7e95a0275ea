#pragma once

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

// The scene "Logo": the maker's logo, faded out, then the title.
class CompanyLogo : public plat::Component {
  public:
    plat::Ref<plat::Image> image;

  protected:
    void Start() override;

  private:
    plat::Task<> Sequence();
};
