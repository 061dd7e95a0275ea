#pragma once

#include <string_view>

#include "foundation/PopupBase.h"
#include "platform/async/Task.h"
#include "platform/core/Template.h"

// The title's content check or download failed; its button runs the content check again.
class PatchErrorPopup : public PopupBase {
  public:
    static constexpr std::string_view kResourcePath = "Prefab/PatchDownloadsError_PopUp";

    plat::Task<> Init(plat::Ref<PopupBase> parent) override;
    // Closes, and the title of the scene checks the content again.
    void OnRetry();

    // "PatchDownloadsError_PopUp": the popup frame with its message and the "RetryButton".
    static plat::Template Prefab();
    static void Register();
};
