#pragma once

#include <memory>
#include <string>

#include "battle/BattlePopups.h"
#include "data/player/DailyQuestData.h"
#include "platform/core/Template.h"
#include "results/QuestResultScreen.h"

// The screen after a won event quest ("ResultPopup_Daily"): the quest result's steps with the event rules (the
// first-clear box also for category "Aw", a dropped weapon shown but not kept, the pictures at the template's
// size, no openings, held record or host buff stored); at the end it uses one play of the quest's category
// and offers Rematch only while plays remain.
class ResultPopup1_Daily : public DailyResultPopupBase, public QuestResultScreen {
  public:
    std::shared_ptr<DailyQuestEndRes> Res;

    plat::Task<> Init(std::shared_ptr<DailyQuestEndRes> res, int stageID) override;

    // The rewards into the player state, in the screen's order. Only stackable items are stored from a drop:
    // a dropped weapon is shown, not kept.
    static void WriteUnits(const DailyQuestEndRes& res);
    static void WriteDrop(const DailyQuestEndRes& res);
    static void WriteProgress(const DailyQuestEndRes& res, bool firstClear,
                              const std::shared_ptr<DailyQuestData>& held);
    static void WriteRank(const DailyQuestEndRes& res);

    static plat::Template Prefab();

  protected:
    plat::Component& Screen() override { return *this; }
    std::int32_t AddMoney() const override { return Res ? Res->AddMoney : 0; }
    bool CountsNoMoney() const override { return false; }
    bool HidesOnOk() const override { return false; }
    plat::Task<bool> StartAgain(std::int32_t stageID) override;
    DailyResultRules::Boxes Boxes(const Plan& plan) const override;
    bool OpensFirstClearBox(const Plan& plan) const override;
    bool ShowsNativeSize() const override { return false; }
    bool LogsFirstDrop() const override { return false; }
    void StoreDrop(int) override { WriteDrop(*Res); }
    void StoreProgress(bool firstClear) override { WriteProgress(*Res, firstClear, held_); }

  private:
    // The quest's category as the screen reads it once. A missing quest row leaves it unknown (no play is
    // taken, no Rematch); a missing category row keeps the quest row's id, so the play is still taken.
    struct Category {
        int id = 0;
        std::string code;
        bool found = false;
    };
    static Category CategoryOf(int questID);

    std::shared_ptr<DailyQuestData> held_;
    bool fixedReward_ = false;
};
