#include "startup/StartUpScene.h"

#include "foundation/FoundationContent.h"
#include "foundation/ScenarioContent.h"
#include "foundation/TapEffectManager.h"
#include "platform/core/Template.h"
#include "shell/UIManager.h"
#include "startup/AuthErrorPopup.h"
#include "startup/NewDataPopup.h"
#include "startup/VersionAlertPopup.h"
#include "startup/VersionErrorPopup.h"

namespace {

// All content the client ships. A folder with content of its own adds its Register here, below the
// folders it builds on.
constexpr void (*kContent[])() = {
    &FoundationContent::Register, &ScenarioContent::Register,   &UIManager::RegisterVersionPopUps,
    &AuthErrorPopup::Register,    &VersionAlertPopup::Register, &VersionErrorPopup::Register,
    &NewDataPopup::Register,
};

}  // namespace

void StartUpScene::RegisterContent() {
    for (auto* registerContent : kContent) registerContent();
}

StartUpScene::Objects StartUpScene::Build() {
    Objects objects;
    objects.Canvas = plat::GameObject::Create("Canvas");
    auto root = plat::Instantiate(GameService::Prefab());
    objects.Service = root->GetComponent<GameService>();
    objects.Clock = root->GetComponent<GameTime>();
    objects.Overlay = plat::Instantiate(Connecting::Prefab())->GetComponent<Connecting>();
    plat::Instantiate(TapEffectManager::Prefab());
    objects.LoadingOverlay = plat::Instantiate(Loading::Prefab())->GetComponent<Loading>();
    return objects;
}
