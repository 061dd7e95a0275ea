/*
 * Checks how the service frame treats an answer for each kind of call: what the caller gets back,
 * when the connecting overlay goes away, what is logged and which update flags reach UserManager.
 * Expected outcomes, packed into short cells, are compared with what happens when a scripted
 * server answers each entry of kServiceCalls. Overlay, log and flags are shared state, so they are
 * reset before each case. Two smaller tests cover overlapping calls and flags that stay set.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/player/UserManager.h"
#include "net/PartyUnitRecords.h"
#include "net/RpcError.h"
#include "net/Service.h"
#include "net/ServiceCalls.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "tests/support/game/GameServerFixture.h"

using plat::log::Level;

namespace {

constexpr const char* kToken = "tok-7f3a9e";
constexpr const char* kUserID = "uid-55c1b0";
constexpr std::int64_t kUserSN = 918273645;
// One frame is 0.1 s of game time, so 0.9 s and 1.0 s, the two moments checked around the
// overlay's minimum, are one frame apart.
constexpr std::int64_t kStepMicros = 100'000;

// What one answer does, written as the calls' own descriptions state it:
//   resolution  R the call's own record   - nothing   X the call fails
//   overlay     S stays shown   h hidden once the 1.0 s minimum is over   H hidden at once
//   then        A sign-in-again overlay   L logs the call name   N the name, then the result's name
//               C the result's number (information), then the name   F all three flags   M maintenance only
// Every call runs with the overlay already shown by another operation more than 1.0 s before.
struct Expected {
    std::vector<std::string_view> Calls;
    // results 0, 1, -7, -1043, 99, -1018 with the call's own record; 0 with another call's record; 0 with none
    std::vector<std::string_view> Cells;
};

// Calls share a row only while all eight cells agree; a call whose behaviour changes needs a row
// of its own. As an example, TicketExchange's third cell, XS, belongs to result -7: the call
// faults and the overlay stays.
const std::vector<Expected> kExpected = {
    {{"StartUp"}, {"RSF", "RSF", "-SLF", "-SLF", "-SLF", "-SLF", "-SF", "-SF"}},
    {{"UserRegist", "UserRegist1", "KiyakuUp", "PlayerNameUp", "ProductListGet", "ProductCheck", "BalanceGet"},
     {"RS", "-SL", "-SL", "-SL", "-SL", "-SL", "-S", "-S"}},
    {{"Auth"}, {"RhF", "-SLF", "-SLF", "-SLF", "-SLF", "-SLF", "-hF", "-hF"}},
    {{"Start", "Auth1", "ReAuth"}, {"RhF", "-SL", "-SL", "-SL", "-SL", "-SL", "-hF", "-hF"}},
    {{"BirthUp", "PassivePointResetCoin", "PassivePointResetMoney"},
     {"RS", "RSL", "RSL", "-HA", "RSL", "RSL", "-S", "-S"}},
    {{"Alive"}, {"-SM", "-SM", "-SM", "-SM", "-SM", "-SM", "-SM", "-SM"}},
    {{"ServerTimeGet", "MainStageStart", "FavoriteUnitChange", "TrainingCheckTime1", "DailyMissionReward"},
     {"Rh", "-SL", "-SL", "-SL", "-SL", "-SL", "-h", "-h"}},
    {{"PlayerNameChange"}, {"RS", "RSLF", "RSLF", "RSLF", "RSLF", "RSLF", "-S", "-S"}},
    {{"ProductCharge"}, {"RS", "-SL", "RS", "-SL", "-SL", "-SL", "-S", "-S"}},
    {{"MainStageEnd"}, {"Rh", "-SC", "-SC", "-SC", "-SC", "-SC", "-h", "-h"}},
    {{"MainQuestStart", "DailyQuestGet", "DailyQuestStart", "UnitReinforce", "UnitAwakening"},
     {"RhF", "-SL", "-SL", "-hA", "-SL", "-SL", "-hF", "-hF"}},
    {{"MainQuestEnd"}, {"RhF", "-SN", "-SN", "-hA", "-SN", "-SN", "-hF", "-hF"}},
    {{"DailyQuestEnd"}, {"Rh", "-SN", "-SN", "-SN", "-SN", "-SN", "-h", "-h"}},
    {{"PartyUp"}, {"RS", "-SL", "-SL", "-HA", "-SL", "-SL", "-S", "-S"}},
    {{"PartyNameChange"}, {"Rh", "-hL", "-hL", "-hA", "-hL", "-hL", "-h", "-h"}},
    {{"TicketExchange"}, {"RS", "RSLF", "XS", "-HA", "RSLF", "XS", "-S", "-S"}},
    {{"LibraryUnitGet", "LibraryEnemyGet", "LibraryWeaponGet", "LibraryUnitUp", "LibraryEnemyUp", "LibraryWeaponUp"},
     {"Rh", "Rh", "Rh", "Rh", "Rh", "Rh", "-h", "-h"}},
    {{"HouseLevelUp", "HouseBuffGet", "HouseBuffUse", "HouseRentOpen"},
     {"Rh", "Rh", "Rh", "-hA", "Rh", "Rh", "-h", "-h"}},
    {{"HouseGet"}, {"RhF", "RhF", "RhF", "-hAF", "RhF", "RhF", "-hF", "-hF"}},
    {{"TrainingUnitUp", "TrainingCheckTime", "GachaPlay"}, {"Rh", "-SL", "-SL", "-hA", "-SL", "-SL", "-h", "-h"}},
    {{"PassiveRankUp", "SkillTreeLevelUp", "PresentBoxGet", "PresentReceive", "PresentAllReceive", "RankingGet"},
     {"RS", "RSLF", "RSLF", "-HA", "RSLF", "RSLF", "-S", "-S"}},
    {{"GachaCheck"}, {"Rh", "-SL", "-SL", "-hA", "-SL", "-SL", "Xh", "Xh"}},
    {{"PlayerPropertyUp"}, {"RS", "RSL", "RSL", "RSL", "RSL", "RSL", "-S", "-S"}},
    {{"TutorialGachaPlay"}, {"Rh", "-SL", "-SL", "-SL", "-SL", "-SL", "Xh", "Xh"}},
    {{"TutorialGachaCommit", "TutorialGachaUnitIDGet"}, {"RS", "RS", "-SL", "-SL", "RS", "-SL", "-S", "-S"}},
};

struct Answer {
    std::string Name;
    std::function<void(GameTestServer::Script&)> Script;
    std::int16_t Result = 0;
    bool Transport = false;  // the call fails before any answer: every call fails and lowers what it raised
    std::string Failure;     // what the frame logs of such a failure: the call, then what went wrong
};

// Raised on every answer that can be decoded, so the flags found in UserManager afterwards show
// which ones the call copies: all three for F, maintenance alone for M.
constexpr EnvelopeFlags kAllFlags{.IsNewPatch = true, .IsNewVersion = true, .IsMaintenance = true};

// The lambda is stored and run later, so it captures result by value; a reference to the parameter
// would dangle.
Answer Own(std::int16_t result) {
    return {"result " + std::to_string(result),
            [result](auto& s) { s.Reply(result, FavoriteUnitChangeRes{}).Flags(kAllFlags); }, result, false, ""};
}

// The first eight entries follow the order of the cells in kExpected, since CellOf is given this
// index; inserting or reordering one shifts the expectations. The last two fail in transport and
// use no cell.
const std::vector<Answer> kAnswers = {
    Own(0),
    Own(1),
    Own(-7),
    Own(-1043),
    Own(99),
    Own(-1018),
    {"another call's record", [](auto& s) { s.Reply(0, ServerTimeGetRes{}).Flags(kAllFlags); }, 0, false, ""},
    {"no record", [](auto& s) { s.Reply(0).Flags(kAllFlags); }, 0, false, ""},
    {"a transport error", [](auto& s) { s.Status(plat::rpc::StatusCode::Internal, "boom"); }, 0, true,
     "HouseLevelUp: /IGameService/Request failed: Internal"},
    {"an undecodable body", [](auto& s) { s.Raw("\xc1"); }, 0, true,
     "HouseLevelUp: the answer cannot be read at ProtocolRes: expected an array, found the invalid byte 0xc1"},
};

// Gives an empty view for a call with no row, which the test reports by name. With a known call,
// at() throws if the row is too short for the index.
std::string_view CellOf(std::string_view call, std::size_t answer) {
    for (const auto& row : kExpected)
        for (auto name : row.Calls)
            if (name == call) return row.Cells.at(answer);
    return {};
}

// Starts at the third character because the first two are the fixed resolution and overlay places;
// a two-character cell such as RS therefore gives false.
bool Has(std::string_view cell, char c) {
    return cell.find(c, 2) != std::string_view::npos;
}

class ServiceFrame : public GameServerFixture {
  protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        SetFrameStep(kStepMicros);
        SignInPlayer(kUserSN, kToken);
        UserManager::UserID = kUserID;
    }

    void AdvanceGameTo(std::int64_t micros) {
        while (plat::Time::GameMicros() < micros) Frame();
    }

    void ResetForCall() {
        FreshLoading();
        // Lowered by hand because copying an answer only raises flags; one left from the previous
        // case would pass for this one's.
        UserManager::IsNewPatch = UserManager::IsNewClient = UserManager::IsMaintenance = false;
        // The minimum of this earlier showing has to run out before the call starts, or it would
        // hide whether the call applies its own.
        connecting->On();
        AdvanceGameMs(1000);
        // Cleared last, so lines logged during the setup do not count.
        Log().Clear();
    }
};

std::vector<std::string> ExpectedErrors(std::string_view cell, std::int16_t result) {
    std::vector<std::string> lines;
    // The record every row sends carries 1005: the name comes from the request's own record.
    if (Has(cell, 'L') || Has(cell, 'N') || Has(cell, 'C')) lines.push_back("HouseLevelUp");
    if (Has(cell, 'N')) {
        const std::map<int, std::string> names = {
            {1, "VersionDiff"}, {-7, "-7"}, {-1043, "AuthTokenMissMatch"}, {99, "Error"}, {-1018, "PlayerUpdateError"}};
        // The result -7 is logged as its digits. at() throws on a result not listed here, so a new
        // answer with an N cell needs an entry.
        lines.push_back(names.at(result));
    }
    return lines;
}

// Sends the same FavoriteUnitChangeReq under each call's ID, so differences between rows come from
// the call and not from the record. MainQuestEnd answered with 1 has the cell -SN: no record,
// overlay still shown, and the error lines HouseLevelUp and VersionDiff.
TEST_F(ServiceFrame, EveryCallResolvesLogsShowsAndCopiesAsItsVariantWordsSay) {
    for (const auto& call : kServiceCalls) {
        const std::string_view name = NameOf(call.Call);
        ASSERT_FALSE(CellOf(name, 0).empty()) << "no expectation for " << name;
        for (std::size_t a = 0; a < kAnswers.size(); ++a) {
            const auto& answer = kAnswers[a];
            const bool raises = call.Overlay == OverlayMode::Full || call.Overlay == OverlayMode::OnAnswer;
            // Transport failures need no table entry, as the outcome depends on the overlay mode
            // alone. A call that raises the overlay takes it down after the minimum (Xh); any
            // other leaves the earlier showing in place (XS).
            const std::string_view cell = answer.Transport ? std::string_view(raises ? "Xh" : "XS") : CellOf(name, a);
            SCOPED_TRACE(std::string(name) + " answered with " + answer.Name + ": " + std::string(cell));
            ResetForCall();
            answer.Script(server.On<FavoriteUnitChangeReq>());

            auto build = [] {
                auto req = std::make_shared<FavoriteUnitChangeReq>();
                req->UnitID = 42;
                return req;
            };
            const std::int64_t start = plat::Time::GameMicros();
            auto task = Service::Send<FavoriteUnitChangeRes>(call.Call, build);
            ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); }, 50));

            switch (cell[0]) {
                case 'X':
                    EXPECT_TRUE(task.IsFaulted());
                    break;
                case 'R':
                case '-': {
                    ASSERT_FALSE(task.IsFaulted());
                    const auto& reply = task.Result();
                    // A dash cell still completes without a fault. Record is null even when Code
                    // is 0, as with another call's record, so a caller has to test Record and not
                    // Code alone.
                    EXPECT_EQ(reply.Record != nullptr, cell[0] == 'R');
                    EXPECT_EQ(reply.Answer == nullptr, Has(cell, 'A')) << "nothing after the rejected-token path";
                    EXPECT_EQ(reply.Code, answer.Result);
                    break;
                }
            }
            // Both S and h count as shown at this point; only H has gone already.
            EXPECT_EQ(connecting->IsShown(), cell[1] != 'H') << "when the answer is in";
            AdvanceGameTo(start + 900'000);
            EXPECT_EQ(connecting->IsShown(), cell[1] != 'H') << "within the minimum";
            AdvanceGameTo(start + 1'000'000);
            EXPECT_EQ(connecting->IsShown(), cell[1] == 'S') << "once the minimum is over";

            EXPECT_EQ(loading->IsAuth(), Has(cell, 'A'));
            // Whole lists are compared, so an extra error line fails just as a missing one does.
            EXPECT_EQ(Log().Lines(Level::Error), answer.Transport ? std::vector<std::string>{answer.Failure}
                                                                  : ExpectedErrors(cell, answer.Result));
            const auto infos =
                Has(cell, 'C') ? std::vector<std::string>{std::to_string(answer.Result)} : std::vector<std::string>{};
            EXPECT_EQ(Log().Lines(Level::Info), infos);
            EXPECT_EQ(UserManager::IsMaintenance, Has(cell, 'F') || Has(cell, 'M'));
            EXPECT_EQ(UserManager::IsNewPatch, Has(cell, 'F'));
            EXPECT_EQ(UserManager::IsNewClient, Has(cell, 'F'));
            Log().ExpectNoSecrets({kToken, kUserID, std::to_string(kUserSN)});
        }
    }
}

// Both requests must be with the server before either is answered: Hold keeps the answers back,
// each wait confirms an arrival, and Release lets them go. By then lastReq belongs to Alive, so
// the single error line shows that a failing call is named from its own request.
TEST_F(ServiceFrame, AnOverlappedFailureNamesItsOwnCallAndLastReqHoldsTheLastSent) {
    server.On<FavoriteUnitChangeReq>().Reply(99);
    server.Hold();
    auto build = [] { return std::make_shared<FavoriteUnitChangeReq>(); };
    auto favorite = Service::Send<FavoriteUnitChangeRes>(ProtocolID::FavoriteUnitChange, build);
    ASSERT_TRUE(server.WaitForRequests(1));
    auto alive = Service::Alive();
    ASSERT_TRUE(server.WaitForRequests(2));
    server.Release();
    Await(favorite);
    Await(alive);

    EXPECT_EQ(Log().Lines(Level::Error), std::vector<std::string>{"HouseLevelUp"});
    ASSERT_TRUE(Service::lastReq);
    EXPECT_TRUE(ProtocolCast<AliveReq>(Service::lastReq->Req));
}

TEST_F(ServiceFrame, VersionCheckSetsFlagsAndNeverClearsThem) {
    ProtocolRes res;
    res.IsNewVersion = true;
    Service::VersionCheck(res);
    EXPECT_FALSE(UserManager::IsNewPatch);
    EXPECT_TRUE(UserManager::IsNewClient);
    EXPECT_FALSE(UserManager::IsMaintenance);

    // The second answer lacks the version flag, yet IsNewClient stays up from the first while
    // maintenance is added.
    res.IsNewVersion = false;
    res.IsMaintenance = true;
    Service::VersionCheck(res);
    EXPECT_TRUE(UserManager::IsNewClient) << "a false flag clears nothing";
    EXPECT_TRUE(UserManager::IsMaintenance);
}

}  // namespace
