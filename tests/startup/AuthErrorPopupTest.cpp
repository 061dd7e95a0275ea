/*
 * Checks that the button of the sign-in error popup removes the local account completely: the user
 * is signed out, the saved keys are gone and the application is asked to quit. The test first
 * creates a signed-in user and a saved account, then opens the popup from its resource and clicks.
 * Finally it imitates a new start to see that no account is found.
 */
#include <gtest/gtest.h>

#include "data/player/UserManager.h"
#include "net/AccountRecords.h"
#include "platform/assets/Resources.h"
#include "platform/auth/AuthService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/device/Application.h"
#include "platform/storage/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "startup/AuthErrorPopup.h"
#include "tests/support/IdentityDouble.h"
#include "tests/support/ManagerFixture.h"

namespace {

using plat::storage::SaveStore;

class RejectedSignIn : public ManagerFixture {
  protected:
    // The save store and UserManager are static and outlive a test, so they are cleared here and
    // again in TearDown. The canvas is created because the test looks it up by name as the popup's
    // parent.
    void SetUp() override {
        ManagerFixture::SetUp();
        SaveStore::CloseDefault();
        UserManager::Reset();
        AuthErrorPopup::Register();
        plat::EventSystem::CreateDefault();
        plat::GameObject::Create("Canvas");
    }
    void TearDown() override {
        UserManager::Reset();
        SaveStore::CloseDefault();
        ManagerFixture::TearDown();
    }
};

TEST_F(RejectedSignIn, ThePopupsButtonSignsOutEmptiesTheSaveFileAndQuits) {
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
    // Without this check the missing keys below would prove nothing, as they might never have been
    // written.
    ASSERT_TRUE(SaveStore::Default().KeyExists("AuthToken"));

    const auto prefab = plat::assets::Resources::Load<plat::Template>(AuthErrorPopup::kResourcePath);
    ASSERT_TRUE(prefab);
    auto popup =
        plat::Instantiate(*prefab, plat::GameObject::Find("Canvas")->GetTransform())->GetComponent<AuthErrorPopup>();
    ASSERT_TRUE(popup);
    auto open = popup->Init({});
    Await(open);
    auto button = popup->ContentRoot->GetTransform()->Find("RestartButton")->GetGameObject();
    ASSERT_TRUE(Click(button->GetComponent<plat::Button>()));
    Frame();

    EXPECT_FALSE(auth.CurrentUser().has_value());
    // The list goes beyond the account keys to settings such as BattleSpeed, since the whole file
    // has to be emptied.
    for (const char* key : {"Identity", "UserID", "UserType", "UserSN", "AuthToken", "RealCash", "BonusCash",
                            "PartySelectSlot", "BattleSpeed", "Kiyaku", "UnitCatalogFilter", "HenseiUnitSort"}) {
        EXPECT_FALSE(SaveStore::Default().KeyExists(key)) << key;
    }
    EXPECT_EQ(plat::Application::QuitCount(), 1);

    // The next start finds no account and registers anew.
    SaveStore::CloseDefault();
    // Closing the store and resetting the statics stands for a process restart: SetUp can then
    // take values only from the file. An Identity and UserSN of -1 mean that there is no account.
    UserManager::Reset();
    UserManager::SetUp();
    EXPECT_EQ(UserManager::Identity, -1);
    EXPECT_EQ(UserManager::UserSN, -1);
    EXPECT_TRUE(UserManager::Token.empty());
    Log().ExpectNoSecrets({"token-1", "uid-1"});
}

}  // namespace
