#pragma once

#include <memory>
#include <stdexcept>
#include <string_view>

#include "data/master/ClientDailyQuestData.h"
#include "data/player/DailyQuestData.h"
#include "quests/QuestPopup.h"

// The quest-start popup of an event quest: the main popup's body keyed by the quest id, with the table's
// own preview, the event start request, no tutorial, and the way back to the event quest list.
class QuestPopup_Daily : public QuestPopup {
  public:
    static constexpr std::string_view kTemplate = "QuestSelectPopup_Daily";

    struct NotImplemented : std::logic_error {
        using std::logic_error::logic_error;
    };

    std::shared_ptr<DailyQuestData> _daily;
    ClientDailyQuestData::Data _m_daily;

    plat::Task<> Init(std::shared_ptr<DailyQuestData> data, ClientDailyQuestData::Data m_data);
    // The stage form has no meaning here; it throws before touching the popup.
    plat::Task<> Init() override;
    // Shown again as the party page left it.
    bool IsDeckRedrawnOnReturn() const override { return false; }

  protected:
    bool PlacesEquipmentTutorial() const override { return false; }
    void Preview(QuestReward& out) const override;
    plat::Task<std::shared_ptr<SortieStartFields>> Start(int stage) override;
    UIManager::QuestType Kind() const override { return UIManager::QuestType::Daily; }
};
