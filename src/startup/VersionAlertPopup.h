#pragma once

#include <string>
#include <string_view>

#include "foundation/PopupBase.h"
#include "platform/async/Task.h"
#include "platform/core/Template.h"

// Another or a newer client exists; its button opens the store page from the version table.
class VersionAlertPopup : public PopupBase {
  public:
    static constexpr std::string_view kResourcePath = "Scene/Title/VersionAlertPopUp";

    // The store link.
    std::string URL;

    // Takes the Android row's store link, then opens. Before the master tables are loaded (a cold
    // start on the title) the configured store link stands in for the table.
    plat::Task<> Init(plat::Ref<PopupBase> parent) override;
    // Opens URL, or the configured store link when the table had none; only http and https
    // addresses are opened. Opening the store does not close the alert.
    void OnOpenStoreURL();

    static plat::Template Prefab();
    // Registers the template under its resource path.
    static void Register();
};
