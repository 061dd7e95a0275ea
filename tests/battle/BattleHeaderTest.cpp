/*
 * Checks the speed, pause and menu controls of a running battle and the popups that can interrupt
 * one. The BattleHeader tests bring a battle into a given state, press a control, and compare the
 * battle state, the time scale, the flags and the sprites. Speed, pause and menu share the one
 * time scale, so much of the checking is about which control is refused while another is in force.
 * BattleServerState sets the user flags and the sign-in time instead, calls the static checks of
 * BattleManager, and collects the popups they leave under the battle canvas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/SimplePopup.h"
#include "net/GameTime.h"
#include "platform/async/Delay.h"
#include "platform/device/DateTime.h"
#include "platform/device/DateTimeOffset.h"
#include "platform/device/TimeSpan.h"
#include "platform/ui/Image.h"
#include "shell/UIManager.h"
#include "tests/battle/BattleFixture.h"
#include "tests/support/battle/FakeUnitSkill.h"

using namespace plat;

namespace {

// The helpers look up the canvas, the sprites and the menu at each call, so they stay right after
// a test loads a second battle.
class BattleHeader : public BattleFixture {
  protected:
    std::string SpeedSprite() const { return battle->SpeedImage->GetSprite()->Name(); }
    std::string PauseSprite() const {
        auto sprite = battle->PauseButton->GetComponent<Image>()->GetSprite();
        return sprite ? sprite->Name() : "";
    }
    Ref<Transform> Canvas() const { return GameObject::Find("BreltBattleCanvas")->GetTransform(); }
    // An empty ref means that no menu popup hangs under the canvas, so the tests use this both to
    // reach the menu and to prove that it is gone.
    Ref<FakeBattleMenuPopup> Menu() const {
        auto menu = Canvas()->Find("BattleMenuPopUp(Clone)");
        return menu ? menu->GetGameObject()->GetComponent<FakeBattleMenuPopup>() : Ref<FakeBattleMenuPopup>();
    }
    // A switch of the enemy side under way: the battle stands in UnitChange.
    void Switching() {
        // Gives the fake's switch a length, so that the test can act while it is under way.
        // Trainer(1) is the second enemy of the sortie, which is on the bench at the start.
        trainers->changeMs = 1000;
        trainers->Trainer(1)->Change();
        ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::UnitChange; }));
    }
    void SwitchEnded() {
        ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Play; }));
    }
};

// The speed toggles between 1 and 2: the press in Ready gives 2, the one in Play gives 1 again.
// Time scale, sprite and saved value have to move together each time.
TEST_F(BattleHeader, ChangesTheSpeedInReadyAndPlayAndSavesIt) {
    Initialized();
    ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Ready; }));
    Click(battle->SpeedImage->GetGameObject());
    EXPECT_EQ(Time::TimeScale(), 2.0f) << "during the opening banners";
    EXPECT_EQ(SpeedSprite(), "Battle_Header_Speed2");
    EXPECT_EQ(SavedSpeed(), 2);
    EXPECT_EQ(UserManager::BattleSpeed, 2);

    ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Play; }));
    battle->SpeedChange();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(SpeedSprite(), "Battle_Header_Speed1");
    EXPECT_EQ(SavedSpeed(), 1);
}

// Goes through the four refusing states one after another in a single battle, so each must be left
// properly before the next can be tested.
TEST_F(BattleHeader, RefusesTheSpeedDuringASwitchASkillAPauseAndTheMenu) {
    Playing();
    Switching();
    battle->SpeedChange();
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "during a switch";
    SwitchEnded();

    auto unit = units->ActiveUnit;
    auto skill = unit->GetGameObject()->AddComponent<FakeUnitSkill>();
    Await(skill->Init(unit, 7));
    skill->holdMs = 500;
    // Set by hand because the test starts the skill directly; the check after the skill expects
    // Play to have cleared it.
    unit->IsSkillActive = true;
    // Not awaited yet: the skill runs up to its hold within this call, so the state is
    // SkillActivation on the next line without a frame in between.
    auto playing = skill->Play();
    EXPECT_EQ(battle->CurrentState(), BattleState::SkillActivation);
    battle->SpeedChange();
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "during a skill";
    Await(playing);
    EXPECT_EQ(battle->CurrentState(), BattleState::Play) << "the skill goes back to the state before it";
    EXPECT_FALSE(unit->IsSkillActive);

    battle->PauseChange();
    battle->SpeedChange();
    // The expected scale is 0 here and not 1, because a speed change that got through would set
    // the paused battle moving again.
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "while paused";
    // The pause must be lifted first, since the menu does not open while the battle is paused.
    battle->PauseChange();
    battle->MenuPopup(true);
    battle->SpeedChange();
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "with the menu open";
    // The refused presses must not have reached the store either.
    EXPECT_EQ(SavedSpeed(), 1);
}

TEST_F(BattleHeader, PausesOnlyARunningBattleAndResumesAtTheEarlierSpeed) {
    // Speed 2 is chosen before the load, so that a resume that fell back to the plain speed of 1
    // would show.
    UserManager::BattleSpeedChange(2);
    Initialized();
    ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Ready; }));
    battle->PauseChange();
    EXPECT_FALSE(battle->isPause) << "before the opening has finished";
    ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Play && battle->IsBattleStart; }));

    Switching();
    battle->PauseChange();
    EXPECT_FALSE(battle->isPause) << "during a switch";
    SwitchEnded();

    EXPECT_TRUE(Click(battle->PauseButton));
    EXPECT_TRUE(battle->isPause);
    EXPECT_EQ(battle->CurrentState(), BattleState::Pause);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(PauseSprite(), "Battle_Header_Stop_On");
    // The menu puts the battle into the Pause state too, so the state alone cannot tell the two
    // apart; isPause and isMenu do, and at most one of them may be set.
    battle->MenuPopup(true);
    EXPECT_FALSE(battle->isMenu) << "no menu while paused";

    EXPECT_TRUE(Click(battle->PauseButton));
    EXPECT_FALSE(battle->isPause);
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    EXPECT_EQ(Time::TimeScale(), 2.0f);
    EXPECT_EQ(PauseSprite(), "Battle_Header_Stop_Off");

    battle->MenuPopup(true);
    battle->PauseChange();
    EXPECT_FALSE(battle->isPause) << "no pause with the menu open";
}

// Closes the menu in both possible ways, by the popup's own Close and by a second MenuPopup(true).
// Either way has to bring back Play and speed 2.
TEST_F(BattleHeader, OpensTheMenuAndClosingItRestoresTheStateAndSpeed) {
    UserManager::BattleSpeedChange(2);
    Playing();
    EXPECT_TRUE(Click(battle->MenuButton));
    Frame(2);
    auto menu = Menu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->inits, std::vector<std::string>{"Init"});
    EXPECT_TRUE(battle->isMenu);
    EXPECT_EQ(battle->CurrentState(), BattleState::Pause);
    EXPECT_EQ(Time::TimeScale(), 0.0f);

    menu->Close();
    Frame(2);
    EXPECT_FALSE(battle->isMenu);
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    EXPECT_EQ(Time::TimeScale(), 2.0f);
    EXPECT_FALSE(Menu());

    battle->MenuPopup(true);
    Frame(2);
    ASSERT_TRUE(Menu());
    battle->MenuPopup(true);
    Frame(2);
    EXPECT_FALSE(battle->isMenu) << "a second press closes the menu";
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    EXPECT_EQ(Time::TimeScale(), 2.0f);
    // Flag, state and speed are back within two frames, but the popup itself gets 500 ms of game
    // time to disappear.
    AdvanceGameMs(500);
    EXPECT_FALSE(Menu()) << "and its popup with it";
}

TEST_F(BattleHeader, RefusesTheMenuOutsidePlayAndOnTheUnclearedFirstStage) {
    Playing();
    Switching();
    battle->MenuPopup(true);
    Frame(2);
    EXPECT_FALSE(battle->isMenu) << "during a switch";
    EXPECT_FALSE(Menu());
    SwitchEnded();

    // Starts a second battle in the same test. Stage 1 counts as uncleared because Cleared was not
    // called for it, and Initialized points battle at the new scene's manager.
    Sortie(1, {9001});
    Initialized();
    ASSERT_TRUE(RunUntil([&] { return battle->IsBattleStart; }));
    // The tutorial page holds the battle short of Play, so without this the next wait would never
    // end well.
    Canvas()->Find("Tutorial_Battle(Clone)")->GetGameObject()->GetComponent<FakeTutorialPage>()->Close();
    ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Play; }));
    battle->MenuPopup(true);
    Frame(2);
    EXPECT_FALSE(battle->isMenu);
    EXPECT_FALSE(Menu());
    // Forced by hand, as the menu cannot be opened on this stage. Only with the flag set does a
    // closing call have something to change.
    battle->isMenu = true;
    battle->MenuPopup(false);
    EXPECT_TRUE(battle->isMenu) << "nothing in either direction";
}

TEST_F(BattleHeader, TheMenusRetireSendsTheRequestThenRetires) {
    Playing();
    battle->MenuPopup(true);
    Frame(2);
    auto menu = Menu();
    ASSERT_TRUE(menu);
    int requests = 0;
    FakeBattleMenuPopup::retireRequest = [&]() -> Task<> {
        // Counted before the delay, so a second request would show up even while the first is
        // still waiting.
        ++requests;
        co_await Delay(300);
    };
    // Left running: the time scale goes from the menu's 0 to 1 and the buttons lock before the
    // request has come back.
    auto retire = menu->Retire();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(battle->IsButtonLock);
    Await(menu->Retire());
    EXPECT_EQ(requests, 1) << "a second confirmation while the first is under way does nothing";
    Await(retire);
    // Cleared only after the retire has finished. The lambda refers to the local counter and is
    // held in a static, so it must not outlast the test.
    FakeBattleMenuPopup::retireRequest = nullptr;
    EXPECT_EQ(battle->CurrentState(), BattleState::Retire);
    EXPECT_FALSE(battle->IsButtonLock);
}

// Needs a loaded battle only for its canvas, so SetUp stops at LoadBattle and never initializes
// the battle.
class BattleServerState : public BattleHeader {
  protected:
    void SetUp() override {
        BattleHeader::SetUp();
        // Pins the wall clock, so that the day checks do not depend on when the tests run.
        SetWallClock(DateTime(2025, 3, 1, 3, 0, 0, DateTimeKind::Utc));
        UserManager::LastLogin = DateTimeOffset::Now();
        UIManager::RegisterVersionPopUps();
        // Bare popups are enough here, since the tests look only at the names of what appears.
        Content().RegisterResource(std::string(UIManager::kVersionAlertPopUp),
                                   SimplePopup::Prefab("VersionAlertPopUp", "", {}));
        Content().RegisterResource(std::string(UIManager::kNewDataPopUp), SimplePopup::Prefab("NewDataPopUp", "", {}));
        LoadBattle();
        clock = GameObject::Create("GameService")->AddComponent<GameTime>();
        // Lets the clock component start before a test writes its fields through SignedInHoursAgo.
        Frame();
    }
    // Moves the start back instead of letting time pass: 4.0 hours put startTime at -14400
    // seconds, 3.9 hours at -14040.
    void SignedInHoursAgo(double hours) {
        clock->serverTime = DateTime(2025, 3, 1, 10, 0, 0, DateTimeKind::Local);
        clock->startTime = static_cast<float>(-hours * 3600);
    }
    // Returns the names of the popups directly under the canvas in child order and removes them,
    // so that the next check starts with an empty canvas. Children without a PopupBase are left
    // alone.
    std::vector<std::string> TakePopups() {
        std::vector<std::string> names;
        auto canvas = Canvas();
        for (int i = 0; i < canvas->ChildCount(); ++i) {
            auto child = canvas->GetChild(i);
            if (!child || !child->GetGameObject()->GetComponent<PopupBase>()) continue;
            names.push_back(child->Name());
            // The loop goes on counting up after this, so it relies on the child keeping its place
            // until the Frame below.
            Destroy(child->GetGameObject());
        }
        Frame();
        return names;
    }
    Ref<GameTime> clock;
};

TEST_F(BattleServerState, ShowsTheFirstStoppingPopupUnderTheBattleCanvasWithoutTheDayChange) {
    // Each of the first three rows drops the flag that won the row before: MCP shows only
    // maintenance, CP only the version alert, P only the new data. A changed day shows nothing and
    // returns false, just like no flag.
    const struct {
        std::string state;  // M maintenance, C a newer client, P new data, D a changed day
        std::vector<std::string> popups;
        bool result;
    } cases[] = {
        {"MCP", {"MaintenancePopUp(Clone)"}, true},
        {"CP", {"VersionAlertPopUp(Clone)"}, true},
        {"P", {"NewDataPopUp(Clone)"}, true},
        {"D", {}, false},
        {"", {}, false},
    };
    for (const auto& c : cases) {
        auto has = [&](char flag) { return c.state.find(flag) != std::string::npos; };
        UserManager::IsMaintenance = has('M');
        UserManager::IsNewClient = has('C');
        UserManager::IsNewPatch = has('P');
        // The two sides of the day boundary: midnight itself still counts as today, one minute
        // earlier is 23:59 of the day before.
        const DateTimeOffset midnight(DateTime::Today());
        UserManager::LastLogin = has('D') ? midnight - TimeSpan::FromMinutes(1) : midnight;
        // Ten hours lie well beyond the four at which the next test gets its reminder, so a
        // play-time popup would have had a reason to show.
        SignedInHoursAgo(10);
        EXPECT_EQ(Await(BattleManager::VersionPopUp_Battle()), c.result) << c.state;
        EXPECT_EQ(TakePopups(), c.popups) << c.state << ": no play-time reminder in this check";
    }
}

// With AlertCount at 1 the reminder comes at exactly 4.0 hours but not at 3.9, and a shown
// reminder raises the count to 2. A refused one leaves the count as it was.
TEST_F(BattleServerState, RemindsOfThePlayTimeOnlyOnceItsHoursHavePassed) {
    UserManager::AlertCount = 1;
    SignedInHoursAgo(3.9);
    EXPECT_FALSE(Await(BattleManager::AlertCheck()));
    EXPECT_TRUE(TakePopups().empty());
    EXPECT_EQ(UserManager::AlertCount, 1);

    SignedInHoursAgo(4.0);
    // Fixes the random draw that picks the popup. 50 gives Cheat1 and 51, further down, gives
    // Cheat2, which are the two sides of the split.
    Rand().PushInt(50);
    EXPECT_TRUE(Await(BattleManager::AlertCheck()));
    EXPECT_EQ(TakePopups(), std::vector<std::string>{"Cheat1_PopUp(Clone)"});
    EXPECT_EQ(UserManager::AlertCount, 2);

    SignedInHoursAgo(6.0);
    Rand().PushInt(51);
    EXPECT_TRUE(Await(BattleManager::AlertCheck()));
    EXPECT_EQ(TakePopups(), std::vector<std::string>{"Cheat2_PopUp(Clone)"});
}

}  // namespace
