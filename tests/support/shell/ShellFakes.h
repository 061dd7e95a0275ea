#pragma once

#include <string>
#include <utility>

#include "platform/async/Delay.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "shell/IQuestPopup.h"
#include "shell/InstanceNeighbours.h"
#include "shell/Neighbour.h"
#include "shell/PageNeighbours.h"
#include "tests/support/shell/ShellJournal.h"

// Recording fakes of the shell's neighbours, written from their contracts: each call is noted in the
// ShellJournal under "<Neighbour>.<Operation>"; an awaitable one completes a frame later and is noted then,
// so that a caller that does not wait shows in the order. A call outside the test's expected calls, or one
// the contract rules out, fails the test.
namespace shellfakes {

// A page manager that registers itself when it starts, as the real ones do.
template <class I>
class Manager : public plat::Component, public I {
  protected:
    void Start() override { Neighbour<I>::Register(plat::Ref<Manager>(this)); }
    void OnDestroy() override { Neighbour<I>::Unregister(this); }

    void Sync(const std::string& op, const std::string& args = {}) { ShellJournal::Call(CallName(op), args); }
    plat::Task<> Async(std::string op, std::string args = {}) {
        co_await plat::NextFrame();
        ShellJournal::Call(CallName(op), args);
    }

  private:
    static std::string CallName(const std::string& op) { return std::string(I::kName) + "." + op; }
};

class MainWorldManager final : public Manager<IMainWorldManager> {
  public:
    plat::Task<> Init() override { return Async("Init"); }
};

class EventManager final : public Manager<IEventManager> {
  public:
    plat::Task<> Init() override { return Async("Init"); }
    plat::Task<> QuestListInit(int categoryID) override { return Async("QuestList.Init", std::to_string(categoryID)); }
};

class HenseiManager final : public Manager<IHenseiManager> {
  public:
    plat::Task<> Init() override { return Async("Init"); }
    void PlayerRankBonus() override { Sync("PlayerRankBonus"); }
    plat::Task<> UnitCatalog() override { return Async("UnitCatalog"); }
    plat::Task<> HenseiUnitListView(int no, bool isToggle) override;
    plat::Task<> HenseiWeaponListView(int no, bool isToggle) override;
};

class GachaManager final : public Manager<IGachaManager> {
  public:
    plat::Task<> Init() override { return Async("Init"); }
};

class StoneManager final : public Manager<IStoneManager> {
  public:
    plat::Task<> Init() override { return Async("Init"); }
};

class IAPController final : public Manager<IIAPController> {
  public:
    plat::Task<> Init(bool isOverwrite) override { return Async("Init", isOverwrite ? "true" : "false"); }
};

class HouseManager final : public Manager<IHouseManager> {
  public:
    plat::Task<> Init() override { return Async("Init"); }
};

class PassiveUIManager final : public Manager<IPassiveUIManager> {
  public:
    plat::Task<> Init() override { return Async("Init"); }
};

class RankingManager final : public Manager<IRankingManager> {
  public:
    plat::Task<> Init() override { return Async("Init"); }
};

// A quest-start popup; the trainer and boss kinds redraw their deck on the way back to the area page.
class QuestPopup final : public plat::Component, public IQuestPopup {
  public:
    bool redraws = true;
    plat::Task<> HenseiToDeckChange() override;
    plat::Task<> Init() override;
    plat::Task<> DeckChange(int no) override;
    bool IsDeckRedrawnOnReturn() const override { return redraws; }
};

class PresentBox final : public plat::Component, public IPresentBox {
  public:
    plat::Task<> Init(RecordList<PresentBoxData> list) override;
};

class TutorialGacha final : public plat::Component, public ITutorialGacha {
  public:
    void Phase1() override { ShellJournal::Call("TutorialGacha.Phase1"); }
};

class TutorialHensei final : public plat::Component, public ITutorialHensei {
  public:
    void Phase1() override;
    void Phase14() override { ShellJournal::Call("TutorialHensei.Phase14"); }
};

class TutorialPresent final : public plat::Component, public ITutorialPresent {
  public:
    void Phase1() override { ShellJournal::Call("TutorialPresent.Phase1"); }
};

class BattleDirector final : public plat::Component, public IBattleDirector {
  public:
    plat::Task<> Initialize() override;
};

// Registers the fakes where the features will stand: every page manager on the home scene's managers
// object; the templates "PresentBox" and "LoginBonus_OlbrinBuff"; the tutorial resources (the inn and
// passive ones note "TutorialHouse.Start" and "TutorialPassive.Start" as they start by themselves); and
// the scene "Battle" with its director.
void RegisterAll();

}  // namespace shellfakes
