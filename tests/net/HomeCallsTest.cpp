/*
 * Drives Service calls against a scripted server and checks both directions: the bytes a call
 * sends and what comes of the answer. The first test compares the last request document with an
 * envelope in which only the union part changes from case to case. The second takes its table from
 * Outcomes: each case scripts an answer, awaits the call, has Describe turn the result into text,
 * then compares overlay, sign-in state, copied flags and error lines. The cases of a test share
 * one fixture, so each loop has to undo what a case left behind before the next one starts.
 */
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/GachaService.h"
#include "net/HomeService.h"
#include "net/InnService.h"
#include "net/PartyUnitService.h"
#include "tests/net/HomeCallFixture.h"

namespace {

using plat::log::Level;

// The envelope around a request record of the fixture's player: UserSN, the union, OS 11, patch version 1,
// the app version and the token.
const std::string kEnvelopeHead = "96 CF 00 00 00 D5 CD 5F DB EA ";
// The head's 96 opens a MessagePack array of six, and the tail supplies the last four elements, so
// exactly one element, the union, fits between them. The head ends and the tail begins with a
// space, which lets a case's hex go in unchanged.
const std::string kEnvelopeTail = " 0B 01 A5 31 2E 30 2E 30 A8 68 30 6D 65 2D 74 30 6B";

// Turns a callable that starts a typed call into a Task<> without a result, so that calls with
// different result types fit one table. The call is made only when the coroutine runs, and the
// coroutine reaches make through the closure that owns it. The std::function must therefore
// outlive the awaited task, as it does while it sits in the case table.
template <class Make>
std::function<plat::Task<>()> Sent(Make make) {
    return [make]() -> plat::Task<> {
        // Only the request matters here; answers without a record may fail the call.
        try {
            auto task = make();
            co_await task;
        } catch (const std::exception&) {
        }
    };
}

struct RequestCase {
    std::string Name;
    std::function<plat::Task<>()> Call;
    std::string Union;  // [key, record], or C0 for a record outside the union
};

class HomeCalls : public HomeCallFixture {};

TEST_F(HomeCalls, SendTheirArgumentsInTheirRecordsUnderTheirUnionKeys) {
    // One script serves the whole table: whatever is sent gets result 0 and no record.
    server.OnAny().Reply(0);
    // Each union is MessagePack. TicketExchange(2, 3) reads 92, a pair; CD 02 45, key 581; 93, a
    // record of three; CD 04 0D, its number 1037; then the arguments 2 and 3. The key and the
    // record's number are separate values: FavoriteUnitChange and HouseLevelUp both carry 1005 (CD
    // 03 ED) but travel under keys CC 8D and 51, just as TrainingCheckTime and TrainingUnitUp
    // share 1016.
    const std::vector<RequestCase> cases = {
        {"PartyUp with nothing marked", Sent([] { return Service::PartyUp(); }), "92 3D 92 CD 03 EB 90"},
        {"UnitReinforce in the order the items were chosen", Sent([] {
             // Item 9 is counted up to 1 and back to 0 but stays in the map, so it must still be
             // sent: 82 announces two entries, 05 02 is the first and 09 00 the second. The
             // insertion order fixes the order of the bytes.
             InsertionOrderedMap<std::int64_t, std::int32_t> items;
             items[5] = 2;
             items[9] = 1;
             items[9] -= 1;
             return Service::UnitReinforce(77, items);
         }),
         "92 47 93 CD 03 EC 4D 82 05 02 09 00"},
        {"UnitAwakening", Sent([] { return Service::UnitAwakening(77); }), "92 CC 83 92 CD 03 F6 4D"},
        {"TicketExchange", Sent([] { return Service::TicketExchange(2, 3); }), "92 CD 02 45 93 CD 04 0D 02 03"},
        {"FavoriteUnitChange carries 1005", Sent([] { return Service::FavoriteUnitChange(1201); }),
         "92 CC 8D 92 CD 03 ED CD 04 B1"},
        {"LibraryUnitGet", Sent([] { return Service::LibraryUnitGet(); }), "92 6F 91 CD 03 F0"},
        {"LibraryUnitUp", Sent([] {
             // The bytes travel as a MessagePack byte array, C4 with the length 02, and not as an
             // array of integers.
             return Service::LibraryUnitUp(std::vector<std::uint8_t>{1, 2});
         }),
         "92 79 92 CD 03 F3 C4 02 01 02"},
        {"LibraryEnemyGet", Sent([] { return Service::LibraryEnemyGet(); }), "C0"},
        {"LibraryWeaponGet", Sent([] { return Service::LibraryWeaponGet(); }), "C0"},
        {"LibraryEnemyUp", Sent([] { return Service::LibraryEnemyUp(std::vector<std::uint8_t>{1}); }), "C0"},
        {"LibraryWeaponUp", Sent([] { return Service::LibraryWeaponUp(std::nullopt); }), "C0"},
        {"HouseLevelUp", Sent([] { return Service::HouseLevelUp(); }), "92 51 91 CD 03 ED"},
        {"HouseBuffUse", Sent([] { return Service::HouseBuffUse(12, 3); }), "92 CD 01 37 93 CD 03 FB 0C 03"},
        {"HouseGet", Sent([] { return Service::HouseGet(); }), "92 CD 01 CD 91 CD 04 07"},
        {"TrainingCheckTime1", Sent([] { return Service::TrainingCheckTime1(); }), "92 CD 01 D7 91 CD 04 08"},
        {"TrainingCheckTime carries 1016", Sent([] { return Service::TrainingCheckTime(); }), "92 CC BF 91 CD 03 F8"},
        {"TrainingUnitUp emptying rent slot 1", Sent([] { return Service::TrainingUnitUp(2, 1, 0); }),
         "92 CC B5 94 CD 03 F8 02 01 00"},
        {"SkillTreeLevelUp with the cost at 0", Sent([] { return Service::SkillTreeLevelUp(2, 3, 4); }),
         "92 CD 01 55 95 CD 03 FD 02 03 04 00"},
        {"PassivePointResetMoney", Sent([] { return Service::PassivePointResetMoney(); }), "92 CD 02 77 91 CD 04 12"},
        {"GachaPlay, a ten-draw paid with stones",
         Sent([] { return Service::GachaPlay(30001, GachaPlayType::Multi, PaymentType::Stone); }),
         "92 CD 01 B9 94 CD 04 05 CD 75 31 02 02"},
        {"GachaCheck", Sent([] { return Service::GachaCheck(); }), "92 CD 01 E1 91 CD 04 09"},
        {"TutorialGachaCommit", Sent([] { return Service::TutorialGachaCommit(); }), "92 CD 02 27 91 CD 04 0B"},
        {"DailyMissionReward", Sent([] { return Service::DailyMissionReward(3); }), "92 5B 92 CD 03 EE 03"},
        {"PresentReceive", Sent([] { return Service::PresentReceive(300); }), "92 CD 01 87 92 CD 04 02 CD 01 2C"},
        {"PlayerPropertyUp", Sent([] { return Service::PlayerPropertyUp("GachaTutorial1", 200); }),
         "92 CD 01 9B 93 CD 04 04 AE 47 61 63 68 61 54 75 74 6F 72 69 61 6C 31 CC C8"},
        {"RankingGet", Sent([] { return Service::RankingGet(12); }), "92 CD 02 4F 92 CD 04 0E 0C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Await(c.Call());
        // The expected hex goes through Hex and ToHex so that both sides have the same spacing,
        // and a mismatch prints as readable bytes.
        EXPECT_EQ(LastDocument(), ToHex(Hex(kEnvelopeHead + c.Union + kEnvelopeTail)));
        // An overlay left by a call would otherwise still be showing when the next case begins.
        if (connecting->IsShown()) HideOverlay();
    }
}

// All three flags are raised in each scripted answer and cleared in UserManager before each case.
// A flag found set afterwards was therefore copied from the answer, and a call that copies none
// leaves all three false.
constexpr EnvelopeFlags kAllFlags{.IsNewPatch = true, .IsNewVersion = true, .IsMaintenance = true};

// Builds the script for one request type. The code and the record are captured by value because
// the script runs later, when the test hands it the server. Without a record argument the answer
// carries only its result code and flags.
template <class Req>
std::function<void(GameTestServer&)> Answer(std::int16_t result, std::shared_ptr<IProtocol> record = nullptr) {
    return [result, record](GameTestServer& server) { server.On<Req>().Reply(result, record).Flags(kAllFlags); };
}

// Requests outside the union reach the server without a record.
std::function<void(GameTestServer&)> AnswerAny(std::int16_t result) {
    return [result](GameTestServer& server) { server.OnAny().Reply(result).Flags(kAllFlags); };
}

// Applies the fills from left to right to one fresh record, so small fills can be combined, as in
// Record<GachaPlayRes>(stones, draws(2, 1)). With no fills the record keeps its default values.
template <class T, class... Fill>
std::shared_ptr<IProtocol> Record(Fill... fill) {
    auto record = std::make_shared<T>();
    (fill(*record), ...);
    return record;
}

// The code is part of the text because some calls hand the caller the whole envelope, failures
// included: a bare -1043 reads "envelope -1043".
std::string Describe(const std::shared_ptr<ProtocolRes>& envelope) {
    if (!envelope) return "nothing";
    return "envelope " + std::to_string(envelope->Result) + (envelope->Res ? " with its record" : "");
}
std::string Describe(const std::shared_ptr<HouseData_1>& house) {
    return house ? "inn level " + std::to_string(house->Level) : "nothing";
}
// The stones are printed with or without lists, since a draw whose lists do not pair up is still
// expected to report the money. For that case both lists have to be gone from the result.
std::string Describe(const std::shared_ptr<GachaPlayRes>& draw) {
    if (!draw) return "nothing";
    const std::string stones = ", stones " + std::to_string(draw->RealCash) + "/" + std::to_string(draw->BonusCash);
    if (!draw->UnitList && !draw->ResultList) return "a draw without draws" + stones;
    return std::to_string(draw->UnitList->size()) + " draws" + stones;
}
// Serves the record types that have no overload of their own; for the others the non-template
// overload wins on an equal match.
template <class T>
std::string Describe(const std::shared_ptr<T>& record) {
    return record ? "record" : "nothing";
}
// For calls that resolve to a record together with the result code, such as "nothing, -1038".
template <class T>
std::string Describe(const std::pair<std::shared_ptr<T>, std::int32_t>& pair) {
    return Describe(pair.first) + ", " + std::to_string(pair.second);
}
// Keeps an empty list ("list of 0") apart from an absent one ("nothing").
std::string Describe(const std::optional<RecordList<GachaFreeData>>& list) {
    return list ? "list of " + std::to_string(list->size()) : "nothing";
}
// The overloads have to stand above Says: a plain int brings no namespace to search when the
// template is instantiated, so only declarations already visible there are found.
std::string Describe(int unitID) {
    return std::to_string(unitID);
}

// The counterpart of Sent for calls whose result matters. Exceptions pass through, because the
// test turns them into a "throws ..." text. The closure must again outlive the task.
template <class Make>
std::function<plat::Task<std::string>()> Says(Make make) {
    return [make]() -> plat::Task<std::string> {
        auto task = make();
        auto result = co_await task;
        co_return Describe(result);
    };
}

struct OutcomeCase {
    std::string Name;
    std::function<void(GameTestServer&)> Script;
    std::function<plat::Task<std::string>()> Call;
    std::string Result;  // what the call resolved to; "throws <message>" for a failed call
    // What stays after the overlay's shortest showing: "overlay" (shown), "sign-in" (the sign-in-again
    // overlay), "flags" (the three flags every answer carries, copied), joined by " + ".
    std::string Leaves;
    // The names logged at error level, in order. An empty list demands that nothing was logged.
    std::vector<std::string> Errors;
};

// The codes have no common meaning across calls, so each case pins one call's own treatment. With
// -1043, GachaPlay asks for a new sign-in, TrainingCheckTime1 shows the overlay and logs, and
// LibraryUnitGet just passes the envelope on. Result 2 still delivers TicketExchange's record but
// makes TutorialGachaPlay fail.
std::vector<OutcomeCase> Outcomes() {
    const auto stones = [](GachaPlayRes& r) {
        r.RealCash = 10;
        r.BonusCash = 20;
    };
    // Gives the two lists independent lengths: (2, 2) pairs up, while (2, 1) must be logged and
    // lose both lists. The counts are copied into the returned lambda, which outlives this call.
    const auto draws = [](std::size_t units, std::size_t results) {
        return [=](GachaPlayRes& r) {
            r.UnitList = RecordList<UnitData>(units, std::make_shared<UnitData>());
            r.ResultList = RecordList<GachaResult>(results, std::make_shared<GachaResult>());
        };
    };
    // Also put into failing answers, where the expected -1 shows that the call ignores the id in
    // the record.
    const auto unit42 = [](TutorialGachaPlayRes& r) { r.UnitID = 42; };
    // HouseGet resolves to the House inside the record, so the level is set there.
    const auto inn3 = [](HouseGetRes& r) {
        r.House = std::make_shared<HouseData_1>();
        r.House->Level = 3;
    };
    // Makes the list present but empty. Without this fill it stays nil, and GachaCheck has to tell
    // the two apart.
    const auto noFree = [](GachaCheckRes& r) { r.FreeData.emplace(); };
    const auto ticket = Says([] { return Service::TicketExchange(1, 1); });
    // A failure is logged as "HouseLevelUp", because the record carries 1005, the number
    // HouseLevelUp's record also carries.
    const auto favorite = Says([] { return Service::FavoriteUnitChange(1201); });
    const auto libraryUnit = Says([] { return Service::LibraryUnitGet(); });
    const auto libraryEnemy = Says([] { return Service::LibraryEnemyGet(); });
    const auto levelUp = Says([] { return Service::HouseLevelUp(); });
    const auto houseGet = Says([] { return Service::HouseGet(); });
    const auto check1 = Says([] { return Service::TrainingCheckTime1(); });
    const auto check = Says([] { return Service::TrainingCheckTime(); });
    const auto place = Says([] { return Service::TrainingUnitUp(1, 1, 77); });
    // Resolves to the record and the code, so a caller can see both the failure and whatever came
    // with it.
    const auto rankUp = Says([] { return Service::PassiveRankUp(); });
    const auto nodeUp = Says([] { return Service::SkillTreeLevelUp(1, 2, 3); });
    const auto resetMoney = Says([] { return Service::PassivePointResetMoney(); });
    // A success without a record has nothing to read the list from, and the call is expected to
    // throw.
    const auto gachaCheck = Says([] { return Service::GachaCheck(); });
    const auto gachaPlay = Says([] { return Service::GachaPlay(30001, GachaPlayType::Single, PaymentType::Stone); });
    const auto tutorialPlay = Says([] { return Service::TutorialGachaPlay(); });
    const auto tutorialCommit = Says([] { return Service::TutorialGachaCommit(); });
    const auto presentReceive = Says([] { return Service::PresentReceive(300); });
    const auto property = Says([] { return Service::PlayerPropertyUp("HenseiTutorial1", 1); });
    const auto mission = Says([] { return Service::DailyMissionReward(3); });
    // clang-format off
    return {
        {"TicketExchange with 2 logs, copies and keeps its record",
         Answer<TicketExchangeReq>(2, Record<TicketExchangeRes>()),
         ticket, "record", "flags", {"TicketExchange"}},
        {"TicketExchange with 2 and no record",
         Answer<TicketExchangeReq>(2), ticket, "nothing", "flags", {"TicketExchange"}},
        {"TicketExchange with -1041 fails",
         Answer<TicketExchangeReq>(-1041), ticket, "throws TicketExchange Exception", "", {}},
        {"TicketExchange with -1043", Answer<TicketExchangeReq>(-1043), ticket, "nothing", "sign-in", {}},
        {"FavoriteUnitChange gives its own record", Answer<FavoriteUnitChangeReq>(0, Record<FavoriteUnitChangeRes>()),
         favorite, "record", "", {}},
        {"FavoriteUnitChange failing is logged under the ProtocolID it carries", Answer<FavoriteUnitChangeReq>(99),
         favorite, "nothing", "overlay", {"HouseLevelUp"}},
        {"FavoriteUnitChange has no rejected-token path", Answer<FavoriteUnitChangeReq>(-1043),
         favorite, "nothing", "overlay", {"HouseLevelUp"}},
        {"LibraryUnitGet hands over even -1043",
         Answer<LibraryUnitGetReq>(-1043), libraryUnit, "envelope -1043", "", {}},
        {"LibraryEnemyGet's answer has no record", AnswerAny(0), libraryEnemy, "envelope 0", "", {}},
        {"HouseLevelUp hands over -1012 silently", Answer<HouseLevelUpReq>(-1012, Record<HouseLevelUpRes>()),
         levelUp, "envelope -1012 with its record", "", {}},
        {"HouseGet copies the flags before the rejected token",
         Answer<HouseGetReq>(-1043), houseGet, "nothing", "sign-in + flags", {}},
        {"HouseGet with -1015 and no record", Answer<HouseGetReq>(-1015), houseGet, "nothing", "flags", {}},
        {"HouseGet gives the inn record's House", Answer<HouseGetReq>(0, Record<HouseGetRes>(inn3)),
         houseGet, "inn level 3", "flags", {}},
        {"TrainingCheckTime1 treats -1043 as a failure", Answer<TrainingCheckTime1Req>(-1043),
         check1, "nothing", "overlay", {"TrainingCheckTime1"}},
        {"TrainingUnitUp failing", Answer<TrainingUnitUpReq>(-1005), place, "nothing", "overlay", {"TrainingUnitUp"}},
        {"TrainingCheckTime failing is logged under the ProtocolID it carries", Answer<TrainingCheckTimeReq>(-1005),
         check, "nothing", "overlay", {"TrainingUnitUp"}},
        {"PassiveRankUp failing still gives its record, with the code",
         Answer<PassiveRankUpReq>(-1038, Record<PassiveRankUpRes>()),
         rankUp, "record, -1038", "flags", {"PassiveRankUp"}},
        {"PassiveRankUp failing without a record", Answer<PassiveRankUpReq>(-1038),
         rankUp, "nothing, -1038", "flags", {"PassiveRankUp"}},
        {"PassivePointResetMoney failing copies no flags",
         Answer<PassivePointResetMoneyReq>(-1038, Record<PassivePointResetMoneyRes>()),
         resetMoney, "record, -1038", "", {"PassivePointResetMoney"}},
        {"SkillTreeLevelUp succeeding",
         Answer<SkillTreeLevelUpReq>(0, Record<SkillTreeLevelUpRes>()), nodeUp, "record, 0", "", {}},
        {"GachaCheck with an empty list",
         Answer<GachaCheckReq>(0, Record<GachaCheckRes>(noFree)), gachaCheck, "list of 0", "", {}},
        {"GachaCheck with a nil list",
         Answer<GachaCheckReq>(0, Record<GachaCheckRes>()), gachaCheck, "nothing", "", {}},
        {"GachaCheck without a body fails", Answer<GachaCheckReq>(0),
         gachaCheck, "throws GachaCheck succeeded without its response record", "", {}},
        {"GachaPlay with -1043", Answer<GachaPlayReq>(-1043), gachaPlay, "nothing", "sign-in", {}},
        {"GachaPlay with -1039", Answer<GachaPlayReq>(-1039), gachaPlay, "nothing", "overlay", {"GachaPlay"}},
        {"GachaPlay pairing its lists", Answer<GachaPlayReq>(0, Record<GachaPlayRes>(stones, draws(2, 2))),
         gachaPlay, "2 draws, stones 10/20", "", {}},
        {"GachaPlay whose lists do not pair up", Answer<GachaPlayReq>(0, Record<GachaPlayRes>(stones, draws(2, 1))),
         gachaPlay, "a draw without draws, stones 10/20", "", {"GachaPlay"}},
        {"GachaPlay without a result list", Answer<GachaPlayReq>(0, Record<GachaPlayRes>(stones)),
         gachaPlay, "a draw without draws, stones 10/20", "", {"GachaPlay"}},
        {"TutorialGachaPlay gives the unit id", Answer<TutorialGachaPlayReq>(0, Record<TutorialGachaPlayRes>(unit42)),
         tutorialPlay, "42", "", {}},
        {"TutorialGachaPlay with -1043", Answer<TutorialGachaPlayReq>(-1043, Record<TutorialGachaPlayRes>(unit42)),
         tutorialPlay, "-1", "overlay", {"TutorialGachaPlay"}},
        {"TutorialGachaPlay with 2", Answer<TutorialGachaPlayReq>(2, Record<TutorialGachaPlayRes>(unit42)),
         tutorialPlay, "-1", "overlay", {"TutorialGachaPlay"}},
        {"TutorialGachaCommit with 2 succeeds", Answer<TutorialGachaCommitReq>(2, Record<TutorialGachaCommitRes>()),
         tutorialCommit, "record", "", {}},
        {"TutorialGachaCommit with -1040", Answer<TutorialGachaCommitReq>(-1040, Record<TutorialGachaCommitRes>()),
         tutorialCommit, "nothing", "", {"TutorialGachaCommit"}},
        {"PresentReceive with -1032 and a body", Answer<PresentReceiveReq>(-1032, Record<PresentReceiveRes>()),
         presentReceive, "record, -1032", "flags", {"PresentReceive"}},
        {"PresentReceive with -1032 and no body", Answer<PresentReceiveReq>(-1032),
         presentReceive, "nothing, -1032", "flags", {"PresentReceive"}},
        {"PlayerPropertyUp failing completes normally", Answer<PlayerPropertyUpReq>(99),
         property, "nothing", "", {"PlayerPropertyUp"}},
        {"DailyMissionReward failing", Answer<DailyMissionRewardReq>(99, Record<DailyMissionRewardRes>()),
         mission, "nothing", "overlay", {"DailyMissionReward"}},
    };
    // clang-format on
}

// The words of OutcomeCase::Leaves for the state the call left.
std::string Leaves(bool overlay, bool signIn, int flagsSet) {
    std::vector<std::string> words;
    if (overlay) words.push_back("overlay");
    if (signIn) words.push_back("sign-in");
    if (flagsSet == 3) words.push_back("flags");
    // No case expects "some flags", so a call that copies only one or two of the three fails its
    // comparison.
    if (flagsSet > 0 && flagsSet < 3) words.push_back("some flags");
    std::string joined;
    // The words follow a fixed order that the table has to match: sign-in with three flags gives
    // "sign-in + flags", and nothing left gives an empty string.
    for (const auto& word : words) joined += (joined.empty() ? "" : " + ") + word;
    return joined;
}

TEST_F(HomeCalls, ResolveShowLogAndCopyFlagsAsTheirAnswersSay) {
    server.On<AliveReq>().Reply(0, AliveRes{});  // the heartbeat comes round during the cases
    for (const auto& c : Outcomes()) {
        SCOPED_TRACE(c.Name);
        // These are static and survive from case to case; a flag left set would pass for one
        // copied by the next call.
        UserManager::IsNewPatch = UserManager::IsNewClient = UserManager::IsMaintenance = false;
        Log().Clear();
        c.Script(server);

        std::string result;
        try {
            // Message and result share one string, so a case that should fail and one that should
            // resolve are compared alike.
            result = Await(c.Call());
        } catch (const std::exception& e) {
            result = std::string("throws ") + e.what();
        }
        // Lets the overlay's shortest showing run out, so that an overlay still up at this point
        // is one the call meant to leave.
        AdvanceGameMs(1100);

        EXPECT_EQ(result, c.Result);
        // The envelope's IsNewVersion is looked for in UserManager::IsNewClient. The sum runs from
        // 0 to 3, which Leaves puts into words.
        const int flagsSet =
            int{UserManager::IsNewPatch} + int{UserManager::IsNewClient} + int{UserManager::IsMaintenance};
        EXPECT_EQ(Leaves(connecting->IsShown(), loading->IsAuth(), flagsSet), c.Leaves);
        std::vector<std::pair<Level, std::string>> errors;
        for (const auto& name : c.Errors) errors.emplace_back(Level::Error, name);
        EXPECT_EQ(Lines(), errors);
        // Checked in each case, since failing calls write log lines and neither the token nor the
        // user number may appear in them.
        Log().ExpectNoSecrets({kToken, std::to_string(kUserSN)});

        // Overlay and sign-in state would otherwise count towards the next case's Leaves.
        if (connecting->IsShown()) HideOverlay();
        if (loading->IsAuth()) FreshLoading();
    }
}

}  // namespace
