/*
 * Makes SQLite refuse one key halfway through an account save and checks that no part of the
 * account stays behind. A second connection puts a trigger on the kv table, UserManager saves, the
 * trigger is dropped, and a restart reads the store as the next start would. The registration
 * answer and the takeover run through the same steps and differ in the keys their error line
 * names.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/player/UserManager.h"
#include "platform/log/Log.h"
#include "platform/storage/SaveStore.h"
#include "tests/support/PlayerStoreFixture.h"

namespace {

using plat::storage::SaveStore;

struct Answer {
    std::string UserID = "auth-user-Zt07";
    std::string Token = "tok-9b41e0";
    int32_t UserType = 1;
    int64_t UserSN = 730000000077;
    int32_t RealCash = 10;
    int32_t BonusCash = 50;
    int64_t Identity = 9002;
};

// Another connection to the save file that makes the database refuse to change one key.
void RefuseKey(const std::string& file, const std::string& key, bool refuse) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The trigger fires on updates, so the refused key must already have its row; the restart
    // before it provides one. It is part of the file's schema and outlives this connection, hence
    // the call that drops it.
    const std::string sql = refuse ? "CREATE TRIGGER refuse BEFORE UPDATE ON kv WHEN NEW.key = '" + key +
                                         "' BEGIN SELECT RAISE(ABORT, 'disk refused'); END;"
                                   : "DROP TRIGGER refuse;";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

using AccountSave = PlayerStoreTest;

TEST_F(AccountSave, AWriteRefusedPartWaySavesNoneOfTheAccountAndLogsWhichKeysWithoutValues) {
    struct Case {
        std::string Name;
        std::function<void()> Save;
        std::string Line;
    };
    const Answer a;
    const std::vector<Case> cases = {
        {"the registration answer", [&] { UserManager::SaveUser(a); },
         "UserManager: Identity, UserID, UserType, UserSN, AuthToken, RealCash and BonusCash could not be saved"},
        {"an account taken over",
         [&] { UserManager::TakeoverSave(a.Identity, a.UserID, a.UserType, a.UserSN, a.Token); },
         "UserManager: Identity, UserID, UserType, UserSN and AuthToken could not be saved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Store().DeleteFile();
        Restart();
        Log().Clear();
        // UserSN sits in the middle: Identity, UserID and UserType come before it, so their
        // defaults afterwards show a rollback and not merely a save that stopped early.
        RefuseKey(Store().File().string(), "UserSN", true);
        c.Save();
        RefuseKey(Store().File().string(), "UserSN", false);

        EXPECT_TRUE(Log().Contains(plat::log::Level::Error, c.Line));
        Restart();
        EXPECT_EQ(Store().Load<int64_t>("Identity"), -1) << "written before the refused key, and undone";
        EXPECT_EQ(Store().Load<std::string>("UserID"), "");
        EXPECT_EQ(Store().Load<int32_t>("UserType"), -1);
        EXPECT_TRUE(Store().LoadProtected("AuthToken").empty());
        EXPECT_EQ(Store().Load<int32_t>("RealCash"), 0);
        EXPECT_TRUE(UserManager::Identity <= 0 && UserManager::UserSN <= 0) << "the next start registers";
        // The last entry is a.UserSN written out as text, the form a log line would hold.
        Log().ExpectNoSecrets({a.Token, a.UserID, "730000000077"});
    }
}

}  // namespace
