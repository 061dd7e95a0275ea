/*
 * Runs the account, store and balance calls of Service against a scripted test server and checks
 * both directions of the traffic. One test compares the bytes of each request envelope, one checks
 * how result codes, records and flags of a reply reach the caller, and one follows a ReAuth answer
 * into the save store. The calls read the player from the static UserManager, so the fixture sets
 * it up anew for each test and SignedUp fills in an account where one is needed. Each test also
 * checks that account data stays out of the log.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/player/UserManager.h"
#include "net/AccountService.h"
#include "net/StoreService.h"
#include "net/WireCodec.h"
#include "platform/storage/SaveStore.h"
#include "tests/support/HexBytes.h"
#include "tests/support/RawSaveFile.h"
#include "tests/support/game/GameServerFixture.h"

namespace {

using plat::log::Level;

// The expected envelopes and the list of secrets spell these values out again in their own form,
// so a change here has to be repeated there.
constexpr std::int64_t kUserSN = 918273645546;
const std::string kUserID = "uid-7Qx9";
const std::string kToken = "auth-token-a41f";
const std::string kIdToken = "id-token-90be";

// T has to be named at the call, since it cannot be deduced from a lambda. Without a fill function
// the record keeps its default values.
template <class T>
T Record(std::function<void(T&)> fill = nullptr) {
    T record;
    if (fill) fill(record);
    return record;
}

// The account calls on a player state set up from the device, as the title finds it.
class AccountCalls : public GameServerFixture {
  protected:
    // The save store is closed before UserManager is set up, so that a store opened earlier does
    // not carry over into this test. The base class comes first here and last in TearDown, because
    // the steps between rely on its environment.
    void SetUp() override {
        GameServerFixture::SetUp();
        plat::storage::SaveStore::CloseDefault();
        UserManager::Reset();
        UserManager::SetUp();
    }
    void TearDown() override {
        UserManager::Reset();
        plat::storage::SaveStore::CloseDefault();
        GameServerFixture::TearDown();
    }

    // Writes the account straight into the static player state, without a request to the server.
    // Nothing but Reset takes it back, so calls that should go out without an account have to run
    // before it.
    static void SignedUp() {
        UserManager::UserSN = kUserSN;
        UserManager::UserID = kUserID;
        UserManager::UserType = 3;
        UserManager::Token = kToken;
    }

    // The last request envelope that reached the server, as its bytes.
    std::string LastEnvelope() {
        // A missing request or envelope gives \"none\", which matches no expected hex text, so the
        // comparison fails with a readable message instead of reading an empty list or a null
        // envelope.
        const auto requests = server.Requests();
        if (requests.empty() || !requests.back().Envelope) return "none";
        return ToHex(ToWire(*requests.back().Envelope));
    }

    // The log is searched for text, so the serial number is given as its decimal digits, the same
    // as kUserSN.
    void ExpectNoSecretLogged() { Log().ExpectNoSecrets({kUserID, kToken, kIdToken, "918273645546"}); }
};

// One expected request. Call is a function and not a task, so the request is built when its turn
// comes and sees the player state of that moment.
struct Sent {
    std::string Name;
    std::function<plat::Task<>()> Call;
    std::string Envelope;
};

// Waits for a call and discards its result, so calls with different result types fit into one
// table. The task is taken by value, which keeps it alive in the coroutine's frame until it
// finishes.
template <class T>
plat::Task<> Dropped(plat::Task<T> call) {
    co_await call;
}

// Every account, store and balance request goes out with patch version 0 and two empty strings, whatever
// token the player holds: the ones that need the account carry it in their own record.
TEST_F(AccountCalls, EachRequestCarriesItsFieldsAndAnEnvelopeWithoutVersionsOrToken) {
    // These pieces recur in the envelopes below: the common ending, then the wire forms of
    // kUserSN, kUserID, kToken and kIdToken.
    const std::string tail = " 0B 00 A0 A0";
    const std::string sn = "CF 00 00 00 D5 CD 5F DB EA";
    const std::string uid = "A8 75 69 64 2D 37 51 78 39";
    const std::string token = "AF 61 75 74 68 2D 74 6F 6B 65 6E 2D 61 34 31 66";
    const std::string idToken = "AD 69 64 2D 74 6F 6B 65 6E 2D 39 30 62 65";
    // Calls made before an account exists. Their envelopes start with another value where the
    // signed-up ones carry the serial number.
    const std::vector<Sent> fresh = {
        {"StartUp", [] { return Dropped(Service::StartUp()); }, "96 FF 92 00 93 01 0B A5 31 2E 30 2E 30" + tail},
        {"UserRegist1", [] { return Dropped(Service::UserRegist1(kUserID, kIdToken)); },
         "96 FF 92 CD 01 EB 94 07 0B " + uid + " " + idToken + tail},
    };
    // Calls made with the account in place. ReAuth sends the ID and token it is given, not those
    // of the player, so \"u2\" and \"t2\" appear in its record and kToken does not.
    const std::vector<Sent> signedUp = {
        {"UserRegist", [] { return Dropped(Service::UserRegist()); }, "96 " + sn + " 92 0A 92 02 0B" + tail},
        {"Auth", [] { return Dropped(Service::Auth()); },
         "96 " + sn + " 92 14 95 03 " + uid + " 03 " + token + " 0B" + tail},
        {"Auth1", [] { return Dropped(Service::Auth1(kIdToken)); },
         "96 " + sn + " 92 CD 02 81 96 05 " + uid + " 03 " + idToken + " 0B " + token + tail},
        {"ReAuth", [] { return Dropped(Service::ReAuth("u2", "t2")); },
         "96 " + sn + " 92 CD 02 3B 94 06 A2 75 32 A2 74 32 0B" + tail},
        {"Start", [] { return Dropped(Service::Start()); }, "96 " + sn + " 92 1E 92 04 " + sn + tail},
        {"KiyakuUp", [] { return Dropped(Service::KiyakuUp(1)); }, "96 " + sn + " 92 CC A1 92 08 01" + tail},
        {"BirthUp", [] { return Dropped(Service::BirthUp(1990, 4)); },
         "96 " + sn + " 92 CD 02 09 93 09 CD 07 C6 04" + tail},
        {"PlayerNameUp", [] { return Dropped(Service::PlayerNameUp()); }, "96 " + sn + " 92 CD 01 FF 92 0C 00" + tail},
        {"PlayerNameChange", [] { return Dropped(Service::PlayerNameChange("りん")); },
         "96 " + sn + " 92 CD 01 F5 92 0D A6 E3 82 8A E3 82 93" + tail},
        {"ProductListGet", [] { return Dropped(Service::ProductListGet()); }, "96 " + sn + " 92 CC 97 92 0E 0B" + tail},
        {"ProductCheck", [] { return Dropped(Service::ProductCheck("p")); },
         "96 " + sn + " 92 CC AB 95 0F 0B A1 70 " + uid + " 03" + tail},
        {"ProductCharge", [] { return Dropped(Service::ProductCharge("r", "t")); },
         "96 " + sn + " 92 CD 01 41 98 10 0B C0 " + uid + " 03 C0 A1 72 A1 74" + tail},
        {"BalanceGet", [] { return Dropped(Service::BalanceGet()); },
         "96 " + sn + " 92 CD 01 A5 93 11 0B " + uid + tail},
    };
    // Success without a record is enough here, because only the request is examined.
    server.OnAny().Reply(0);
    for (const auto* group : {&fresh, &signedUp}) {
        // The order of the groups matters: SignedUp is not undone, so with the groups swapped the
        // fresh calls would find an account.
        if (group == &signedUp) SignedUp();
        for (const auto& sent : *group) {
            SCOPED_TRACE(sent.Name);
            auto call = sent.Call();
            Await(call);
            // Turning the expected text into bytes and back gives both sides the format of ToHex.
            EXPECT_EQ(LastEnvelope(), ToHex(Hex(sent.Envelope)));
        }
    }
    ExpectNoSecretLogged();
}

// One scripted reply and what must follow from it. Script prepares the server, Call makes the
// request, and the remaining fields are compared after the call has finished.
struct Variant {
    std::string Name;
    std::function<void(GameTestServer&)> Script;
    std::function<plat::Task<bool>()> Call;  // true when the call resolved to a record
    bool ResolvesToRecord;
    std::string Logged;  // the one error line, or empty for none
    // Whether UserManager::IsMaintenance is true afterwards. A case whose script sends no flags
    // expects false, as there is nothing to copy.
    bool FlagsCopied;
    // Whether the loading object reports through IsAuth that a new sign-in is wanted. Only the
    // BirthUp case on -1043 sets it.
    bool SignInAgain = false;
};

// Reduces a reply of any record type to whether there was one, so that the calls share the
// signature of Variant::Call.
template <class T>
plat::Task<bool> GotRecord(plat::Task<std::shared_ptr<T>> call) {
    auto record = co_await call;
    co_return record != nullptr;
}

// Auth1 resolves to a record together with the result code, so it needs its own helper: the code
// reaches the caller even when the record is null. The checks are EXPECT and not ASSERT, because
// ASSERT uses a plain return, which a coroutine does not allow.
plat::Task<bool> Auth1Gives(std::int32_t code, bool withRecord) {
    auto call = Service::Auth1(kIdToken);
    auto [record, result] = co_await call;
    EXPECT_EQ(result, code);
    EXPECT_EQ(record != nullptr, withRecord);
    co_return record != nullptr;
}

// The loop clears the player's flag before each call, so a true value afterwards must come from
// this reply.
const EnvelopeFlags kMaintenance{.IsMaintenance = true};

// The same code can mean different things to different calls. On -1043, BirthUp asks for a new
// sign-in and logs no error, while KiyakuUp and Auth1 log one and ask for nothing.
TEST_F(AccountCalls, EachCallTakesItsOwnVariantOfTheFrame) {
    const auto startUp = [] { return GotRecord(Service::StartUp()); };
    // A result code alone does not settle the outcome. StartUp accepts 0 and 1, and ProductCharge
    // accepts -7. BirthUp on -1038 and PlayerNameChange on -1018 log an error and still give their
    // record. A record of another call's type gives null without an error line. Flags differ too:
    // StartUp copies them on success and failure, Auth1 on 0 with its own record, and
    // PlayerNameChange when it fails.
    const std::vector<Variant> cases = {
        {"StartUp succeeds on 0",
         [](auto& s) { s.template On<StartUpReq>().Reply(0, StartUpRes{}).Flags(kMaintenance); }, startUp, true, "",
         true},
        {"StartUp succeeds on 1",
         [](auto& s) { s.template On<StartUpReq>().Reply(1, StartUpRes{}).Flags(kMaintenance); }, startUp, true, "",
         true},
        {"StartUp fails on 2", [](auto& s) { s.template On<StartUpReq>().Reply(2, StartUpRes{}).Flags(kMaintenance); },
         startUp, false, "StartUp", true},
        {"StartUp fails on 99",
         [](auto& s) { s.template On<StartUpReq>().Reply(99, StartUpRes{}).Flags(kMaintenance); }, startUp, false,
         "StartUp", true},
        {"StartUp fails on -1001",
         [](auto& s) { s.template On<StartUpReq>().Reply(-1001, StartUpRes{}).Flags(kMaintenance); }, startUp, false,
         "StartUp", true},
        {"Auth1 on -1043 without a record", [](auto& s) { s.template On<Auth1Req>().Reply(-1043).Flags(kMaintenance); },
         [] { return Auth1Gives(-1043, false); }, false, "Auth1", false},
        {"Auth1 on 99 with a record", [](auto& s) { s.template On<Auth1Req>().Reply(99, Auth1Res{}); },
         [] { return Auth1Gives(99, false); }, false, "Auth1", false},
        {"Auth1 on 0 with another call's record", [](auto& s) { s.template On<Auth1Req>().Reply(0, AuthRes{}); },
         [] { return Auth1Gives(0, false); }, false, "", false},
        {"Auth1 on 0 with its record",
         [](auto& s) { s.template On<Auth1Req>().Reply(0, Auth1Res{}).Flags(kMaintenance); },
         [] { return Auth1Gives(0, true); }, true, "", true},
        {"BirthUp on -1043 asks to sign in again",
         [](auto& s) { s.template On<BirthUpReq>().Reply(-1043, BirthUpRes{}).Flags(kMaintenance); },
         [] { return GotRecord(Service::BirthUp(1990, 4)); }, false, "", false, true},
        {"BirthUp on -1038 still hands out its record",
         [](auto& s) { s.template On<BirthUpReq>().Reply(-1038, BirthUpRes{}); },
         [] { return GotRecord(Service::BirthUp(1990, 4)); }, true, "BirthUp", false},
        {"KiyakuUp on -1043 fails like any other",
         [](auto& s) { s.template On<KiyakuUpReq>().Reply(-1043, KiyakuUpRes{}); },
         [] { return GotRecord(Service::KiyakuUp(1)); }, false, "KiyakuUp", false},
        {"PlayerNameChange failing copies the flags and hands out its record",
         [](auto& s) { s.template On<PlayerNameChangeReq>().Reply(-1018, PlayerNameChangeRes{}).Flags(kMaintenance); },
         [] { return GotRecord(Service::PlayerNameChange("りん")); }, true, "PlayerNameChange", true},
        {"PlayerNameChange succeeding copies nothing",
         [](auto& s) { s.template On<PlayerNameChangeReq>().Reply(0, PlayerNameChangeRes{}).Flags(kMaintenance); },
         [] { return GotRecord(Service::PlayerNameChange("りん")); }, true, "", false},
        {"ProductCharge on -7 is a success",
         [](auto& s) { s.template On<ProductChargeReq>().Reply(-7, ProductChargeRes{}); },
         [] { return GotRecord(Service::ProductCharge("r", "t")); }, true, "", false},
        {"ProductCharge on 99 fails", [](auto& s) { s.template On<ProductChargeReq>().Reply(99, ProductChargeRes{}); },
         [] { return GotRecord(Service::ProductCharge("r", "t")); }, false, "ProductCharge", false},
        {"BalanceGet on 0 with another call's record",
         [](auto& s) { s.template On<BalanceGetReq>().Reply(0, ProductChargeRes{}).Flags(kMaintenance); },
         [] { return GotRecord(Service::BalanceGet()); }, false, "", false},
    };
    SignedUp();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The flag is static, and the StartUp cases leave it true; without this the next case
        // would start from the last one's result.
        UserManager::IsMaintenance = false;
        // A new loading object keeps the sign-in request of the BirthUp case from showing in the
        // cases after it.
        FreshLoading();
        Log().Clear();
        // The reply is scripted just before the call, so the five StartUp cases can each answer
        // with a different code.
        c.Script(server);
        auto call = c.Call();
        EXPECT_EQ(Await(call), c.ResolvesToRecord);
        // The whole list of error lines is compared, so a second line fails the case as much as a
        // missing one.
        EXPECT_EQ(Log().Lines(Level::Error),
                  c.Logged.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Logged});
        EXPECT_EQ(UserManager::IsMaintenance, c.FlagsCopied);
        EXPECT_EQ(loading->IsAuth(), c.SignInAgain);
    }
    ExpectNoSecretLogged();
}

TEST_F(AccountCalls, AReAuthAnswerIsStoredForTheNextStartWithUserTypeZeroAndTheTokenSealed) {
    SignedUp();
    // The values differ from those of SignedUp, so the checks below can tell the answer from the
    // player who is signed in.
    server.On<ReAuthReq>().Reply(0, Record<ReAuthRes>([](auto& r) {
                                     r.Identity = 77;
                                     r.Token = "takeover-token-55";
                                     r.UserSN = 4401;
                                 }));
    auto call = Service::ReAuth("linked-uid", kIdToken);
    const auto res = Await(call);
    // Stops the test here on a null answer, since the next statement reads its fields.
    ASSERT_NE(res, nullptr);
    // As the account-link screen stores the answer.
    UserManager::TakeoverSave(res->Identity, "linked-uid", 0, res->UserSN, res->Token);

    // The running session keeps its own account: neither ReAuth nor TakeoverSave may change the
    // player in memory.
    EXPECT_EQ(UserManager::UserSN, kUserSN);
    EXPECT_EQ(UserManager::Token, kToken);
    auto& store = plat::storage::SaveStore::Default();
    EXPECT_EQ(store.Load<std::int64_t>("Identity"), 77);
    EXPECT_EQ(store.Load<std::string>("UserID"), "linked-uid");
    EXPECT_EQ(store.Load<std::int32_t>("UserType"), 0);
    EXPECT_EQ(store.Load<std::int64_t>("UserSN"), 4401);
    // The token is read through LoadProtected, unlike the plain values above.
    EXPECT_EQ(store.LoadProtected("AuthToken"), "takeover-token-55");
    // Opened after the save, so that it sees what was written. The stored bytes must not contain
    // the token as readable text.
    const RawSaveFile raw(AppDataDir() / "save.db");
    EXPECT_EQ(raw.Value("AuthToken").find("takeover-token-55"), std::string::npos);
    Log().ExpectNoSecrets({"takeover-token-55", "linked-uid", "4401", kIdToken});
}

}  // namespace
