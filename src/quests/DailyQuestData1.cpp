/*
 * Fills one event quest row and opens its popup when the row is clicked. Init joins the player's
 * record with the quest, category and stage tables, sets the texts and marks, and adds the click
 * listener last, so a row that fails or is locked behind a stage gets none. PopupShow then works
 * from the questData and dailyQuest that Init stored, so Init has to run first. Broken master data
 * surfaces from Init as QuestReward::Error, while a popup that fails to open is logged and
 * removed.
 */
#include "quests/DailyQuestData1.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "data/master/ClientDailyCategoryData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/master/MasterError.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/ScopeGuard.h"
#include "foundation/TweenExt.h"
#include "platform/core/Transform.h"
#include "platform/format/Format.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"
#include "quests/DailyQuestList.h"
#include "quests/EventManager.h"
#include "quests/QuestGate.h"
#include "quests/QuestPopup_Daily.h"
#include "quests/QuestReward.h"
#include "shell/HomeManager.h"

namespace {

void Panel(bool up) {
    if (auto home = HomeManager::Instance()) home->SetPanel(up);
}

void SetText(const plat::Ref<plat::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// Only turns objects on; marks that do not apply are left as they were.
void Show(const plat::Ref<plat::GameObject>& object) {
    if (object) object->SetActive(true);
}

}  // namespace

plat::Task<> DailyQuestData1::Init(std::shared_ptr<DailyQuestData> data) {
    // Without this, a second Init on the same row would add another listener and one click would
    // open two popups.
    if (QuestButton) QuestButton->Clicked().RemoveAllListeners();
    if (!data) throw QuestReward::Error("an event quest row without its record");
    try {
        questData = ClientDailyQuestData::Instance()->Find(data->QuestID);
    } catch (const MasterLookupError&) {
        throw QuestReward::Error(fmt::format("event quest {} is not in the quest table", data->QuestID));
    }
    const auto category = ClientDailyCategoryData::Instance()->Find(questData.CategoryID);
    if (!category)
        throw QuestReward::Error(
            fmt::format("event quest {} names no category row {}", questData.QuestID, questData.CategoryID));
    SetText(Number, plat::format::Format("{0}-{1}", category->Category, questData.No));
    SetText(Name, questData.Name);
    SetText(Level, plat::format::Format("推奨レベル：{0}", questData.Level));
    // May come back empty; PopupShow then returns without opening anything.
    dailyQuest = UserManager::DailyQuestFind(data->QuestID);
    if (data->IsOpen) {
        if (!data->IsClear) Show(New);
    } else if (questData.BeforeOpenQuestID > 0) {
        Show(Lock);
        SetText(LockStage1, questData.Name);
        try {
            const auto& stage = ClientMainQuestData::Instance()->Find(questData.BeforeOpenQuestID);
            SetText(LockStage2, plat::format::Format("・ステージ{0}-{1}", stage.AreaID, stage.No));
        } catch (const MasterLookupError&) {
            throw QuestReward::Error(fmt::format("the opening stage {} of event quest {} is not in the stage table",
                                                 questData.BeforeOpenQuestID, questData.QuestID));
        }
        // Leaves before the Clear mark and the listener, so a row waiting for a stage does not
        // respond to clicks.
        co_return;
    }
    if (data->IsClear) Show(Clear);
    // The listener holds a handle and tests it, since the row may be destroyed while the button's
    // event still exists.
    plat::Ref<DailyQuestData1> self(this);
    if (QuestButton)
        QuestButton->Clicked().AddListener([self] {
            if (self) self->PopupShow().Forget();
        });
}

plat::Task<> DailyQuestData1::PopupShow() {
    Panel(true);
    // Lowers the panel again on every way out, including the early return and exceptions.
    ScopeGuard lower([] { Panel(false); });
    plat::Ref<DailyQuestData1> self(this);
    // Copied before the first wait, because the row may be destroyed during it. After that,
    // members are reached only through self, once it has been tested.
    const ClientDailyQuestData::Data row = questData;
    const auto record = dailyQuest;
    auto gate = QuestGate::Pass(row.StartScenario, false);
    co_await gate;
    // Fetched after the gate, so that managers which went away during the wait are noticed.
    auto loader = AssetLoader::Instance();
    auto events = EventManager::Instance();
    if (!loader || !events || !events->QuestList || !record) co_return;
    // Declared outside the try block so that the handler can destroy a popup that was created
    // before the failure.
    plat::Ref<plat::GameObject> instance;
    try {
        // Every battle type opens the event popup: it draws a single boss itself.
        auto load = loader->Load<plat::Template>(std::string(QuestPopup_Daily::kTemplate));
        auto prefab = co_await load;
        if (self) p = prefab;
        // Gives the template back when the try block ends: after the opening animation on success,
        // or before the handler below runs on failure. It uses its own copy of the template, so
        // this works even if the row is gone.
        ScopeGuard release([loader, prefab, self] {
            loader->Release(prefab);
            if (self) self->p.reset();
        });
        instance = plat::Instantiate(*prefab, events->QuestList->GetTransform());
        auto popup = instance->GetComponent<QuestPopup_Daily>();
        if (!popup) throw std::runtime_error("the template has no event quest popup");
        auto init = popup->Init(record, row);
        co_await init;
        auto grow = plat::Tweens::Scale(instance->GetTransform(), 1, kOpenSeconds);
        co_await TweenExt::GetAwaiter(grow);
    } catch (const std::exception& e) {
        // A half-made popup would stay invisible over the list.
        if (instance) plat::Destroy(instance);
        plat::log::Error(
            fmt::format("DailyQuestData1: the popup of event quest {} did not open: {}", row.QuestID, e.what()));
    }
}
