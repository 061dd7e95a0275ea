#include "net/ErrorManager.h"

#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"

void ErrorManager::Start() {
    const auto prefab = plat::assets::Resources::Load<plat::Template>(ErrorNetwork::kResourcePath);
    if (!prefab) {
        plat::log::Error("ErrorManager: no dialog template at " + std::string(ErrorNetwork::kResourcePath));
        return;
    }
    auto dialog = plat::Instantiate(*prefab);
    // Kept at once: a scene load before the dialog's own start would take it with the scene.
    plat::KeepAcrossSceneLoads(dialog);
    errNetwork_ = dialog->GetComponent<ErrorNetwork>();
}

plat::Task<> ErrorManager::NetworkError(std::int16_t result) {
    (void)result;
    co_return;
}
