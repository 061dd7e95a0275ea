#pragma once

#include <array>
#include <memory>
#include <vector>

#include "battle/BattlePopups.h"
#include "data/master/ClientStageDropItemData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"
#include "results/ResultScreen.h"

// The screen after a won main quest ("ResultPopup 2"): presents the party's experience, the coins and the
// drops, then writes the rewards into the player state and arms OK and Rematch.
class ResultPopup1 : public ResultPopupBase, public ResultScreen {
  public:
    struct Slot {
        plat::Ref<plat::Image> Frame, Image, AttributeFrame, Attribute;
        plat::Ref<plat::Text> Level, Exp;
        plat::Ref<plat::Slider> Slider;
    };
    std::array<Slot, 3> Slots;
    plat::Ref<plat::Image> OverlayImage, TresureBoxImage, ItemImage, ItemGetImage;
    plat::Ref<plat::Text> RareExpText, RareMoneyText;
    plat::Ref<plat::GameObject> FirstDropBox, DropBox, RareDropBox;
    plat::Ref<plat::GameObject> RareExpMark, RareExpFrame, RareMoneyMark, RareMoneyFrame, Star_Ga;
    std::shared_ptr<MainQuestEndRes> Res;
    // The rows the item presentation cycled through, last run.
    std::vector<ClientStageDropItemData::Data> drops;

    plat::Task<> Init(std::shared_ptr<MainQuestEndRes> res, int stageID) override;
    plat::Task<> Init(std::shared_ptr<MainStageEndRes> res, int stageID) override;

    // The cycle list of a drop: the stage's rows still droppable, one weapon row at most, and the extra row.
    static std::vector<ClientStageDropItemData::Data> DropCycle(int stageID, const MainQuestData& held, int addMoney,
                                                                int dropItemID);
    // The rewards into the player state, in the screen's order (units, drop, progress, coins, rank, buff).
    static void WriteUnits(const MainQuestEndRes& res);
    static void WriteDrop(const MainQuestEndRes& res, int stageID);
    static void WriteProgress(const MainQuestEndRes& res, bool firstClear, const std::shared_ptr<MainQuestData>& held);
    static void WriteRank(const MainQuestEndRes& res);

    static plat::Template Prefab();

  protected:
    plat::Component& Screen() override { return *this; }
    std::int32_t AddMoney() const override { return Res ? Res->AddMoney : 0; }

  private:
    plat::Task<> Present(int stageID, bool firstClear);
    plat::Task<> PresentDrop(int stageID, const MainQuestData& held);
};
