#pragma once

#include <string>
#include <string_view>

#include "foundation/PopupBase.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "shell/InstanceNeighbours.h"

// The notices list of the home screen: one row per notice of the four shown categories, in the feed's
// order, from a fresh download at every opening; with the buttons to the legal pages. A build that
// fails keeps the rows made so far and takes the overlay away.
class NoticeFirstViewPopup : public PopupBase, public INoticeFirstViewPopup {
  public:
    static constexpr std::string_view kTemplate = "Notice_FirstView_PopUp";
    static constexpr std::string_view kNewsPath = "/api/News/{0}";

    // The news host, scheme included (a build setting).
    static inline std::string NewsHost = "https://news.vandrelis.example.com";

    // The parent of the rows.
    plat::Ref<plat::Transform> Content;

    // Starts the build and returns at once.
    void Init() override;
    void Close();
    void OnTermsButton();
    void OnPrivacyPolicyButton();
    void OnCopyrightButton();

    // The address of a page of the feed.
    static std::string NewsUrl(int page);

    static plat::Template Prefab();
    // The list, its row, the detail frame and the category icons.
    static void Register();

  protected:
    void Start() override;

  private:
    plat::Task<> Build();
    plat::Task<> OpenLegal(std::string_view templateName);
    void EndBuild(std::string_view cause);
};
