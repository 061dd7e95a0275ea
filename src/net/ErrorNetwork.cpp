#include "net/ErrorNetwork.h"

#include <utility>

#include "net/GameService.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/device/Application.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace {

constexpr int kAboveScreens = 1100;  // above the connecting overlay

// The dialog asks whether to connect again; the channel reconnects by itself, so the retry only starts
// a connection attempt now instead of at the next check. No request is sent again: the last one may
// already have been applied on the server.
void ConnectAgain() {
    if (auto service = GameService::Instance(); service && service->channel) service->channel->State(true);
}

plat::Ref<plat::Text> AddText(plat::Ref<plat::GameObject> root, const char* name) {
    return plat::GameObject::Create(name, root->GetTransform())->AddComponent<plat::Text>();
}

plat::Ref<plat::Button> AddButton(plat::Ref<plat::GameObject> root, const char* name) {
    auto object = plat::GameObject::Create(name, root->GetTransform());
    object->AddComponent<plat::Image>();
    return object->AddComponent<plat::Button>();
}

}  // namespace

void ErrorNetwork::Start() {
    plat::KeepAcrossSceneLoads(GetGameObject());
}

void ErrorNetwork::Init(std::int16_t result) {
    switch (result) {
        case -1018:
            Show("通信エラー", "通信に失敗しました。\nもう一度接続しますか？", [this] {
                Hide();
                ConnectAgain();
            });
            break;
        case 99:
            Show("Error", "エラーが発生しました", {}, [] { plat::Application::Quit(); });
            break;
        default:
            break;
    }
}

void ErrorNetwork::Show(std::string title, std::string detail, std::function<void()> retry, std::function<void()> end) {
    RetryButton->Clicked().RemoveAllListeners();
    EndButton->Clicked().RemoveAllListeners();
    RetryButton->Clicked().AddListener([retry = std::move(retry)] {
        if (retry) retry();
    });
    EndButton->Clicked().AddListener([this, end = std::move(end)] {
        if (end) {
            end();
        } else {
            Hide();
        }
    });
    TitleText->SetText(std::move(title));
    DetailText->SetText(std::move(detail));
    opening_.Kill();
    opening_ = plat::Tweens::Scale(GetTransform(), 1.0f, kOpenSeconds);
}

void ErrorNetwork::ShowBackToTitle(std::string detail) {
    // The dialog lives across scene loads, so it closes before the title comes: the title must be tappable.
    Show("通信エラー", std::move(detail), {}, [this] {
        Hide();
        plat::SceneManager::LoadScene("Title");
    });
}

// At once: a still running opening must not bring the dialog back.
void ErrorNetwork::Hide() {
    opening_.Kill();
    GetTransform()->SetLocalScale({0, 0, 0});
}

plat::Template ErrorNetwork::Prefab() {
    return {"Error_Communication", [](plat::Ref<plat::GameObject> root) {
                root->AddComponent<plat::Canvas>()->SetSortingOrder(kAboveScreens);
                root->GetTransform()->SetLocalScale({0, 0, 0});
                auto dialog = root->AddComponent<ErrorNetwork>();
                dialog->TitleText = AddText(root, "TitleText");
                dialog->DetailText = AddText(root, "DetailText");
                dialog->RetryButton = AddButton(root, "RetryButton");
                dialog->EndButton = AddButton(root, "EndButton");
            }};
}

void ErrorNetwork::RegisterResource() {
    plat::assets::Content::Instance().RegisterResource(std::string(kResourcePath), Prefab());
}
