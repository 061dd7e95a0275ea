#include "startup/TitleKiyakuPopUp.h"

#include <exception>
#include <string>

#include "foundation/AssetLoader.h"
#include "foundation/WebPagePopup.h"
#include "net/AccountService.h"
#include "net/OrFailed.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Text.h"
#include "startup/Title.h"

void TitleKiyakuPopUp::Start() {
    const plat::Ref<TitleKiyakuPopUp> self(this);
    Ok->Clicked().AddListener([self] {
        if (self) self->OnOk().Forget();
    });
    Cancel->Clicked().AddListener([self] {
        if (self) self->OnCancel();
    });
    Privacy->Clicked().AddListener([self] {
        if (self) self->OnPrivacy().Forget();
    });
    Terms->Clicked().AddListener([self] {
        if (self) self->OnTerms().Forget();
    });
}

// The buttons lock at the first tap: a second tap while the call runs would count the consent
// again, and the title would open a second name popup or start loading twice.
plat::Task<> TitleKiyakuPopUp::OnOk() {
    Ok->SetInteractable(false);
    Cancel->SetInteractable(false);
    // Without an answer the consent still counts here; the server asks again at the next sign-in.
    auto call = Service::OrFailed(Service::KiyakuUp(1));
    co_await call;
    if (IsDestroyed()) co_return;
    Title::IsKiyaku = true;
    plat::Destroy(GetGameObject());
}

void TitleKiyakuPopUp::OnCancel() {
    plat::SceneManager::UnloadScene("Title");
    plat::SceneManager::LoadScene("Logo");
    plat::Destroy(GetGameObject());
}

plat::Task<> TitleKiyakuPopUp::OnPrivacy() {
    return ShowPage(kPrivacyPolicyPopUp);
}

plat::Task<> TitleKiyakuPopUp::OnTerms() {
    return ShowPage(kTermsPopUp);
}

// A page that cannot be loaded fails only this tap: the loader has logged it, the popup stays.
plat::Task<> TitleKiyakuPopUp::ShowPage(std::string_view page) {
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    std::shared_ptr<plat::Template> prefab;
    try {
        auto load = loader->Load<plat::Template>(std::string(page));
        prefab = co_await load;
    } catch (const std::exception&) {
        co_return;
    }
    if (!IsDestroyed()) {
        auto placed = plat::Instantiate(*prefab, GetTransform());
        if (auto popup = placed->GetComponent<WebPagePopup>()) popup->Init().Forget();
    }
    loader->Release(prefab);
}

plat::Template TitleKiyakuPopUp::Prefab() {
    return {"ConsentConfirmation", [](plat::Ref<plat::GameObject> root) {
                auto popup = root->AddComponent<TitleKiyakuPopUp>();
                const auto parent = root->GetTransform();
                plat::GameObject::Create("Message", parent)
                    ->AddComponent<plat::Text>()
                    ->SetText("利用規約とプライバシーポリシーに同意の上、ゲームを開始してください。");
                auto button = [&](const char* name) {
                    return plat::GameObject::Create(name, parent)->AddComponent<plat::Button>();
                };
                popup->Ok = button("Ok");
                popup->Cancel = button("Cancel");
                popup->Terms = button("Terms");
                popup->Privacy = button("Privacy");
            }};
}

void TitleKiyakuPopUp::Register() {
    plat::assets::Content::Instance().RegisterResource(std::string(kResourcePath), Prefab());
}
