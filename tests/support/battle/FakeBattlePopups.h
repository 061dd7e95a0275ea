#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattlePopups.h"
#include "battle/DropItem.h"
#include "platform/async/Task.h"
#include "platform/core/Template.h"

// The result screens, the game-over popup and the in-battle menu for battle tests: each records its Init
// calls (`inits`). Register() puts the four templates under their addresses and the tutorial pages under
// their resource paths.
class FakeResultPopup : public ResultPopupBase {
  public:
    std::vector<std::string> inits;
    plat::Task<> Init(std::shared_ptr<MainQuestEndRes> res, int stageID) override;
    plat::Task<> Init(std::shared_ptr<MainStageEndRes> res, int stageID) override;
};

class FakeDailyResultPopup : public DailyResultPopupBase {
  public:
    std::vector<std::string> inits;
    plat::Task<> Init(std::shared_ptr<DailyQuestEndRes> res, int stageID) override;
};

class FakeGameOverPopup : public GameOverPopupBase {
  public:
    std::vector<std::string> inits;
    void Init() override { inits.push_back("Init"); }
};

// Close calls MenuPopup(false) after closing; Retire follows the retire confirmation, with the request
// given by the test (the real end call by default).
class FakeBattleMenuPopup : public BattleMenuPopupBase {
  public:
    std::vector<std::string> inits;
    static inline std::function<plat::Task<>()> retireRequest;

    void Init() override;
    void Close();
    plat::Task<> Retire();
};

// A tutorial page whose last button closes it the way its kind does.
class FakeTutorialPage : public plat::Component {
  public:
    enum class Kind { Attribute, Battle, Roulette };
    Kind kind = Kind::Attribute;
    void Close();
};

class FakeBattlePopups {
  public:
    static void Register();
};

// The drop fly-out: records each Play and, after its flight (0.5 s, then 0.3 s), adds 1 to DropItemCount.
class FakeDropItem : public DropItemBase {
  public:
    static inline std::vector<int> played;
    void Play(int itemID, int count) override;

  private:
    plat::Task<> Fly();
};
