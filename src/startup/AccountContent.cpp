/*
 * Builds the templates of the account popups and enters them in the content registry under their
 * names. Each builder returns a template whose lambda owns its message and button table, so it can
 * run on a root object after Register has returned. Buttons reach the popup component through
 * member function pointers, so one builder serves several popups that differ only in text and
 * actions. The result popups need no component class from here and come from SimplePopup.
 */
#include "startup/AccountContent.h"

#include <string>
#include <utility>
#include <vector>

#include "foundation/PopupFrame.h"
#include "foundation/SimplePopup.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/HomeManager.h"
#include "shell/ShellContent.h"
#include "shell/UIManager.h"
#include "startup/SNSPopup_Unlink.h"
#include "startup/googleSignIn.h"

namespace {

using plat::GameObject;
using plat::Ref;

// Pairs a button's object name with the googleSignIn method its click calls; a method must take no
// arguments and return nothing to fit the table.
struct Link {
    const char* button;
    void (googleSignIn::*action)();
};

// The frame with its buttons; the cover, off, is the root's third child.
plat::Template AccountPopup(std::string name, std::string message, std::vector<Link> links) {
    // Message and links are moved into the lambda, because the parameters of AccountPopup are gone
    // once it returns.
    return {std::move(name), [message = std::move(message), links = std::move(links)](Ref<GameObject> root) {
                auto popup = root->AddComponent<googleSignIn>();
                auto content = PopupFrame::Build(popup, message);
                // Made before the first button, so the number of links cannot change the cover's
                // place under the root.
                auto cover = GameObject::Create("Cover", root->GetTransform());
                cover->AddComponent<plat::Image>();
                cover->SetActive(false);
                for (const auto& link : links) {
                    auto button = PopupFrame::AddButton(content, link.button, [popup, action = link.action] {
                        // The handler holds the reference, not a raw pointer, and tests it at the
                        // click; with no component left the click does nothing.
                        if (googleSignIn* alive = popup.Get()) (alive->*action)();
                    });
                    // The popup keeps a reference to this one button, chosen by its exact name, so
                    // renaming it in a link table leaves the field unset. The std::string makes
                    // this a comparison of text; two const char pointers would be compared by
                    // address.
                    if (std::string(link.button) == "CloseButton") popup->CloseButton = button;
                }
            }};
}

// A step of the unlink chain: a message and its buttons, no animation.
plat::Template UnlinkStep(std::string name, std::string message,
                          std::vector<std::pair<const char*, void (SNSPopup_Unlink::*)()>> buttons) {
    return {std::move(name), [message = std::move(message), buttons = std::move(buttons)](Ref<GameObject> root) {
                auto step = root->AddComponent<SNSPopup_Unlink>();
                GameObject::Create("Overlay", root->GetTransform())->AddComponent<plat::Image>();
                GameObject::Create("Message", root->GetTransform())->AddComponent<plat::Text>()->SetText(message);
                // Here the name is the button's own, from the table; the step's name was moved
                // into the template and is not captured.
                for (const auto& [name, action] : buttons) {
                    auto button = GameObject::Create(name, root->GetTransform())->AddComponent<plat::Button>();
                    // The init-capture copies the method pointer out of the structured binding, so
                    // the handler does not depend on the vector element.
                    button->Clicked().AddListener([step, action = action] {
                        if (SNSPopup_Unlink* alive = step.Get()) (alive->*action)();
                    });
                }
            }};
}

// The home screen's entries: the notices and the account popup.
void OtherPageEntries(const HomePage& page) {
    const struct {
        const char* name;
        plat::Task<> (HomeManager::*open)();
    } entries[] = {{"NoticeButton", &HomeManager::ViewOshirase}, {"SNSButton", &HomeManager::SNSPopupView_Other}};
    // Each name is looked up separately: a page that has NoticeButton but no SNSButton skips the
    // first and still gets the second.
    for (const auto& entry : entries) {
        // A content registered twice builds its entries once.
        if (page.Page->GetTransform()->Find(entry.name)) continue;
        auto button = GameObject::Create(entry.name, page.Page->GetTransform());
        button->AddComponent<plat::Image>();
        // The home manager is looked up at the click, not when the page is built, and a click
        // without one is ignored. Forget starts the opening without waiting for it.
        button->AddComponent<plat::Button>()->Clicked().AddListener([open = entry.open] {
            if (auto home = HomeManager::Instance()) (home.Get()->*open)().Forget();
        });
    }
}

}  // namespace

