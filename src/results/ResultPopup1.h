#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/BattlePopups.h"
#include "data/master/ClientAbilityData.h"
#include "data/master/ClientItemData.h"
#include "data/master/ClientStageDropItemData.h"
#include "data/master/ClientWeaponData.h"
#include "data/master/MasterRef.h"
#include "data/player/MainStageData.h"
#include "platform/core/GameObject.h"
#include "results/QuestResultScreen.h"
#include "shell/StageRoulette.h"

// The screen after a won main quest ("ResultPopup 2"): the quest result's steps with the main rules (the
// first-clear box on a first clear, a dropped weapon kept with its stars, the opened worlds and quests, the
// held record and the host buff stored), then OK and Rematch armed. The older stage road shows its own answer
// on the same screen.
class ResultPopup1 : public ResultPopupBase, public QuestResultScreen, public IRouletteOwner {
  public:
    plat::Ref<plat::Image> Star_Sp;
    plat::Ref<plat::GameObject> Star_Ga;
    MasterRef<ClientWeaponData::Data> weaponData;
    MasterRef<ClientAbilityData::Data> abilityData;
    std::shared_ptr<MainQuestEndRes> Res;

    plat::Task<> Init(std::shared_ptr<MainQuestEndRes> res, int stageID) override;
    // The older stage road: the experience animation from the held units, the write-back, then the
    // roulette for a drop; the buttons are armed at the end.
    plat::Task<> Init(std::shared_ptr<MainStageEndRes> res, int stageID) override;

    // The roulette's candidates on the older road: every item row, and the first weapon row not yet won.
    static std::vector<ClientStageDropItemData::Data> RouletteCandidates(int stageID, const MainStageData* held);
    // The rewards into the player state, in the screen's order (units, drop, progress, coins, rank, buff).
    using QuestResultScreen::WriteUnits;
    static void WriteUnits(const MainQuestEndRes& res) { WriteUnits(res.Units); }
    static void WriteDrop(const MainQuestEndRes& res, int stageID);
    static void WriteProgress(const MainQuestEndRes& res, bool firstClear, const std::shared_ptr<MainQuestData>& held);
    // The older road's write-back: the stage's missions, the coins once, the units.
    static void WriteStage(const MainStageEndRes& res, int stageID);

    void AddMoneyUp() override { ResultScreen::AddMoneyUp(); }
    void SetDropEff() override { IsDropEff = true; }

    static plat::Template Prefab();

  protected:
    plat::Component& Screen() override { return *this; }
    std::int32_t AddMoney() const override;
    DailyResultRules::Boxes Boxes(const Plan& plan) const override;
    bool OpensFirstClearBox(const Plan& plan) const override { return plan.firstClear; }
    plat::Task<> ShowDropDetails(const ClientItemData::Data& data, bool onBox) override;
    void StoreDrop(int stageID) override { WriteDrop(*Res, stageID); }
    void StoreProgress(bool firstClear) override { WriteProgress(*Res, firstClear, held_); }

  private:
    plat::Task<> ShowStars(int star);
    plat::Task<> PresentStage(const MainStageEndRes& res);
    void StartRoulette(const MainStageEndRes& res, int stageID);

    std::shared_ptr<MainQuestData> held_;
};
