#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "data/master/ClientStageData.h"
#include "data/player/MainStageData.h"
#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The older stage road: a list of the player's main stages and a stage popup that starts the battle with
// the stage-start call. Nothing in the live flow opens either.
namespace stage {

class QuestPopup : public plat::Component {
  public:
    static constexpr std::string_view kBattleScene = "Battle";
    static constexpr int kBossBattle = 2;

    struct Slot {
        plat::Ref<plat::Image> Frame, Icon, AttributeFrame, AttributeIcon, BattleType;
    };

    plat::Ref<plat::Text> StageName, Level, HintText;
    std::array<Slot, 3> DeckUnits, Enemies;
    std::array<plat::Ref<plat::Text>, 3> LevelTexts, StrangthTexts;
    plat::Ref<plat::Dropdown> _DropDown;
    std::shared_ptr<MainStageData> _data;
    ClientStageData::Data _m_data;

    plat::Task<> Init(std::shared_ptr<MainStageData> data, ClientStageData::Data m_data);
    plat::Task<> DeckChange(int no);
    void HenseiToDeckChange();
    plat::Task<> Play();
    void Hensei();
    void Close();

  private:
    bool subscribed_ = false;
};

}  // namespace stage

// The stage list: one unchanged template row per main-stage record.
class StageManager : public SingletonManager<StageManager> {
  public:
    static constexpr std::string_view kRowTemplate = "QuestListButton";

    plat::Ref<plat::GameObject> _ListContent;
    std::shared_ptr<plat::Template> QuestListButtonObj;

    plat::Task<> Build();

  protected:
    void Start() override { Build().Forget(); }
};
