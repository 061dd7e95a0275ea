/*
 * Shows one passive and lets the player learn the node level that grants it. Init looks up the
 * passive and its tree row and binds the buttons; Learn sends that row's category, node and level
 * to the server. On success the player store is updated first, then the passive screen is
 * refreshed from it, and the popup closes last.
 */
#include "inn/PassiveNamePopup.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "data/player/SkillTreeData.h"
#include "data/player/SkillTreePropertyData.h"
#include "data/player/UserManager.h"
#include "foundation/SoundManager.h"
#include "inn/PassiveSteps.h"
#include "inn/PassiveUIManager.h"
#include "net/InnService.h"
#include "net/OrFailed.h"
#include "platform/log/Log.h"

plat::Task<> PassiveNamePopup::Init(plat::Ref<PopupBase> parent, int passiveID, bool flag) {
    co_await PopupBase::Init(parent);
    const auto passives = ClientPassiveData::Instance();
    const auto tree = ClientSkillTreeData::Instance();
    passive = passives ? passives->Find(passiveID) : nullptr;
    // Finds the tree row by passive id; Learn depends on this row and does nothing without it.
    skillTree = tree ? tree->Find(passiveID) : nullptr;
    if (passive) {
        PassiveSteps::Write(Title, passive->Name);
        PassiveSteps::Write(Desc, passive->EffectContent);
        PassiveSteps::Write(Condition, passive->Conditions);
        PassiveSteps::Write(Point, passive->Cost);
    } else {
        plat::log::Error(fmt::format("PassiveNamePopup: no passive {}", passiveID));
    }
    if (!skillTree) plat::log::Error(fmt::format("PassiveNamePopup: no tree row gives passive {}", passiveID));
    if (Open) {
        // All three must hold: the level is the node's next, its row exists, and the points cover
        // the row's cost. With a cost of 3, 3 points enable the button and 2 do not. The price
        // shown above comes from the passive's own row, so the two tables have to agree.
        Open->SetInteractable(flag && skillTree && UserManager::SkillTreeProperty->Point >= skillTree->Cost);
        // Clears earlier handlers, so that a repeated Init does not make one tap send several
        // requests.
        Open->Clicked().RemoveAllListeners();
        Open->Clicked().AddListener([self = plat::Ref<PassiveNamePopup>(this)] {
            if (self) self->Learn().Forget();
        });
    }
    if (Cancel) {
        Cancel->Clicked().RemoveAllListeners();
        Cancel->Clicked().AddListener([self = plat::Ref<PassiveNamePopup>(this)] {
            if (self) self->ClosePopup(true).Forget();
        });
    }
    co_await OpenPopup();
}

plat::Task<> PassiveNamePopup::Learn() {
    if (!skillTree) co_return;
    // A copy, so the level requested and the level stored stay the same across the awaits below.
    const auto level = *skillTree;
    plat::log::Info(fmt::format("PassiveID : {}", level.PassiveID));
    auto panel = PassiveSteps::RaisePanel();
    auto call = Service::OrFailed(Service::SkillTreeLevelUp(level.Category, level.ID, level.Level));
    const auto answer = co_await call;
    if (!PassiveSteps::Succeeded(answer)) co_return;

    if (auto sound = SoundManager::Instance()) {
        sound->PlaySE(kLearnSE);
        sound->PlaySystemVoice(kLearnVoice);
    }
    // The server's remainder is stored as it is; the cost is not subtracted locally.
    UserManager::SkillTreeProperty->Point = answer.first->RemainPoint;
    const auto& records = UserManager::SkillTree;
    const auto record = std::find_if(records.begin(), records.end(), [&](const auto& r) {
        return r && r->Category == level.Category && r->ID == level.ID;
    });
    // The level is set, not incremented: a row of level 3 takes the record to 3. With no matching
    // record the points still change, but no level does.
    if (record != records.end()) {
        (*record)->Level = level.Level;
    } else {
        plat::log::Error(
            fmt::format("PassiveNamePopup: the player holds no node {} of category {}", level.ID, level.Category));
    }
    if (auto screen = PassiveUIManager::Instance()) {
        screen->SkillTreePropertyRefresh();
        auto refresh = screen->ContentRefresh();
        co_await refresh;
    }
    panel.Lower();
    co_await ClosePopup(true);
}
