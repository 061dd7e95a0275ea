/*
 * Fills one row of the notices list from the feed's texts and opens the notice's page on a tap.
 * NoticeFirstViewPopup first screens a notice with IconPath and FormatPostDate, then makes the row
 * from Prefab, sets List and calls Init. Init writes the texts, keeps the address in DetailUrl for
 * a later tap and waits for ThumbnailDownload. IsWebAddress stands before both uses of an address,
 * the download and the tap.
 */
#include "startup/NoticeFirstObject.h"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "platform/assets/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/device/DateTime.h"
#include "platform/http/TextureResult.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"
#include "shell/HomeManager.h"
#include "startup/WebViewManager.h"

namespace {

struct Icon {
    std::string_view category;
    std::string_view path;
};
// Categories are matched by their exact text, and the list skips a notice whose category is not
// here, so a new one needs an entry and a registered icon.
constexpr std::array<Icon, 4> kIcons{{
    {"イベント", "Scene/Other/icon_c"},
    {"重要", "Scene/Other/icon_a"},
    {"不具合", "Scene/Other/icon_d"},
    {"アップデート", "Scene/Other/icon_b"},
}};

}  // namespace

std::string_view NoticeFirstObject::IconPath(std::string_view category) {
    for (const auto& icon : kIcons)
        if (icon.category == category) return icon.path;
    return {};
}

// Leaves shown untouched on failure, so Init, which ignores the result, sets an empty date for a
// text that does not parse.
bool NoticeFirstObject::FormatPostDate(std::string_view text, std::string& shown) {
    plat::DateTime date;
    if (!plat::DateTime::TryParse(text, date)) return false;
    shown = date.ToString("yyyy/MM/dd HH:mm");
    return true;
}

bool NoticeFirstObject::IsWebAddress(std::string_view url) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme && url[scheme.size()] != '/')
            return true;
    }
    return false;
}

plat::Task<> NoticeFirstObject::Init(std::string title, std::string date, std::string url, std::string thumbnail,
                                     std::string category) {
    plat::Ref<NoticeFirstObject> self(this);
    Title->SetText(title);
    std::string shown;
    FormatPostDate(date, shown);
    Date->SetText(shown);
    DetailUrl = url;
    const auto icon = IconPath(category);
    // An unknown category hides the icon; a known one whose sprite does not load keeps the image
    // as the template made it.
    if (icon.empty()) {
        Category->SetEnabled(false);
    } else if (auto sprite = plat::assets::Resources::Load<plat::Sprite>(icon)) {
        Category->SetSprite(std::move(sprite));
    }
    plat::log::Info(fmt::format("{} / {} / {} / {} / {}", title, shown, url, thumbnail, category));
    if (thumbnail.empty()) co_return;
    auto download = ThumbnailDownload(std::move(thumbnail));
    co_await download;
    (void)self;
}

plat::Task<> NoticeFirstObject::ThumbnailDownload(std::string url) {
    plat::Ref<NoticeFirstObject> self(this);
    if (!IsWebAddress(url)) {
        plat::log::Warning("NoticeFirstObject: the thumbnail address is not an http(s) address");
        co_return;
    }
    auto get = plat::http::GetTexture(std::move(url));
    const auto image = co_await get;
    // A tap can destroy the list during the download, which empties self; Thumbnail must not be
    // touched after that.
    if (!self) co_return;
    if (!image.texture) {
        plat::log::Warning("NoticeFirstObject: " + image.error);
        co_return;
    }
    const auto& texture = image.texture;
    Thumbnail->SetEnabled(true);
    // The rectangle spans the whole texture, so a 128 by 64 one gives 0, 0, 128, 64, with the
    // pivot in the middle.
    Thumbnail->SetSprite(plat::Sprite::Create(
        texture, plat::Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
        {0.5f, 0.5f}));
}

void NoticeFirstObject::DetailView() {
    if (!IsWebAddress(DetailUrl)) {
        plat::log::Warning("NoticeFirstObject: the notice has no http(s) address; nothing opens");
        return;
    }
    auto home = HomeManager::Instance();
    if (home) home->SetPanel(true);
    // DetailUrl is read before List is destroyed, because the row goes with its list.
    WebViewManager::Ensure()->Oshirase(DetailUrl).Forget();
    if (List) plat::Destroy(List);
    if (home) home->SetPanel(false);
}

plat::Template NoticeFirstObject::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                auto row = root->AddComponent<NoticeFirstObject>();
                auto t = root->GetTransform();
                row->Category = plat::GameObject::Create("Category", t)->AddComponent<plat::Image>();
                row->Title = plat::GameObject::Create("Title", t)->AddComponent<plat::Text>();
                row->Date = plat::GameObject::Create("Date", t)->AddComponent<plat::Text>();
                row->Thumbnail = plat::GameObject::Create("Thumbnail", t)->AddComponent<plat::Image>();
                row->Thumbnail->SetEnabled(false);
                root->AddComponent<plat::Image>();
                root->AddComponent<plat::Button>()->Clicked().AddListener([row] {
                    if (row) row->DetailView();
                });
            }};
}
