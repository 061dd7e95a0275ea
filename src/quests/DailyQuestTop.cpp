/*
 * Sets up one category button from the player's record and keeps the text of its finish cover
 * refreshed. Init finds the record first, then either writes the plays left for an open category
 * or shows the lock with the stage that opens it. The master tables are read only for a locked
 * category, so an open one never needs its table row here.
 */
#include "quests/DailyQuestTop.h"

#include <fmt/format.h>

#include "data/master/ClientDailyCategoryData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/master/MasterError.h"
#include "data/player/UserManager.h"
#include "platform/format/Format.h"
#include "platform/ui/Text.h"
#include "quests/QuestReward.h"
#include "shell/UIManager.h"

namespace {

void Show(const plat::Ref<plat::GameObject>& object) {
    if (object) object->SetActive(true);
}

void SetText(const plat::Ref<plat::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

plat::Task<> DailyQuestTop::Init(int categoryID) {
    // Without this a second Init would add another listener, and one tap would request the list
    // twice.
    if (btn) btn->Clicked().RemoveAllListeners();
    category.reset();
    for (const auto& record : UserManager::DailyCategory)
        if (record && record->CategoryID == categoryID) {
            category = record;
            break;
        }
    if (!category) throw QuestReward::Error(fmt::format("no record of event category {}", categoryID));
    if (category->IsOpen) {
        // With 0 plays the covers go up and the button stays without a listener. With 3 the text
        // reads "残り3回" and a tap opens the quest list.
        if (category->RemainCount == 0) {
            SetText(PlayRemainText, "残り0回");
            Show(LockObj);
            Show(FinishObj);
        } else if (category->RemainCount > 0) {
            SetText(PlayRemainText, plat::format::Format("残り{0}回", category->RemainCount));
            if (btn)
                btn->Clicked().AddListener([categoryID] {
                    // The listener holds just the id and looks up the UI at the tap, so it does
                    // not depend on this component.
                    if (auto ui = UIManager::Instance()) ui->EventQuestList(categoryID).Forget();
                });
        }
        co_return;
    }
    Show(LockObj);
    Show(KeyObj);
    const auto row = ClientDailyCategoryData::Instance()->Find(categoryID);
    if (!row) throw QuestReward::Error(fmt::format("event category {} is not in the category table", categoryID));
    try {
        // Area 2, number 5 gives "ステージ2-5クリアで開放". A failed lookup throws here instead of returning
        // null, hence the catch.
        const auto& stage = ClientMainQuestData::Instance()->Find(row->OpenStageID);
        SetText(OpenStageText, plat::format::Format("ステージ{0}-{1}クリアで開放", stage.AreaID, stage.No));
    } catch (const MasterLookupError&) {
        throw QuestReward::Error(fmt::format("the opening stage {} of event category {} is not in the stage table",
                                             row->OpenStageID, categoryID));
    }
    SetText(PlayRemainText, plat::format::Format("残り{0}回", category->RemainCount));
}

void DailyQuestTop::RefreshFinishText() {
    if (!FinishObj) return;
    // Texts found here end up enabled, so with Update calling this, switching one off elsewhere
    // does not last.
    for (const auto& text : FinishObj->GetComponentsInChildren<plat::Text>(false)) {
        text->SetEnabled(false);
        text->SetEnabled(true);
    }
}
