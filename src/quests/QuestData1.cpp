/*
 * Shows one stage as a row and opens its quest-start popup. Init fills the row and stores the
 * table row and player record, which PopupShow later uses, so Init has to come first. PopupShow
 * plays the stage's scenario if it is still due, then loads, fills and grows the popup on the
 * quest list page.
 */
#include "quests/QuestData1.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/ScopeGuard.h"
#include "foundation/TweenExt.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/format/Format.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "quests/MainQuestList.h"
#include "quests/MainWorldManager.h"
#include "quests/QuestGate.h"
#include "quests/QuestPopup.h"
#include "shell/HomeManager.h"

namespace {

void Panel(bool up) {
    if (auto home = HomeManager::Instance()) home->SetPanel(up);
}

}  // namespace

plat::Task<> QuestData1::Init(const ClientMainQuestData::Data& data) {
    // Area 3, number 4 reads "3-4".
    if (Number) Number->SetText(fmt::format("{}-{}", data.AreaID, data.No));
    if (Name) Name->SetText(data.Name);
    if (Level) Level->SetText(plat::format::Format("推奨レベル：{0}", data.Level));
    questData = data;
    mainQuest = UserManager::MainQuestFind(data.StageID);
    // The marks are only ever switched on, so Init expects a fresh row with them hidden.
    if (data.BattleType == kBossBattle && Boss) Boss->SetActive(true);
    if (!mainQuest) {
        // The list only makes rows of held records; a row without one stays hidden.
        GetGameObject()->SetActive(false);
        co_return;
    }
    if (!mainQuest->IsClear && New) New->SetActive(true);
    if (mainQuest->IsClear && Clear) Clear->SetActive(true);
    // A stage with a record that is not open yet has a row too, but a hidden one.
    if (!mainQuest->IsOpen) GetGameObject()->SetActive(false);
    co_return;
}

plat::Task<> QuestData1::PopupShow() {
    Panel(true);
    ScopeGuard lower([] { Panel(false); });
    plat::Ref<QuestData1> self(this);
    // Copied because a rebuild of the list can destroy this row while the scenario plays; the
    // steps after the wait use only these copies and static members.
    const ClientMainQuestData::Data row = questData;
    const auto record = mainQuest;
    auto gate = QuestGate::Pass(row.StartScenario, false);
    co_await gate;
    // The managers are looked up after the scenario, so they are the ones present when the popup
    // is made.
    auto loader = AssetLoader::Instance();
    auto world = MainWorldManager::Instance();
    if (!loader || !world || !world->MainQuestList || !record) co_return;
    plat::Ref<plat::GameObject> instance;
    try {
        // Battle type 2 takes the boss popup, any other value the trainer popup.
        auto load = loader->Load<plat::Template>(std::string(PopupFor(row.BattleType)));
        auto prefab = co_await load;
        instance = plat::Instantiate(*prefab, world->MainQuestList->GetTransform());
        loader->Release(prefab);
        auto popup = instance->GetComponent<QuestPopup>();
        // Thrown so that the handler below removes the instance, as it does when filling the popup
        // fails.
        if (!popup) throw std::runtime_error("the template has no quest popup");
        auto init = popup->Init(record, row);
        co_await init;
        // The popup grows only after its Init has finished, so it opens with its contents filled
        // in.
        auto grow = plat::Tweens::Scale(instance->GetTransform(), 1, kOpenSeconds);
        co_await TweenExt::GetAwaiter(grow);
    } catch (const std::exception& e) {
        // A half-made popup would stay invisible over the list.
        if (instance) plat::Destroy(instance);
        plat::log::Error(fmt::format("QuestData1: the popup of stage {} did not open: {}", row.StageID, e.what()));
    }
}
