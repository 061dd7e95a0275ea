/*
 * Puts the calls that start a battle from a main quest, an event quest and a stage through the
 * shared failure table, one call per test. A site lists, in order, a label, a step that opens the
 * popup, the server script of the request, a step that scripts a good answer, the press of play,
 * and one predicate each for the opened battle and for nothing having been kept. The fixture
 * template supplies the good answer and both predicates on top of the screen it is given. The
 * steps share the popup through a local captured by reference, so it has to be assigned in the
 * opening step before the later ones read it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/master/ClientStageData.h"
#include "data/player/MainStageData.h"
#include "data/player/UnitData.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "quests/StageQuestPopup.h"
#include "tests/quests/EventScreen.h"
#include "tests/support/game/CallFailureTable.h"

namespace {

// Each start opens the battle when it works, so each has a test of its own; the event page's tables are not
// the area's, so the event quest has its own screen.
template <class Screen>
class StartCallFailures : public Screen {
  protected:
    void SetUp() override {
        Screen::SetUp();
        this->OpenHome();
        // NoSortie reads 0 as "no sortie kept", so an id left in this static field by an earlier
        // test would make it fail.
        UserManager::SallyStageID = 0;
    }
    void TearDown() override {
        ClientStageData::Unload();
        // MainStage is static; the record the stage test stores there would otherwise still be
        // present in the next test.
        UserManager::MainStage.clear();
        Screen::TearDown();
    }

    // Builds a small good answer with one default unit and one default enemy. It works for all
    // three responses because they share the field names Units, Enemies and StageSN. The serial
    // number is what InBattle later looks for.
    template <class Res>
    static Res Started(std::int64_t stageSN) {
        Res res;
        res.Units.push_back(std::make_shared<UnitData>());
        res.Enemies = RecordList<BattleEnemyData>{std::make_shared<BattleEnemyData>()};
        res.StageSN = stageSN;
        return res;
    }
    // True once the battle director has been initialised, the Battle scene is active and the
    // stored serial is the one from the scripted answer. Each test uses its own serial (777, 555,
    // 4242).
    static bool InBattle(std::int64_t stageSN) {
        return Screen::Director::initialized > 0 && plat::SceneManager::GetActiveScene().Name() == "Battle" &&
               UserManager::SallyStageSN == stageSN;
    }
    // Nothing of a sortie is kept and the battle is not opened.
    static bool NoSortie() {
        return UserManager::SallyStageID == 0 && UserManager::MissionUnitData.empty() &&
               plat::SceneManager::GetActiveScene().Name() != "Battle";
    }
    // The quest popup's play button, as the player presses it.
    template <class Popup>
    void Play(const plat::Ref<Popup>& popup) {
        // ASSERT_TRUE returns from Play at once, so a popup that did not open is not dereferenced
        // on the next line.
        ASSERT_TRUE(popup);
        ASSERT_TRUE(this->Click(popup->PlayButton));
        SettleCalls(*this);
    }
    // The connecting overlay a failed start leaves up takes no touches; the next call's answer hides it.
    void Table(const CallSite& site) {
        RunCallFailureTable({site}, this->Log(), [&] {
            EXPECT_FALSE(this->home->Panel->Enabled()) << "the blocking panel stays up";
            EXPECT_FALSE(this->loading->GetGameObject()->ActiveSelf()) << "the loading overlay stays up";
        });
    }
};

using QuestCallFailures = StartCallFailures<QuestScreen>;

class EventCallFailures : public StartCallFailures<EventScreen> {
  protected:
    void SetUp() override {
        StartCallFailures<EventScreen>::SetUp();
        // EventScreen::SetUp empties the player's lists, so these records can only be added after
        // it has run.
        PlayerCategory(1, true, 3);
        PlayerQuest(100001, true, false);
        PlayerQuest(100002, true, false);
        PlayerQuest(100003, true, true);
    }
};

TEST_F(QuestCallFailures, AFailedMainQuestStartKeepsThePopupAndTheNextTryOpensTheBattle) {
    plat::Ref<QuestPopup> quest;
    // The assignment inside ASSERT_TRUE is intended: it stores the popup for the later steps and
    // fails the opening step if there is none.
    Table({"a main quest (MainQuestStart)", [&] { ASSERT_TRUE(quest = OpenPopup(1)); },
           [&]() -> GameTestServer::Script& { return server.On<MainQuestStartReq>(); },
           [&] { server.On<MainQuestStartReq>().Reply(0, Started<MainQuestStartRes>(777)); }, [&] { Play(quest); },
           [&] { return InBattle(777); }, [&] { return quest && quest->PlayButton->Interactable() && NoSortie(); }});
}

TEST_F(EventCallFailures, AFailedEventQuestStartKeepsThePopupAndTheNextTryOpensTheBattle) {
    plat::Ref<QuestPopup_Daily> daily;
    Table({"an event quest (DailyQuestStart)", [&] { ASSERT_TRUE(daily = OpenPopup(100001)); },
           [&]() -> GameTestServer::Script& { return server.On<DailyQuestStartReq>(); },
           [&] { server.On<DailyQuestStartReq>().Reply(0, Started<DailyQuestStartRes>(555)); }, [&] { Play(daily); },
           [&] { return InBattle(555); }, [&] { return daily && daily->PlayButton->Interactable() && NoSortie(); }});
}

TEST_F(QuestCallFailures, AFailedStageStartKeepsThePopupAndTheNextTryOpensTheBattle) {
    plat::Ref<stage::QuestPopup> stagePopup;
    Table({"a stage (MainStageStart)",
           [&] {
               // No screen is walked through here: the popup component is put on a bare object and
               // given its record and table row by hand. The same record also goes into MainStage
               // under its stage id.
               stagePopup = plat::GameObject::Create("StagePopup")->AddComponent<stage::QuestPopup>();
               auto record = std::make_shared<MainStageData>();
               record->StageID = 1;
               UserManager::MainStage[1] = record;
               ClientStageData::Data row;
               row.StageID = 1;
               row.BattleType = 1;
               Await(stagePopup->Init(record, row));
           },
           [&]() -> GameTestServer::Script& { return server.On<MainStageStartReq>(); },
           [&] { server.On<MainStageStartReq>().Reply(0, Started<MainStageStartRes>(4242)); },
           [&] {
               // Play is called directly and its task let go, because this popup is not pressed
               // through a button; SettleCalls then lets the call run its course.
               stagePopup->Play().Forget();
               SettleCalls(*this);
           },
           [&] { return InBattle(4242); }, [&] { return stagePopup && NoSortie(); }});
}

}  // namespace
