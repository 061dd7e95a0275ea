/*
 * Downloads the news feed and shows it as a list of rows, with buttons that place the legal pages.
 * Init starts Build, which loads the row template, turns the loading overlay on, fetches page 1
 * and makes a NoticeFirstObject for each notice it shows. Once the overlay is on, a return from
 * Build has to turn it off, through EndBuild after a failure. The popup can be destroyed during a
 * wait, so Build tests self again after the template and after the download.
 */
#include "startup/NoticeFirstViewPopup.h"

#include <fmt/format.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "foundation/AssetLoader.h"
#include "foundation/Loading.h"
#include "foundation/PopupFrame.h"
#include "foundation/WebPagePopup.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/http/HttpClient.h"
#include "platform/log/Log.h"
#include "platform/ui/Sprite.h"
#include "shell/HomeManager.h"
#include "startup/LegalPages.h"
#include "startup/NoticeFirstObject.h"
#include "startup/WebViewManager.h"

namespace {

// A member read as text: a string, or "" when missing or null; nothing for any other JSON type.
std::optional<std::string> TextMember(const nlohmann::json& notice, const char* name) {
    const auto it = notice.find(name);
    // An absent member and a null one both give "", so a notice without a Title can still get a
    // row, whereas {"Title": 5} gives nullopt and stops the build.
    if (it == notice.end() || it->is_null()) return std::string();
    if (!it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

std::string NoticeFirstViewPopup::NewsUrl(int page) {
    // The host is part of the format string, so it must hold no braces of its own; page 1 gives
    // the host followed by /api/News/1.
    return fmt::format(fmt::runtime(NewsHost + std::string(kNewsPath)), page);
}

void NoticeFirstViewPopup::Start() {
    OpenPopup().Forget();
}

void NoticeFirstViewPopup::Init() {
    Build().Forget();
}

void NoticeFirstViewPopup::EndBuild(std::string_view cause) {
    plat::log::Error(fmt::format("NoticeFirstViewPopup: the notices could not be shown: {}", cause));
    if (auto loading = Loading::Instance()) loading->Off();
}

plat::Task<> NoticeFirstViewPopup::Build() {
    plat::Ref<NoticeFirstViewPopup> self(this);
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    std::shared_ptr<plat::Template> row;
    try {
        auto load = loader->Load<plat::Template>(std::string(NoticeFirstObject::kTemplate));
        row = co_await load;
    } catch (const std::exception&) {
        co_return;  // the loader has logged the address
    }
    // The overlay is not on yet, so this exit has nothing to turn off, unlike the one after the
    // download.
    if (!self) co_return;
    if (auto loading = Loading::Instance()) loading->On(true);

    auto get = plat::http::Get(NewsUrl(1));
    const auto answer = co_await get;
    if (!self) {
        if (auto loading = Loading::Instance()) loading->Off();
        co_return;
    }
    if (!answer.IsSuccess()) co_return EndBuild(answer.Problem());
    plat::log::Info(answer.body);
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
    const auto feed = nlohmann::json::parse(answer.body, nullptr, false);
    if (feed.is_discarded()) co_return EndBuild("the answer is not JSON");
    if (!feed.is_array()) co_return EndBuild("the answer is not an array");

    std::vector<plat::Task<>> rows;
    // A bad notice is noted and ends the loop instead of returning, so that the rows already made
    // are still awaited. With two good notices and then a number, two rows stay, and the error is
    // logged after both have finished.
    std::optional<std::string> failure;
    for (const auto& notice : feed) {
        if (!notice.is_object()) {
            failure = "a notice is not an object";
            break;
        }
        const auto category = TextMember(notice, "Category");
        if (!category) {
            failure = "\"Category\" is not a text";
            break;
        }
        // Tested before the other members are read, so a notice of a category that is not shown is
        // skipped even if its Title or PostDate is malformed.
        if (NoticeFirstObject::IconPath(*category).empty()) continue;
        const auto title = TextMember(notice, "Title");
        const auto date = TextMember(notice, "PostDate");
        const auto url = TextMember(notice, "Url");
        const auto thumbnail = TextMember(notice, "ThumbnailUrl");
        if (!title || !date || !url || !thumbnail) {
            failure = "a member of a notice is not a text";
            break;
        }
        std::string shown;
        // Only the result matters here; Init formats the date again for its row.
        if (!NoticeFirstObject::FormatPostDate(*date, shown)) {
            failure = "a \"PostDate\" is no date-time";
            break;
        }
        auto object = plat::Instantiate(*row, Content)->GetComponent<NoticeFirstObject>();
        // A tap on the row destroys this object, and so the whole popup.
        object->List = GetGameObject();
        rows.push_back(object->Init(*title, *date, *url, *thumbnail, *category));
    }
    // Init includes the thumbnail, so the overlay stays until the slowest download has ended.
    for (auto& task : rows) co_await task;
    if (failure) co_return EndBuild(*failure);
    if (auto loading = Loading::Instance()) loading->Off();
}

void NoticeFirstViewPopup::Close() {
    ClosePopup(true).Forget();
}

void NoticeFirstViewPopup::OnTermsButton() {
    OpenLegal(TermsPopup::kTemplate).Forget();
}
void NoticeFirstViewPopup::OnPrivacyPolicyButton() {
    OpenLegal(PrivacyPolicyPopup::kTemplate).Forget();
}
void NoticeFirstViewPopup::OnCopyrightButton() {
    OpenLegal(CopyrightPopup::kTemplate).Forget();
}

plat::Task<> NoticeFirstViewPopup::OpenLegal(std::string_view templateName) {
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    std::shared_ptr<plat::Template> prefab;
    try {
        auto load = loader->Load<plat::Template>(std::string(templateName));
        prefab = co_await load;
    } catch (const std::exception&) {
        co_return;  // the loader has logged the address
    }
    // The page goes under an object of the home screen, not under this popup, so closing the list
    // does not take it away.
    auto page = plat::GameObject::Find(HomeManager::kVelmoraPage);
    if (!page) {
        plat::log::Error(fmt::format("NoticeFirstViewPopup: no \"{}\" for the page", HomeManager::kVelmoraPage));
        co_return;
    }
    auto placed = plat::Instantiate(*prefab, page->GetTransform());
    if (auto popup = placed->GetComponent<WebPagePopup>()) popup->Init().Forget();
    loader->Release(prefab);
}

plat::Template NoticeFirstViewPopup::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                auto popup = root->AddComponent<NoticeFirstViewPopup>();
                auto content = PopupFrame::Build(popup, "お知らせ");
                popup->Content = plat::GameObject::Create("List", content->GetTransform())->GetTransform();
                const struct {
                    const char* name;
                    void (NoticeFirstViewPopup::*action)();
                } buttons[] = {
                    {"TermsButton", &NoticeFirstViewPopup::OnTermsButton},
                    {"PrivacyPolicyButton", &NoticeFirstViewPopup::OnPrivacyPolicyButton},
                    {"CopyrightButton", &NoticeFirstViewPopup::OnCopyrightButton},
                    {"CloseButton", &NoticeFirstViewPopup::Close},
                };
                // The member pointer is copied into the listener because the table is gone by the
                // time a button is pressed. The popup is tested at the press, as it may be
                // destroyed by then.
                for (const auto& b : buttons)
                    PopupFrame::AddButton(content, b.name, [popup, action = b.action] {
                        if (NoticeFirstViewPopup* alive = popup.Get()) (alive->*action)();
                    });
            }};
}

void NoticeFirstViewPopup::Register() {
    auto& content = plat::assets::Content::Instance();
    content.RegisterTemplate(std::string(kTemplate), Prefab());
    content.RegisterTemplate(std::string(NoticeFirstObject::kTemplate), NoticeFirstObject::Prefab());
    content.RegisterTemplate(std::string(WebViewManager::kTemplate), WebViewManager::Prefab());
    // These names have to match the paths in the category table of NoticeFirstObject.
    for (const char* icon : {"icon_a", "icon_b", "icon_c", "icon_d"})
        content.RegisterResource(std::string("Scene/Other/") + icon, plat::Sprite::Create(icon, 64, 64));
}
