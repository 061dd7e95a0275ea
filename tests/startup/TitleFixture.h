/*
 * Gives the title tests a client in the state of a first start, fixed answers for the sign-in
 * calls, and helpers to open the title and see what came of it. A test scripts the server first,
 * because opening the title already needs the StartUp answer, then taps and compares Calls() and
 * Placed() with what it expects. The answers share the constants of the fixture, so the token a
 * registration hands out is the one a test looks for in later requests and in the save store. The
 * save store, the user values and the title's flags outlive a scene, so SetUp and TearDown put
 * them back.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/player/UserManager.h"
#include "net/AccountRecords.h"
#include "net/LibraryBlob.h"
#include "net/ProtocolID.h"
#include "net/StartRes.h"
#include "net/StoreRecords.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/device/Application.h"
#include "platform/storage/SaveStore.h"
#include "startup/Title.h"
#include "tests/support/IdentityDouble.h"
#include "tests/support/game/GameServerFixture.h"

// The client as it starts, against the game test server, on a device without a save file: the shipped
// master tables, markers in place of the first-run popups, and a bare "Home".
class TitleFixture : public GameServerFixture {
  protected:
    // The log checks in the tests spell these digits out as text, so a new value has to be changed
    // there too.
    static constexpr std::int64_t kUserSN = 730000000042;
    static constexpr std::int64_t kIdentity = 9001;
    inline static const std::string kToken = "server-auth-token-6d2e";
    inline static const std::string kUserID = "server-user-id-3b";

    void SetUp() override {
        GameServerFixture::SetUp();
        // The result is dropped; the call is made so that the identity double is there before a
        // test step signs in.
        Identity();
        plat::storage::SaveStore::CloseDefault();
        UserManager::Reset();
        // Equal to the default of Versioned(), so the version check passes unless a test answers
        // with another version.
        plat::Application::SetVersion("1.0.0");
        auto& content = plat::assets::Content::Instance();
        content.AddContentDir("assets");
        // Read once, here, so a derived fixture has to clear the flag before it calls this SetUp.
        if (!withMarkers_) return;
        content.RegisterResource(std::string(Title::kConsentConfirmation),
                                 plat::Template{"ConsentConfirmation", [](plat::Ref<plat::GameObject>) {}});
        content.RegisterTemplate(std::string(Title::kPlayerNameChange),
                                 plat::Template{"PlayerNameChange", [](plat::Ref<plat::GameObject>) {}});
        // One object is enough, since InHome() goes by the name of the active scene alone.
        plat::SceneManager::Register("Home", [](plat::Scene) { plat::GameObject::Create("HomeRoot"); });
    }
    void TearDown() override {
        // The flags are static. One left true would count as an answer already given when the next
        // test opens its title.
        Title::IsKiyaku = false;
        Title::IsName = false;
        UserManager::Reset();
        plat::storage::SaveStore::CloseDefault();
        GameServerFixture::TearDown();
    }

    // Without the markers, the first-run popups and "Home" are left to whoever registers them.
    bool withMarkers_ = true;

    static UserRegist1Res Account() {
        UserRegist1Res res;
        res.UserID = kUserID;
        res.Token = kToken;
        res.UserType = 1;
        res.UserSN = kUserSN;
        res.RealCash = 10;
        res.BonusCash = 50;
        res.Identity = kIdentity;
        return res;
    }
    // These two values steer the road: kiyaku 0 brings the consent popup, 1 without a name brings
    // the name popup, and 1 with a name goes on to "Home".
    static Auth1Res SignedIn(std::int32_t kiyaku, bool isName) {
        Auth1Res res;
        res.UserSN = kUserSN;
        res.Kiyaku = kiyaku;
        res.IsName = isName;
        return res;
    }
    static StartRes Snapshot() {
        StartRes s;
        s.Player = std::make_shared<PlayerData>(PlayerData{"りん", 1000, 1, 0, 101, false});
        s.Units = {std::make_shared<UnitData>(UnitData{kUserSN * 10, 101, 1, 0, 0, 0, 0})};
        s.LibraryUnit = EncodeLibraryBlob(std::vector<bool>(12, true));
        s.House = std::make_shared<HouseData_1>(HouseData_1{1, false, {}});
        s.LastLogin = plat::DateTime(2025, 1, 1, 0, 0, 0, plat::DateTimeKind::Utc);
        return s;
    }
    static StartUpRes Versioned(std::string version = "1.0.0") {
        StartUpRes res;
        res.Version = std::move(version);
        return res;
    }

    // Every call of the road answered as for a new player.
    void ScriptServer(std::int32_t kiyaku, bool isName) {
        ServerTimeGetRes time;
        time.Date = plat::DateTime(2025, 1, 1, 3, 0, 0, plat::DateTimeKind::Utc);
        BalanceGetRes balance;
        // The total is the sum of the two parts, 20 + 55 = 75; keep it so when changing one of
        // them.
        balance.TotalCash = 75;
        balance.RealCash = 20;
        balance.BonusCash = 55;
        // A test that wants one step to fail scripts that request again after this call; scripted
        // before, its answer would be replaced here.
        server.On<StartUpReq>().Reply(0, Versioned());
        server.On<UserRegist1Req>().Reply(0, Account());
        server.On<Auth1Req>().Reply(0, SignedIn(kiyaku, isName));
        server.On<KiyakuUpReq>().Reply(0, KiyakuUpRes{});
        server.On<ServerTimeGetReq>().Reply(0, time);
        server.On<StartReq>().Reply(0, Snapshot());
        server.On<BalanceGetReq>().Reply(0, balance);
    }

    plat::Ref<Title> TitleScene() { return plat::FindObjectOfType<Title>(); }

    // Loads "Title" and runs the frame in which the new title starts.
    plat::Ref<Title> LoadTitle() {
        // Remembered so that a title already open does not end the wait below at once; callers
        // must get the new one.
        const auto old = TitleScene();
        plat::SceneManager::LoadScene("Title");
        EXPECT_TRUE(RunUntil(
            [&] {
                auto title = TitleScene();
                return title && !(title == old);
            },
            10));
        return TitleScene();
    }
    // Loads "Title" and runs until it waits for the tap.
    plat::Ref<Title> OpenTitle() {
        LoadTitle();
        // The start control turns active only after the version check has its answer, so StartUp
        // must be scripted before this is called.
        EXPECT_TRUE(RunUntil([&] { return TitleScene()->GameStartButton->ActiveSelf(); }, 500));
        return TitleScene();
    }

    // The calls that reached the server, heartbeats left out, as protocol ids.
    std::vector<int> Calls() {
        std::vector<int> calls;
        for (const auto& r : server.Requests()) {
            // Requests that hold no readable call are passed over before the id is asked for.
            // Heartbeats are not steps of the road and would upset tests that compare the exact
            // list.
            if (!r.Envelope || !r.Envelope->Req || r.Envelope->Req->GetProtocolID() == ProtocolID::Alive) continue;
            calls.push_back(static_cast<int>(r.Envelope->Req->GetProtocolID()));
        }
        return calls;
    }

    // The names of what has been placed under a scene object, "(Clone)" left out.
    static std::vector<std::string> Placed(std::string_view parent) {
        std::vector<std::string> names;
        auto root = plat::GameObject::Find(parent);
        // A missing parent gives the same empty list as a parent with nothing placed under it.
        if (!root) return names;
        for (int i = 0; i < root->GetTransform()->ChildCount(); ++i) {
            auto child = root->GetTransform()->GetChild(i);
            if (!child) continue;
            const std::string& name = child->GetGameObject()->Name();
            // The ending has 7 characters, so "AuthPopup_Error(Clone)" gives "AuthPopup_Error".
            // Children without it belong to the scene itself and are skipped; the names keep the
            // order of the children.
            if (name.ends_with("(Clone)")) names.push_back(name.substr(0, name.size() - 7));
        }
        return names;
    }

    static bool InHome() { return plat::SceneManager::GetActiveScene().Name() == "Home"; }
};
