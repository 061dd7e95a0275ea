#pragma once

#include <string_view>

#include "foundation/PopupBase.h"
#include "platform/async/Task.h"
#include "platform/core/Template.h"

// New content data exists; its OK starts the title over, whose content check then downloads it.
class NewDataPopup : public PopupBase {
  public:
    static constexpr std::string_view kResourcePath = "Scene/Common/NewDataPopUp";

    plat::Task<> Init(plat::Ref<PopupBase> parent) override;
    // Loads "Title" in place of the current scenes; the popup goes with its scene.
    void OnOK();

    static plat::Template Prefab();
    static void Register();
};
