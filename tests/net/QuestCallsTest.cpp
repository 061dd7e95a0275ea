/*
 * These tests drive the quest and stage calls of Service against a scripted server. A table
 * describes each call with its request bytes, its answer and its variant of the common handling,
 * and shared loops check the records sent, the overlays, the copied flags and the log lines. The
 * end calls take the battle record from MissionSource and the stage from UserManager, so both have
 * to be set before such a call. The last test links start and end: the start answer goes through
 * Sortie::Begin, and the end request must repeat its stage and the drops collected.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/player/UserManager.h"
#include "net/MissionSource.h"
#include "net/QuestService.h"
#include "net/Result.h"
#include "net/Sortie.h"
#include "net/WireCodec.h"
#include "platform/base/Error.h"
#include "tests/support/HexBytes.h"
#include "tests/support/game/GameServerFixture.h"

namespace {

using plat::log::Level;

// Both serial numbers exceed 32 bits, so a narrowed field would change the request bytes. The
// numbers are also long enough to be searched for in the log.
constexpr std::int64_t kUserSN = 918273645546;
constexpr std::int64_t kStageSN = 5'000'000'123;
const std::string kToken = "quest-call-token-7f3a";
const std::string kFloat0 = "CA 00 00 00 00";
// The mission record as 13 elements: five float zeros, then 0, the unit change count of 2, three
// more zeros and three false flags.
const std::string kTwoChanges =
    "9D " + kFloat0 + " " + kFloat0 + " " + kFloat0 + " " + kFloat0 + " " + kFloat0 + " 00 02 00 00 00 C2 C2 C2";

class QuestCalls : public GameServerFixture {
  protected:
    std::shared_ptr<BattleMissionData> mission = std::make_shared<BattleMissionData>();

    void SetUp() override {
        GameServerFixture::SetUp();
        SignInPlayer(kUserSN, kToken);
        UserManager::SallyStageID = 15;
        UserManager::SallyStageSN = kStageSN;
        UserManager::MissionDropData.clear();
        mission->UnitChangeCount = 2;
        MissionSource::Set(mission);
    }

    void TearDown() override {
        // Remove goes by the address of the record, so it has no effect when a test has already
        // removed it.
        MissionSource::Remove(mission.get());
        GameServerFixture::TearDown();
    }

    // The last request record that reached the server, as its bytes.
    std::string LastRecord() {
        const auto requests = server.Requests();
        // Gives readable text for a comparison when nothing was sent, where following the pointers
        // would fail.
        if (requests.empty() || !requests.back().Envelope || !requests.back().Envelope->Req) return "none";
        WireWriter w;
        requests.back().Envelope->Req->WriteRecord(w);
        return ToHex(w.Finish());
    }
};

// How a call varies the frame: the rejected-token path, the flag copy on success, and its failure lines.
struct Variant {
    // When false, the rejected token is treated like any other failure, with the overlay and the
    // log lines.
    bool RejectedToken;
    // When true, a result of 0 copies the answer's patch, version and maintenance flags to
    // UserManager.
    bool CopiesFlags;
    // Selects the lines that FailureLines expects: the call's name alone, the name followed by the
    // result, or the code at info level before the name.
    enum { Name, NameAndResult, CodeThenName } Failure;
};

// A call made, with its variant, what the test scripts for its answer, and the request record it sends with
// the party slot 2 and the sortie of the fixture.
struct Call {
    std::string Name;
    Variant Frame;
    // With ownRecord false, the answer carries the response type of a different call.
    std::function<void(GameTestServer&, std::int16_t, bool ownRecord)> Script;
    std::function<plat::Task<bool>()> Make;  // resolves to whether the call gave its record
    std::string Request;
};

// Other is a valid response of the wrong type, which lets a test combine a successful result with
// a record that the call cannot use.
template <class Req, class Res, class Other>
std::function<void(GameTestServer&, std::int16_t, bool)> Answer() {
    return [](GameTestServer& server, std::int16_t result, bool ownRecord) {
        auto& script = server.On<Req>();
        if (ownRecord) {
            script.Reply(result, Res{});
        } else {
            script.Reply(result, Other{});
        }
        // The three flags are set whatever the result, so a call that must not copy them is tested
        // against values that would show.
        script.Flags({.IsNewPatch = true, .IsNewVersion = true, .IsMaintenance = true});
    };
}

// Reduces calls with different response types to one signature, so that a single table can hold
// them. The coroutine reaches make through the closure, so the function object has to stay alive
// while its task is awaited.
template <class Make>
std::function<plat::Task<bool>()> Gives(Make make) {
    return [make]() -> plat::Task<bool> {
        auto task = make();
        auto record = co_await task;
        co_return record != nullptr;
    };
}

std::vector<Call> AllCalls() {
    // Four elements shared by the end requests: stage 15, the stage serial number as a 64-bit
    // integer, an empty drop list and the mission record.
    const std::string sortie = "0F CF 00 00 00 01 2A 05 F2 7B 90 " + kTwoChanges;
    // The request strings begin with the array header and the protocol ID. MainQuestEnd, for
    // example, is 98 for eight elements, CD 04 00 for 1024, 01 for the clear, the four sortie
    // elements, 25 for 37 seconds and 0.5 as a float.
    return {
        {"MainQuestStart",
         {true, true, Variant::Name},
         Answer<MainQuestStartReq, MainQuestStartRes, DailyQuestStartRes>(),
         Gives([] { return Service::MainQuestStart(15); }),
         "93 CD 03 FF 0F 02"},
        {"MainQuestEnd",
         {true, true, Variant::NameAndResult},
         Answer<MainQuestEndReq, MainQuestEndRes, DailyQuestEndRes>(),
         Gives([] { return Service::MainQuestEnd(BattleResult::Clear, 37, 0.5f); }),
         "98 CD 04 00 01 " + sortie + " 25 CA 3F 00 00 00"},
        {"DailyQuestGet",
         {true, true, Variant::Name},
         Answer<DailyQuestGetReq, DailyQuestGetRes, MainQuestStartRes>(),
         Gives([] { return Service::DailyQuestGet(); }),
         "91 CD 04 0F"},
        {"DailyQuestStart",
         {true, true, Variant::Name},
         Answer<DailyQuestStartReq, DailyQuestStartRes, MainQuestStartRes>(),
         Gives([] { return Service::DailyQuestStart(100001); }),
         "93 CD 04 10 CE 00 01 86 A1 02"},
        {"DailyQuestEnd",
         {false, false, Variant::NameAndResult},
         Answer<DailyQuestEndReq, DailyQuestEndRes, MainQuestEndRes>(),
         Gives([] { return Service::DailyQuestEnd(BattleResult::Clear); }),
         "98 CD 04 11 01 " + sortie + " 00 " + kFloat0},
        {"MainStageStart",
         {false, false, Variant::Name},
         Answer<MainStageStartReq, MainStageStartRes, MainQuestStartRes>(),
         Gives([] { return Service::MainStageStart(3); }),
         "93 CD 03 E9 03 02"},
        {"MainStageEnd",
         {false, false, Variant::CodeThenName},
         Answer<MainStageEndReq, MainStageEndRes, MainQuestEndRes>(),
         Gives([] { return Service::MainStageEnd(BattleResult::Retire); }),
         "96 CD 03 EA 03 " + sortie},
    };
}

TEST_F(QuestCalls, SendTheirRecordsFromThePartySlotTheSortieAndTheBattle) {
    UserManager::PartySelectSlot = 2;
    for (const auto& call : AllCalls()) {
        SCOPED_TRACE(call.Name);
        call.Script(server, 0, true);
        EXPECT_TRUE(Await(call.Make()));
        // Converting the expected text to bytes and back gives it the same spacing as the recorded
        // one.
        EXPECT_EQ(LastRecord(), ToHex(Hex(call.Request)));
    }
}

TEST_F(QuestCalls, AGameOverSendsTimeAndRateAsMinusOne) {
    server.On<MainQuestEndReq>().Reply(0, MainQuestEndRes{});
    Await(Service::MainQuestEnd(BattleResult::GameOver, -1, -1.0f));
    // The 90 is the empty drop list. After the mission record come FF for the time of -1 and BF 80
    // 00 00, which is -1.0 as a float.
    EXPECT_TRUE(LastRecord().ends_with(" 90 " + ToHex(Hex(kTwoChanges)) + " FF CA BF 80 00 00")) << LastRecord();
}

std::vector<std::pair<Level, std::string>> FailureLines(const Call& call, std::int16_t result) {
    const std::string code = std::to_string(result);
    const std::string name(NameOf(static_cast<Result>(result)));
    switch (call.Frame.Failure) {
        case Variant::NameAndResult:
            // A code without a name is logged as its number, so 77 gives the line "77" after the
            // call's name.
            return {{Level::Error, call.Name}, {Level::Error, name.empty() ? code : name}};
        case Variant::CodeThenName:
            return {{Level::Info, code}, {Level::Error, call.Name}};
        case Variant::Name:
            break;
    }
    return {{Level::Error, call.Name}};
}

// Runs the seven calls through five outcomes. The expected values are computed from the variant,
// so a new call needs no more than a table entry.
TEST_F(QuestCalls, ResolveLogAndShowTheOverlayByTheirVariantOfTheFrame) {
    struct Outcome {
        std::string Name;
        std::int16_t Result;
        bool OwnRecord;
    };
    const std::vector<Outcome> outcomes = {
        {"success with the call's record", 0, true},
        {"success with a record of another call", 0, false},
        {"rejected token", -1043, true},
        {"a rule failure", -1001, true},
        {"a code that names no result", 77, false},
    };
    for (const auto& call : AllCalls()) {
        for (const auto& outcome : outcomes) {
            SCOPED_TRACE(call.Name + ": " + outcome.Name);
            // The calls set these flags without resetting them, so a copy made by an earlier run
            // would hide a missing one.
            UserManager::IsNewPatch = UserManager::IsNewClient = UserManager::IsMaintenance = false;
            Log().Clear();
            call.Script(server, outcome.Result, outcome.OwnRecord);

            const bool gave = Await(call.Make());
            AdvanceGameMs(1100);  // past the overlay's shortest showing

            const bool success = outcome.Result == 0;
            // The same code counts as an ordinary failure for the calls whose variant has no
            // rejected-token path.
            const bool rejected = outcome.Result == -1043 && call.Frame.RejectedToken;
            EXPECT_EQ(gave, success && outcome.OwnRecord);
            EXPECT_EQ(connecting->IsShown(), !success && !rejected);
            EXPECT_EQ(loading->IsAuth(), rejected);
            // Depends on the result alone: an answer of 0 with another call's record still copies
            // the flags, although the call gives no record.
            const bool copied = success && call.Frame.CopiesFlags;
            EXPECT_EQ(UserManager::IsNewPatch, copied);
            EXPECT_EQ(UserManager::IsNewClient, copied);
            EXPECT_EQ(UserManager::IsMaintenance, copied);
            // A successful result with the wrong record is silent too, and so is the rejected
            // token where it has its own path.
            const auto expectedLines =
                success || rejected ? std::vector<std::pair<Level, std::string>>{} : FailureLines(call, outcome.Result);
            EXPECT_EQ(Lines(), expectedLines);
            // The token and both serial numbers pass through these calls and must not appear in
            // the log.
            Log().ExpectNoSecrets({kToken, std::to_string(kUserSN), std::to_string(kStageSN)});

            // An overlay left up by a failure would make the checks of the next run meaningless.
            if (connecting->IsShown()) HideOverlay();
            if (rejected) FreshLoading();
        }
    }
}

TEST_F(QuestCalls, AnEndCallOutsideABattleFailsBeforeShowingOrSendingAnything) {
    MissionSource::Remove(mission.get());
    const std::vector<std::function<plat::Task<bool>()>> ends = {
        Gives([] { return Service::MainQuestEnd(BattleResult::Retire, -1, -1.0f); }),
        Gives([] { return Service::DailyQuestEnd(BattleResult::Clear); }),
        Gives([] { return Service::MainStageEnd(BattleResult::Clear); }),
    };
    for (const auto& end : ends) {
        // The missing battle record is noticed before the connecting overlay is raised, so no
        // overlay is left behind.
        EXPECT_THROW(Await(end()), plat::NullReferenceError);
        EXPECT_FALSE(connecting->IsShown());
    }
    EXPECT_TRUE(server.Requests().empty());

    // A battle scene that ends after the next one has started leaves the new record in place.
    auto next = std::make_shared<BattleMissionData>();
    MissionSource::Set(next);
    // The old scene removes its own record, and since that is no longer the current one, the new
    // record stays.
    MissionSource::Remove(mission.get());
    EXPECT_EQ(MissionSource::Current(), next);
    MissionSource::Remove(next.get());
    EXPECT_EQ(MissionSource::Current(), nullptr);
}

TEST_F(QuestCalls, ASortieRunsFromItsStartAnswerToItsEndRequest) {
    // The main and daily start answers share these fields, so one value is prepared here and
    // copied into both.
    SortieStartFields sortie;
    sortie.Units = {std::make_shared<UnitData>(UnitData{11}), std::make_shared<UnitData>(UnitData{12}),
                    std::make_shared<UnitData>(UnitData{13})};
    auto enemy = std::make_shared<BattleEnemyData>();
    enemy->EnemyID = 40;
    enemy->Drop = {std::make_shared<DropData>(DropData{7001, 300, 1, 0}),
                   std::make_shared<DropData>(DropData{7002, 301, 2, 0})};
    enemy->Coin = std::make_shared<DropData>(DropData{7003, 0, 0, 50});
    sortie.Enemies = RecordList<BattleEnemyData>{enemy};
    sortie.StageSN = 6'000'000'042;
    MainQuestStartRes mainStart;
    // Assigns the shared base part and leaves the other fields of the response as they are.
    static_cast<SortieStartFields&>(mainStart) = sortie;
    DailyQuestStartRes dailyStart;
    static_cast<SortieStartFields&>(dailyStart) = sortie;
    server.On<MainQuestStartReq>().Reply(0, mainStart);
    server.On<DailyQuestStartReq>().Reply(0, dailyStart);
    server.On<MainQuestEndReq>().Reply(0, MainQuestEndRes{});
    server.On<DailyQuestEndReq>().Reply(0, DailyQuestEndRes{});

    // One stage on either side of Sortie::IsDailyStage: 12 goes through the main quest calls and
    // 100012 through the daily ones.
    for (const int stageID : {12, 100012}) {
        SCOPED_TRACE(stageID);
        std::shared_ptr<SortieStartFields> started;
        if (Sortie::IsDailyStage(stageID)) {
            started = Await(Service::DailyQuestStart(stageID));
        } else {
            started = Await(Service::MainQuestStart(stageID));
        }
        ASSERT_NE(started, nullptr);
        // Begin stores the stage, its serial number and the enemies in UserManager, where the
        // battle and the end call find them.
        ASSERT_TRUE(Sortie::Begin(stageID, *started));
        ASSERT_EQ(UserManager::MissionEnemyData.size(), 1u);

        // The battle: a fresh record, two changes, the enemy's drops and coin taken.
        UserManager::MissionDropData.clear();
        *mission = BattleMissionData{};
        mission->UnitChangeCount = 2;
        const auto& beaten = UserManager::MissionEnemyData[0];
        for (const auto& drop : beaten->Drop) UserManager::MissionDropData.push_back(drop->DropSN);
        // The coin counts as a drop when it holds money. With 50 it adds 7003 after the two
        // ordinary drops, and that order is expected in the request.
        if (beaten->Coin && beaten->Coin->MoneyCount > 0) UserManager::MissionDropData.push_back(beaten->Coin->DropSN);

        SortieEndFields sent;
        // Uses the stage that Begin stored and not the loop variable, so the choice of the end
        // call is tested as well.
        if (Sortie::IsDailyStage(UserManager::SallyStageID)) {
            ASSERT_NE(Await(Service::DailyQuestEnd(BattleResult::Clear)), nullptr);
            const auto req = server.RequestsOf<DailyQuestEndReq>().back();
            // DailyQuestEnd takes no time or rate, and its request carries zeros, not the -1 that
            // marks a lost main quest.
            EXPECT_EQ(req->Time, 0);
            EXPECT_EQ(req->HpRate, 0.0f);
            sent = *req;
        } else {
            // The fraction is cut off, not rounded: 37.9 seconds become 37.
            const int clearTime = Sortie::ClearTime(37.9f);
            const float hpRate = Sortie::HpRate(1.0f, 0.5f, 0.0f);
            ASSERT_NE(Await(Service::MainQuestEnd(BattleResult::Clear, clearTime, hpRate)), nullptr);
            const auto req = server.RequestsOf<MainQuestEndReq>().back();
            EXPECT_EQ(req->Time, 37);
            EXPECT_EQ(req->HpRate, 0.5f);
            sent = *req;
        }
        EXPECT_EQ(sent.BattleResult, BattleResult::Clear);
        EXPECT_EQ(sent.StageID, stageID);
        EXPECT_EQ(sent.StageSN, 6'000'000'042);
        EXPECT_EQ(sent.DropSNs, (std::vector<std::int64_t>{7001, 7002, 7003}));
        ASSERT_NE(sent.Mission, nullptr);
        EXPECT_EQ(sent.Mission->UnitChangeCount, 2);
    }
    // One request of each kind shows that neither stage was also reported through the other's
    // call.
    EXPECT_EQ(server.RequestsOf<MainQuestEndReq>().size(), 1u);
    EXPECT_EQ(server.RequestsOf<DailyQuestEndReq>().size(), 1u);
}

}  // namespace
