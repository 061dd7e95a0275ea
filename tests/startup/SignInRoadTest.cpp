/*
 * Runs the whole sign-in sequence against a scripted server, from the start-up check through
 * registration, authentication, terms, name, server time and snapshot to the balance. The tests
 * read the end value of the road, the order of the recorded calls, the state left in UserManager
 * and the values written to the save file. A simulated process restart closes the save store and
 * clears the player state but keeps the device's file and identity account, so a second run can
 * show what was remembered. Each failure case replaces one server answer and checks where the road
 * stops.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/player/UserManager.h"
#include "net/AccountRecords.h"
#include "net/LibraryBlob.h"
#include "net/StartRes.h"
#include "net/StoreRecords.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/storage/SaveStore.h"
#include "startup/AuthErrorPopup.h"
#include "startup/SignInRoad.h"
#include "tests/support/IdentityDouble.h"
#include "tests/support/RawSaveFile.h"
#include "tests/support/game/GameServerFixture.h"

namespace {

using End = SignInRoad::End;
using plat::storage::SaveStore;

// The log checks below spell this number out as text, so the two must change together.
constexpr std::int64_t kUserSN = 730000000042;
const std::string kToken = "server-auth-token-6d2e";
const std::string kUserID = "server-user-id-3b";

// The registration answer. Its cash values, 10 and 50, differ on purpose from the 20 and 55 in
// Balance(), so a test can tell which answer a stored value came from.
UserRegist1Res Account() {
    UserRegist1Res res;
    res.UserID = kUserID;
    res.Token = kToken;
    res.UserType = 1;
    res.UserSN = kUserSN;
    res.RealCash = 10;
    res.BonusCash = 50;
    res.Identity = 9001;
    return res;
}

// The two arguments decide which steps follow authentication: 0 and false lead through terms and
// name, 1 and true skip both.
Auth1Res SignedIn(std::int32_t kiyaku, bool isName) {
    Auth1Res res;
    res.UserSN = kUserSN;
    res.Kiyaku = kiyaku;
    res.IsName = isName;
    return res;
}

// The start snapshot. The 12 library flags are encoded as a blob here, and the test expects 12
// entries again after the road has decoded them.
StartRes Snapshot() {
    StartRes s;
    s.Player = std::make_shared<PlayerData>(PlayerData{"りん", 1000, 1, 0, 101, false});
    s.Units = {std::make_shared<UnitData>(UnitData{kUserSN * 10, 101, 1, 0, 0, 0, 0})};
    s.LibraryUnit = EncodeLibraryBlob(std::vector<bool>(12, true));
    s.PlayerProperty = {std::make_shared<PlayerPropertyData>(PlayerPropertyData{"Prologue1", 200})};
    s.House = std::make_shared<HouseData_1>(HouseData_1{1, false, {}});
    s.IsFirstLogin = true;
    s.LastLogin = plat::DateTime(2025, 1, 1, 0, 0, 0, plat::DateTimeKind::Utc);
    return s;
}

BalanceGetRes Balance() {
    BalanceGetRes res;
    res.TotalCash = 75;
    res.RealCash = 20;
    res.BonusCash = 55;
    return res;
}

// The title's road against the game test server, on a device that starts without a save file.
class SignInRoadRun : public GameServerFixture {
  protected:
    void SetUp() override {
        GameServerFixture::SetUp();
        Identity();
        // Closes the store the base set-up may have opened, so the first use in the test opens it
        // anew.
        SaveStore::CloseDefault();
        UserManager::Reset();
    }
    void TearDown() override {
        UserManager::Reset();
        SaveStore::CloseDefault();
        GameServerFixture::TearDown();
    }

    // A new player's answers, first run and later runs alike.
    void ScriptServer(std::int32_t kiyaku, bool isName) {
        ServerTimeGetRes time;
        time.Date = plat::DateTime(2025, 1, 1, 3, 0, 0, plat::DateTimeKind::Utc);
        server.On<StartUpReq>().Reply(0, Versioned());
        server.On<UserRegist1Req>().Reply(0, Account());
        server.On<Auth1Req>().Reply(0, SignedIn(kiyaku, isName));
        server.On<KiyakuUpReq>().Reply(0, KiyakuUpRes{});
        server.On<PlayerNameChangeReq>().Reply(0, PlayerNameChangeRes{});
        server.On<PlayerNameUpReq>().Reply(0, PlayerNameUpRes{});
        server.On<ServerTimeGetReq>().Reply(0, time);
        server.On<StartReq>().Reply(0, Snapshot());
        server.On<BalanceGetReq>().Reply(0, Balance());
    }

    static StartUpRes Versioned() {
        StartUpRes res;
        res.Version = "1.0.0";
        return res;
    }

    End RunRoad() {
        // The name is handed in up front; the road sends it itself when the server reports that
        // none is set.
        auto road = SignInRoad::Run("りん");
        return Await(road);
    }

    // The calls that reached the server, heartbeats left out.
    std::vector<std::string> Calls() {
        // Covers every run since the test began, as recorded requests are not cleared by
        // RestartProcess(). Callers that run the road twice have to skip the earlier calls or look
        // only at the last.
        std::vector<std::string> calls;
        for (const auto& r : server.Requests()) {
            if (!r.Envelope || !r.Envelope->Req || r.Envelope->Req->GetProtocolID() == ProtocolID::Alive) continue;
            calls.emplace_back(NameOf(r.Envelope->Req->GetProtocolID()));
        }
        return calls;
    }

    // Another process on the same device: the save file and the authentication service read anew.
    void RestartProcess() {
        // The save file itself is not deleted, only closed, so saved credentials survive as they
        // would on a real device.
        SaveStore::CloseDefault();
        UserManager::Reset();
        Identity().Restart();
        FreshLoading();
    }
};

TEST_F(SignInRoadRun, AFirstRunRegistersTakesTermsAndNameAndFillsThePlayerStateThenALaterRunSignsInAgain) {
    // No terms accepted and no name yet, so the road has to take every optional step.
    ScriptServer(0, false);
    ASSERT_EQ(RunRoad(), End::SignedIn);

    EXPECT_EQ(Calls(), (std::vector<std::string>{"StartUp", "UserRegist1", "Auth1", "KiyakuUp", "PlayerNameChange",
                                                 "PlayerNameUp", "ServerTimeGet", "Start", "BalanceGet"}));
    const auto user = Identity().Service().CurrentUser();
    ASSERT_TRUE(user.has_value());
    const auto regist = server.RequestsOf<UserRegist1Req>().at(0);
    // Registration sends the id from the identity service, while Auth1 sends the one the server
    // gave back. The identity token goes out in both calls; AuthToken carries the server's own
    // token.
    EXPECT_EQ(regist->UserID, user->uid);
    EXPECT_FALSE(regist->Token.empty());
    // The first call goes out before any account is known, so its envelope carries -1 as the user
    // number.
    EXPECT_EQ(server.Requests().front().Envelope->UserSN, -1);
    const auto auth = server.RequestsOf<Auth1Req>().at(0);
    EXPECT_EQ(auth->UserID, kUserID);
    EXPECT_EQ(auth->UserType, 1);
    EXPECT_EQ(auth->Token, regist->Token);
    EXPECT_EQ(auth->AuthToken, kToken);
    EXPECT_EQ(server.RequestsOf<PlayerNameChangeReq>().at(0)->Name, "りん");

    EXPECT_TRUE(UserManager::IsAuth);
    EXPECT_EQ(UserManager::UserSN, kUserSN);
    EXPECT_EQ(UserManager::Player->Name, "りん");
    ASSERT_EQ(UserManager::Units.size(), 1u);
    EXPECT_EQ(UserManager::LibraryUnit.size(), 12u);
    EXPECT_TRUE(UserManager::PropertyCheck("Prologue1"));
    // From the balance call that ends the road, not from registration.
    EXPECT_EQ(UserManager::RealCash, 20);
    EXPECT_EQ(UserManager::BonusCash, 55);
    EXPECT_TRUE(UserManager::IsFirstLogin);

    auto& store = SaveStore::Default();
    // The save file keeps what registration returned, so the cash values here are still 10 and 50.
    EXPECT_EQ(store.Load<std::int64_t>("Identity"), 9001);
    EXPECT_EQ(store.Load<std::string>("UserID"), kUserID);
    EXPECT_EQ(store.Load<std::int32_t>("UserType"), 1);
    EXPECT_EQ(store.Load<std::int64_t>("UserSN"), kUserSN);
    EXPECT_EQ(store.Load<std::int32_t>("RealCash"), 10);
    EXPECT_EQ(store.Load<std::int32_t>("BonusCash"), 50);
    EXPECT_EQ(store.LoadProtected("AuthToken"), kToken);
    // Reads the file without the store: the token entry must exist, and the plain token must not
    // appear in it.
    const RawSaveFile raw(AppDataDir() / "save.db");
    EXPECT_FALSE(raw.Value("AuthToken").empty());
    EXPECT_EQ(raw.Value("AuthToken").find(kToken), std::string::npos);

    RestartProcess();
    ScriptServer(1, true);
    // Marks where the second run begins in the accumulated list.
    const auto before = Calls().size();
    ASSERT_EQ(RunRoad(), End::SignedIn);
    const auto calls = Calls();
    // With saved credentials, and with terms and name already taken, the second run goes straight
    // from StartUp to Auth1 and then to the server time.
    EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end()),
              (std::vector<std::string>{"StartUp", "Auth1", "ServerTimeGet", "Start", "BalanceGet"}));
    const auto again = server.RequestsOf<Auth1Req>().back();
    EXPECT_EQ(again->UserID, kUserID);
    EXPECT_EQ(again->UserType, 1);
    EXPECT_EQ(again->AuthToken, kToken);
    // Still one account: the restart signed in to the existing one instead of creating another.
    EXPECT_EQ(Identity().AccountCount(), 1);

    Log().ExpectNoSecrets({kToken, kUserID, user->uid, regist->Token, "730000000042"});
}

// One failure case: Script replaces a single answer, and LastCall is the request after which the
// road must send nothing more.
struct Stop {
    std::string Name;
    std::function<void(GameTestServer&)> Script;
    End Expected;
    std::string LastCall;
};

TEST_F(SignInRoadRun, EachFailureEndsTheRoadAtItsStepWithoutSigningThePlayerIn) {
    // Authentication succeeds only with code 0 and a record together: 99 with a record and 0
    // without one both end in AuthFailed. Only -1043 counts as a rejected token; the other
    // negative code, -1034, is an ordinary failure. The lambdas take auto&, which makes s a
    // dependent type, hence the template keyword before On.
    const std::vector<Stop> cases = {
        {"maintenance",
         [](auto& s) { s.template On<StartUpReq>().Reply(0, Versioned()).Flags({.IsMaintenance = true}); },
         End::Maintenance, "StartUp"},
        {"another client version",
         [](auto& s) {
             StartUpRes res;
             res.Version = "1.0.1";
             s.template On<StartUpReq>().Reply(1, res);
         },
         End::NewVersion, "StartUp"},
        {"no start-up answer", [](auto& s) { s.template On<StartUpReq>().Reply(99); }, End::NoStartUp, "StartUp"},
        {"no registration", [](auto& s) { s.template On<UserRegist1Req>().Reply(99); }, End::NotRegistered,
         "UserRegist1"},
        {"a rejected auth token", [](auto& s) { s.template On<Auth1Req>().Reply(-1043); }, End::Rejected, "Auth1"},
        {"another negative code", [](auto& s) { s.template On<Auth1Req>().Reply(-1034); }, End::AuthFailed, "Auth1"},
        {"a positive failure code with a record",
         [](auto& s) { s.template On<Auth1Req>().Reply(99, SignedIn(1, true)); }, End::AuthFailed, "Auth1"},
        {"a success without the record", [](auto& s) { s.template On<Auth1Req>().Reply(0); }, End::AuthFailed, "Auth1"},
        {"no server time", [](auto& s) { s.template On<ServerTimeGetReq>().Reply(99); }, End::NoServerTime,
         "ServerTimeGet"},
        {"no snapshot", [](auto& s) { s.template On<StartReq>().Reply(99); }, End::NoSnapshot, "Start"},
        {"no balance", [](auto& s) { s.template On<BalanceGetReq>().Reply(99); }, End::NoBalance, "BalanceGet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        RestartProcess();
        // Without the file every case starts as a first run; with credentials left from the case
        // before, the road would skip UserRegist1 and the registration failure could not happen.
        SaveStore::Default().DeleteFile();
        ScriptServer(0, false);
        // Applied after the full script, so only the one answer differs from a successful run.
        c.Script(server);
        EXPECT_EQ(RunRoad(), c.Expected);
        EXPECT_EQ(Calls().back(), c.LastCall);
        // These three failures come after Auth1 has succeeded, so IsAuth is already true although
        // the road did not reach its end. Every earlier stop must leave it false.
        const bool signedIn =
            c.Expected == End::NoServerTime || c.Expected == End::NoSnapshot || c.Expected == End::NoBalance;
        EXPECT_EQ(UserManager::IsAuth, signedIn);
        const auto popup = plat::FindObjectOfType<AuthErrorPopup>();
        // The dialog belongs to the rejected token alone; other authentication failures end the
        // road without it.
        EXPECT_EQ(popup != nullptr, c.Expected == End::Rejected);
        if (popup) {
            EXPECT_EQ(popup->GetTransform()->Parent()->GetGameObject(), plat::GameObject::Find("Canvas"));
            // Removed so that the search in the next case does not find this one.
            plat::Destroy(popup->GetGameObject());
        }
        Frame();
    }
    // Checked after the loop because the log covers all cases: one line comes from the rejected
    // token, the other from the remaining authentication failures.
    EXPECT_TRUE(Log().Contains("無効なセッションです。"));
    EXPECT_TRUE(Log().Contains("Auth:その他エラー"));
    Log().ExpectNoSecrets({kToken, "730000000042"});
}

}  // namespace
