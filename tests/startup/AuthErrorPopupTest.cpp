#include <gtest/gtest.h>

#include "data/player/UserManager.h"
#include "net/AccountRecords.h"
#include "platform/auth/AuthService.h"
#include "platform/core/GameObject.h"
#include "platform/device/Application.h"
#include "platform/storage/SaveStore.h"
#include "startup/AuthErrorPopup.h"
#include "tests/data/player/PlayerStoreFixture.h"
#include "tests/support/IdentityDouble.h"

namespace {

using plat::storage::SaveStore;

class RejectedSignIn : public PlayerStoreTest {};

TEST_F(RejectedSignIn, RestartSignsOutEmptiesTheSaveFileAndQuits) {
    auto& auth = Identity().Service();
    auto signIn = auth.SignInAnonymously();
    ASSERT_TRUE(Await(signIn).IsSucceeded());
    UserManager::SetUp();
    UserRegist1Res account;
    account.UserID = "uid-1";
    account.Token = "token-1";
    account.UserSN = 5;
    account.Identity = 3;
    UserManager::SaveUser(account);
    ASSERT_TRUE(SaveStore::Default().KeyExists("AuthToken"));

    auto popup = plat::GameObject::Create("AuthPopup_Error")->AddComponent<AuthErrorPopup>();
    popup->Restart();
    Frame();

    EXPECT_FALSE(auth.CurrentUser().has_value());
    for (const char* key : {"Identity", "UserID", "UserType", "UserSN", "AuthToken", "RealCash", "BonusCash",
                            "PartySelectSlot", "BattleSpeed", "Kiyaku", "UnitCatalogFilter", "HenseiUnitSort"}) {
        EXPECT_FALSE(SaveStore::Default().KeyExists(key)) << key;
    }
    EXPECT_TRUE(plat::Application::QuitRequested());
    EXPECT_EQ(plat::Application::QuitCount(), 1);

    Restart();
    EXPECT_EQ(UserManager::Identity, -1);
    EXPECT_EQ(UserManager::UserSN, -1);
    EXPECT_TRUE(UserManager::Token.empty());
}

}  // namespace
