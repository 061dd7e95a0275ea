#pragma once

#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Template.h"

// A strip of the gacha screens: when it starts it places three copies of its rect template under
// itself, side by side from the left, each one template width after the one before.
class GachaScrollController : public plat::Component {
  public:
    static constexpr std::string_view kTemplate = "GachaScrollController";
    static constexpr std::string_view kItemTemplate = "GachaScrollItem";
    static constexpr int kCopies = 3;

    // The rect template, set where the component is placed.
    std::shared_ptr<plat::Template> content;

    // The controller's template, with its rect template: an empty picture, 1080 by 540.
    static void Register();

  protected:
    void Start() override;
};
