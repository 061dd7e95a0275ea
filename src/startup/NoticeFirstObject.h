#pragma once

#include <string>
#include <string_view>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One row of the notices list: icon, title, post date and thumbnail; a tap opens the notice's page.
class NoticeFirstObject : public plat::Component {
  public:
    static constexpr std::string_view kTemplate = "Notice";

    plat::Ref<plat::Text> Title;
    plat::Ref<plat::Text> Date;
    plat::Ref<plat::Image> Thumbnail;  // hidden until a thumbnail arrives
    plat::Ref<plat::Image> Category;
    std::string DetailUrl;
    // The list the row stands in; a tap takes it away.
    plat::Ref<plat::GameObject> List;

    // Completes when the row is filled, its thumbnail included.
    plat::Task<> Init(std::string title, std::string date, std::string url, std::string thumbnail,
                      std::string category);
    plat::Task<> ThumbnailDownload(std::string url);
    void DetailView();

    // The icon resource of a shown category; empty for any other.
    static std::string_view IconPath(std::string_view category);
    // "yyyy/MM/dd HH:mm" in device local time; false when the text is no date-time.
    static bool FormatPostDate(std::string_view text, std::string& shown);
    // An absolute http or https address: the only kind the list opens or fetches.
    static bool IsWebAddress(std::string_view url);

    static plat::Template Prefab();
};
