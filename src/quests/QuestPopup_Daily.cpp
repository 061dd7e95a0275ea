/*
 * Opens the quest-start popup for an event quest by turning its record into a stage row and
 * running the base Init on it. The base class draws and opens the popup and calls back into
 * Preview and Start here. Both read _m_daily, so the records must be stored before the base Init
 * runs.
 */
#include "quests/QuestPopup_Daily.h"

#include <utility>

#include "net/OrFailed.h"
#include "net/QuestService.h"

plat::Task<> QuestPopup_Daily::Init(std::shared_ptr<DailyQuestData> data, ClientDailyQuestData::Data m_data) {
    _daily = std::move(data);
    _m_daily = std::move(m_data);
    // The body reads a stage row: the quest id keys the enemy table and the sortie.
    ClientMainQuestData::Data stage;
    stage.StageID = _m_daily.QuestID;
    stage.Name = _m_daily.Name;
    stage.BattleType = _m_daily.BattleType;
    stage.PopupText = _m_daily.PopupText;
    stage.Level = _m_daily.Level;
    stage.Exp = _m_daily.Exp;
    stage.Money = _m_daily.Money;
    stage.ItemID = _m_daily.ItemID;
    stage.StartScenario = _m_daily.StartScenario;
    // The base record stays null; Preview takes the progress from _daily instead.
    auto init = QuestPopup::Init(nullptr, std::move(stage));
    co_await init;
}

plat::Task<> QuestPopup_Daily::Init() {
    throw NotImplemented("an event quest popup opens only from its quest record");
}

void QuestPopup_Daily::Preview(QuestReward& out) const {
    QuestReward::Fill(out, _m_daily, _daily.get());
}

plat::Task<std::shared_ptr<SortieStartFields>> QuestPopup_Daily::Start(int) {
    auto call = Service::OrFailed(Service::DailyQuestStart(_m_daily.QuestID));
    co_return co_await call;
}