void AccountContent::Register() {
    ShellContent::RegisterPage(std::string(UIManager::kOther), &OtherPageEntries);
    auto& content = plat::assets::Content::Instance();
    // Linking and takeover share AccountPopup and its component; what tells them apart is the
    // message and the methods bound to the buttons.
    content.RegisterTemplate(std::string(googleSignIn::kTemplate),
                             AccountPopup(std::string(googleSignIn::kTemplate), "アカウントを連携します。",
                                          {{"GoogleSignInButton", &googleSignIn::googleSignInButton},
                                           {"GoogleButton", &googleSignIn::GoogleSigninButton_Test},
                                           {"TwitterButton", &googleSignIn::TwitterSigninButton},
                                           {"AppleButton", &googleSignIn::AppleSigninButton},
                                           {"CloseButton", &googleSignIn::Close}}));
    content.RegisterTemplate(
        std::string(googleSignIn::kLoadTemplate),
        AccountPopup(std::string(googleSignIn::kLoadTemplate), "連携したアカウントでデータを引き継ぎます。",
                     {{"GoogleReLoginButton", &googleSignIn::googleReLoginButton},
                      {"GoogleButton", &googleSignIn::GoogleReLogin_TestButton},
                      {"TwitterButton", &googleSignIn::TwitterReLogin_TestButton},
                      {"AppleButton", &googleSignIn::AppleReLogin_TestButton},
                      {"CloseButton", &googleSignIn::Close}}));

    using A = SimplePopup::Action;
    const struct {
        std::string_view name;
        const char* message;
        A action;
    } results[] = {
        {googleSignIn::kCancel, "連携をキャンセルしました。", A::Close},
        {googleSignIn::kException, "連携に失敗しました。", A::Close},
        {googleSignIn::kComplete, "連携が完了しました。", A::Close},
        // The account popup stays covered after a takeover result, so the result takes it away too.
        {googleSignIn::kCancelRe, "引き継ぎをキャンセルしました。", A::CloseAll},
        {googleSignIn::kExceptionRe, "引き継ぎに失敗しました。", A::CloseAll},
        {googleSignIn::kCompleteRe, "引き継ぎが完了しました。タイトルに戻ります。", A::Restart},
    };
    for (const auto& r : results) {
        // Only a restart gets its own button name. The kCompleteRe row yields "RestartButton",
        // while the kCancelRe row, whose action is CloseAll, still gets "CloseButton" like the
        // plain Close rows.
        const char* button = r.action == A::Restart ? "RestartButton" : "CloseButton";
        content.RegisterTemplate(std::string(r.name),
                                 SimplePopup::Prefab(std::string(r.name), r.message, {{button, r.action}}));
    }

    // The unlink steps are separate templates on one component class. The first two differ in the
    // method behind OKButton, OK_1 or OK_2, and the last offers only CloseButton.
    content.RegisterTemplate(
        std::string(SNSPopup_Unlink::kFirst),
        UnlinkStep(std::string(SNSPopup_Unlink::kFirst), "アカウントの連携を解除しますか？",
                   {{"OKButton", &SNSPopup_Unlink::OK_1}, {"CloseButton", &SNSPopup_Unlink::Close}}));
    content.RegisterTemplate(
        std::string(SNSPopup_Unlink::kSecond),
        UnlinkStep(std::string(SNSPopup_Unlink::kSecond),
                   "解除すると別の端末から引き継げなくなります。よろしいですか？",
                   {{"OKButton", &SNSPopup_Unlink::OK_2}, {"CloseButton", &SNSPopup_Unlink::Close}}));
    content.RegisterTemplate(std::string(SNSPopup_Unlink::kDone),
                             UnlinkStep(std::string(SNSPopup_Unlink::kDone), "連携を解除しました。",
                                        {{"CloseButton", &SNSPopup_Unlink::Close}}));
}
