/*
 * Checks how UserManager's static members and the save file stay in step: defaults on first start,
 * loading, single-setting saves, account saves, and what happens when a write or a load fails. A
 * test changes one side, through UserManager or directly through the store, then compares the
 * other, often after a restart that forces the members to be read from the file again. RawSaveFile
 * looks at the same file from outside, to see the stored text of a value or to hold a lock that
 * makes writes fail. The log is checked too, since errors must name keys but never account values.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/player/PartyData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "platform/storage/KeyProvider.h"
#include "platform/storage/StorageError.h"
#include "tests/support/PlayerStoreFixture.h"
#include "tests/support/RawSaveFile.h"

namespace {

using plat::storage::SaveStore;

// A registration answer: the fields SaveUser reads, by name.
struct Registration {
    std::string UserID;
    std::string Token;
    int32_t UserType = 0;
    int64_t UserSN = 0;
    int32_t RealCash = 0;
    int32_t BonusCash = 0;
    int64_t Identity = 0;
};

// Every field differs from its stored default, so a field that was not saved or not loaded shows
// up in a comparison.
const Registration kAccount{"auth-user-Qx81", "tok-7f3e9a51c2", 2, 5647382910, 120, 30, 918273645};

// Pairs a key with a check instead of a value, because the keys hold different types and the token
// needs another load call.
struct StoredDefault {
    const char* key;
    std::function<bool(SaveStore&)> holdsDefault;
};

// T selects the Load overload and must be the type the key is stored as. That is why the table
// spells out int64_t for Identity: a bare -1 would deduce int. The lambda keeps the key as a
// pointer, so pass a string literal.
template <class T>
StoredDefault Holds(const char* key, T value) {
    return {key, [key, value](SaveStore& store) { return store.Load<T>(key) == value; }};
}

// The defaults a first start writes. AuthToken is read through LoadProtected because it is stored
// sealed, and its default is an empty token. A new stored key needs an entry here and a new count
// in the two tests that expect 16.
const std::vector<StoredDefault>& SixteenDefaults() {
    static const std::vector<StoredDefault> defaults = {
        Holds<int64_t>("Identity", -1),
        Holds<std::string>("UserID", ""),
        Holds<int32_t>("UserType", -1),
        Holds<int64_t>("UserSN", -1),
        {"AuthToken", [](SaveStore& store) { return store.LoadProtected("AuthToken").empty(); }},
        Holds<int32_t>("RealCash", 0),
        Holds<int32_t>("BonusCash", 0),
        Holds<int32_t>("PartySelectSlot", 0),
        Holds<int32_t>("BattleSpeed", 1),
        Holds<int32_t>("Kiyaku", 0),
        Holds("UnitCatalogFilter", UnitCatalogFilterData::All()),
        Holds<int32_t>("HenseiUnitSort", 1),
        Holds<int32_t>("HenseiUnitCatalogSort", 1),
        Holds<int32_t>("HouseUnitSort", 1),
        Holds<int32_t>("HenseiWeaponSort", 1),
        Holds<int32_t>("HenseiWeaponCatalogSort", 1),
    };
    return defaults;
}

using DeviceValues = PlayerStoreTest;

TEST_F(DeviceValues, AnEmptyStoreGetsAllSixteenKeysWithTheirDefaults) {
    UserManager::SetUp();

    // The count catches an extra key, which the loop over the known defaults would not notice.
    EXPECT_EQ(RawSaveFile(Store().File()).KeyCount(), 16);
    for (const auto& stored : SixteenDefaults()) {
        // Existence is asserted separately, so a key that was never written cannot pass just
        // because loading it yields the same default.
        ASSERT_TRUE(Store().KeyExists(stored.key)) << stored.key;
        EXPECT_TRUE(stored.holdsDefault(Store())) << stored.key;
    }
    EXPECT_EQ(UserManager::Identity, -1);
    EXPECT_EQ(UserManager::UserSN, -1);
    EXPECT_EQ(UserManager::BattleSpeed, 1);
    EXPECT_EQ(UserManager::UnitCatalogFilter, UnitCatalogFilterData::All());
}

// Five keys are stored before the set-up. They must reach the members unchanged, while the other
// eleven are added with their defaults.
TEST_F(DeviceValues, APartialStoreKeepsItsValuesAndGainsTheMissingKeys) {
    const UnitCatalogFilterData filter{true, false, true, false, false, true};
    Store().Save<int64_t>("Identity", 4242);
    Store().Save<std::string>("UserID", "kept-user");
    Store().SaveProtected("AuthToken", "kept-token");
    Store().Save<int32_t>("HenseiWeaponSort", 3);
    Store().Save("UnitCatalogFilter", filter);

    UserManager::SetUp();

    EXPECT_EQ(UserManager::Identity, 4242);
    EXPECT_EQ(UserManager::UserID, "kept-user");
    EXPECT_EQ(UserManager::Token, "kept-token");
    EXPECT_EQ(UserManager::HenseiWeaponSort, 3);
    EXPECT_EQ(UserManager::UnitCatalogFilter, filter);
    EXPECT_EQ(Store().Load<int64_t>("Identity"), 4242);
    EXPECT_EQ(RawSaveFile(Store().File()).KeyCount(), 16);
    for (const auto& stored : SixteenDefaults()) {
        const std::string key = stored.key;
        // These are the five keys stored above; their values are not the defaults.
        if (key == "Identity" || key == "UserID" || key == "AuthToken" || key == "HenseiWeaponSort" ||
            key == "UnitCatalogFilter")
            continue;
        EXPECT_TRUE(stored.holdsDefault(Store())) << key;
    }
}

TEST_F(DeviceValues, TheTokenIsSealedAtRestAndOpensOnlyWithTheDeviceKey) {
    UserManager::SaveUser(kAccount);

    // The raw text is read past the store's own decryption. It must not contain the token and must
    // carry the prefix that marks a sealed value.
    const std::string raw = RawSaveFile(Store().File()).Value("AuthToken");
    EXPECT_EQ(raw.find(kAccount.Token), std::string::npos);
    EXPECT_TRUE(raw.starts_with("gcm1:"));

    std::array<uint8_t, plat::storage::SaveKey::kSize> otherKey{};
    // A key of the right length that is not the device's. Opening the token with it has to throw,
    // not return wrong text.
    otherKey.fill(7);
    SaveStore stranger(Store().File(), plat::storage::KeyProvider::FromBytes(otherKey));
    EXPECT_THROW(stranger.LoadProtected("AuthToken"), plat::storage::ProtectedValueError);

    Restart();
    EXPECT_EQ(UserManager::Token, kAccount.Token);
}

// A token stored without the seal is still accepted. The set-up alone rewrites it in sealed form
// under the same key, with no account save needed.
TEST_F(DeviceValues, ATokenSavedInClearLoadsAndIsSealedFromThenOn) {
    Store().Save<std::string>("AuthToken", "legacy-token-0042");

    UserManager::SetUp();

    EXPECT_EQ(UserManager::Token, "legacy-token-0042");
    const std::string raw = RawSaveFile(Store().File()).Value("AuthToken");
    EXPECT_TRUE(raw.starts_with("gcm1:"));
    EXPECT_EQ(raw.find("legacy-token-0042"), std::string::npos);
}

// After each save all seven keys are compared, not just the saved one, so a saver that writes
// under a neighbour's key fails at once with both names in the message.
TEST_F(DeviceValues, SaversSaveUnderTheirOwnKeyThenSetAndSurviveARestart) {
    struct Saver {
        const char* name;
        void (*save)(int32_t);
        const char* key;
        int32_t* member;
    };
    const std::vector<Saver> savers = {
        {"ChangePartySlot", UserManager::ChangePartySlot, "PartySelectSlot", &UserManager::PartySelectSlot},
        {"BattleSpeedChange", UserManager::BattleSpeedChange, "BattleSpeed", &UserManager::BattleSpeed},
        {"SaveUnitSort", UserManager::SaveUnitSort, "HenseiUnitSort", &UserManager::HenseiUnitSort},
        {"SaveCatalogUnitSort", UserManager::SaveCatalogUnitSort, "HenseiUnitCatalogSort",
         &UserManager::HenseiUnitCatalogSort},
        {"SaveWeaponSort", UserManager::SaveWeaponSort, "HenseiWeaponSort", &UserManager::HenseiWeaponSort},
        {"SaveCatalogWeaponSort", UserManager::SaveCatalogWeaponSort, "HenseiWeaponCatalogSort",
         &UserManager::HenseiWeaponCatalogSort},
        {"SaveHouseUnitSort", UserManager::SaveHouseUnitSort, "HouseUnitSort", &UserManager::HouseUnitSort},
    };
    UserManager::SetUp();
    // Starts from what the set-up stored and is updated one entry per save, so it always describes
    // the whole expected state.
    std::vector<int32_t> expected;
    for (const auto& saver : savers) expected.push_back(Store().Load<int32_t>(saver.key));

    for (size_t i = 0; i < savers.size(); ++i) {
        // Gives each saver a value of its own, 11 for the first up to 17 for the seventh, so two
        // swapped keys cannot look equal.
        const int32_t value = 11 + static_cast<int32_t>(i);
        savers[i].save(value);
        expected[i] = value;
        EXPECT_EQ(*savers[i].member, value) << savers[i].name;
        for (size_t j = 0; j < savers.size(); ++j) {
            EXPECT_EQ(Store().Load<int32_t>(savers[j].key), expected[j]) << savers[i].name << " and " << savers[j].key;
        }
    }

    // This saver takes no argument and stores the member as it stands, so the member has to be
    // changed first.
    UserManager::UnitCatalogFilter.IsChoki = false;
    UserManager::SaveUnitCatalogFilter();
    Restart();
    for (size_t i = 0; i < savers.size(); ++i) EXPECT_EQ(*savers[i].member, expected[i]) << savers[i].name;
    auto filter = UnitCatalogFilterData::All();
    filter.IsChoki = false;
    EXPECT_EQ(UserManager::UnitCatalogFilter, filter);
}

// A setting may be saved before anything has called SetUp. The saver then runs the set-up itself,
// and that must load the stored values without replacing the collections or the player record
// already in memory.
TEST_F(DeviceValues, AFirstSaveBeforeTheSetUpKeepsThePlayersCollectionsAndRecords) {
    const struct {
        const char* name;
        void (*save)(int32_t);
        const char* key;
    } savers[] = {{"SaveHouseUnitSort", UserManager::SaveHouseUnitSort, "HouseUnitSort"},
                  {"ChangePartySlot", UserManager::ChangePartySlot, "PartySelectSlot"}};
    for (const auto& saver : savers) {
        SCOPED_TRACE(saver.name);
        UserManager::Reset();
        ASSERT_FALSE(UserManager::IsSetUp());
        auto party = std::make_shared<PartyData>();
        UserManager::Parties.push_back(party);
        UserManager::Units.push_back(std::make_shared<UnitData>());
        // Holds the same record, so the comparison below detects a replaced Player object even if
        // its contents were equal.
        const auto player = UserManager::Player;
        saver.save(2);
        EXPECT_TRUE(UserManager::IsSetUp());
        EXPECT_EQ(Store().Load<int32_t>(saver.key), 2);
        ASSERT_EQ(UserManager::Parties.size(), 1u);
        EXPECT_EQ(UserManager::Parties[0], party);
        EXPECT_EQ(UserManager::Units.size(), 1u);
        EXPECT_EQ(UserManager::Player, player);
        // Emptied so that the next saver again starts from one party and one unit, as the size
        // checks expect.
        UserManager::Parties.clear();
        UserManager::Units.clear();
    }
}

TEST_F(DeviceValues, SaveUserSavesTheAccountThenSetsItAndAMissingAnswerChangesNothing) {
    UserManager::SetUp();
    // An empty pointer throws before anything is written, so both the member and the stored key
    // still hold -1.
    EXPECT_THROW(UserManager::SaveUser(std::shared_ptr<Registration>()), plat::NullReferenceError);
    EXPECT_EQ(UserManager::Identity, -1);
    EXPECT_EQ(Store().Load<int64_t>("Identity"), -1);

    // The answer may come as a pointer as well as by value; the fields are then read through it.
    UserManager::SaveUser(std::make_shared<Registration>(kAccount));
    Restart();

    EXPECT_EQ(UserManager::Identity, kAccount.Identity);
    EXPECT_EQ(UserManager::UserID, kAccount.UserID);
    EXPECT_EQ(UserManager::UserType, kAccount.UserType);
    EXPECT_EQ(UserManager::UserSN, kAccount.UserSN);
    EXPECT_EQ(UserManager::Token, kAccount.Token);
    EXPECT_EQ(UserManager::RealCash, kAccount.RealCash);
    EXPECT_EQ(UserManager::BonusCash, kAccount.BonusCash);
}

// A takeover changes the file and leaves the running session on its old account. The members pick
// up the new one at the next start, and RealCash, which is not among the five keys, keeps the
// earlier account's value.
TEST_F(DeviceValues, ATakeoverWritesTheFiveAccountKeysForTheNextStartOnly) {
    UserManager::SaveUser(kAccount);
    UserManager::TakeoverSave(31, "linked-user", 0, 32, "taken-over-token");

    EXPECT_EQ(UserManager::Identity, kAccount.Identity);
    EXPECT_EQ(UserManager::Token, kAccount.Token);
    // The takeover has to seal its token just as a registration does.
    EXPECT_EQ(RawSaveFile(Store().File()).Value("AuthToken").find("taken-over-token"), std::string::npos);
    Restart();
    EXPECT_EQ(UserManager::Identity, 31);
    EXPECT_EQ(UserManager::UserID, "linked-user");
    EXPECT_EQ(UserManager::UserType, 0);
    EXPECT_EQ(UserManager::UserSN, 32);
    EXPECT_EQ(UserManager::Token, "taken-over-token");
    EXPECT_EQ(UserManager::RealCash, kAccount.RealCash);
}

// The lock held by the other connection makes both saves fail. The members change all the same, so
// the session goes on with the new values, while the file keeps the old ones and the log names the
// keys concerned.
TEST_F(DeviceValues, AFailedWriteIsLoggedWithoutTheValueAndTheMemberStillChanges) {
    UserManager::SetUp();
    RawSaveFile other(Store().File());
    other.Lock();
    UserManager::SaveWeaponSort(4);
    UserManager::SaveUser(kAccount);
    other.Unlock();

    EXPECT_EQ(UserManager::HenseiWeaponSort, 4);
    EXPECT_EQ(UserManager::Token, kAccount.Token);
    // Read after the unlock: still the default 1 from the set-up, not the 4 that the member holds.
    EXPECT_EQ(Store().Load<int32_t>("HenseiWeaponSort"), 1);
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "HenseiWeaponSort"));
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "AuthToken"));
    Log().ExpectNoSecrets({kAccount.Token, kAccount.UserID});
}

// BattleSpeed holds text where a number is expected. The member falls back to 1, but the stored
// text is not overwritten with that default, unlike a key that is missing.
TEST_F(DeviceValues, AValueStoredAsAnotherTypeIsLoggedAndLeftWhileTheDefaultIsUsed) {
    Store().Save<std::string>("BattleSpeed", "fast");

    UserManager::SetUp();

    EXPECT_EQ(UserManager::BattleSpeed, 1);
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "BattleSpeed"));
    EXPECT_EQ(Store().Load<std::string>("BattleSpeed"), "fast");
}

TEST_F(DeviceValues, NoLineWrittenWhileSavingTheAccountSettingsOrClearingHoldsAnAccountSecret) {
    UserManager::SaveUser(kAccount);
    UserManager::ChangePartySlot(1);
    UserManager::SaveWeaponSort(2);
    UserManager::SaveUnitCatalogFilter();
    UserManager::PropertyUp("Prologue1", 1);
    // The second call changes a flag that is already held, which is the case that writes a log
    // line.
    UserManager::PropertyUp("Prologue1", 200);
    UserManager::Clear();
    Restart();
    RawSaveFile other(Store().File());
    // Repeats the account save with the file locked, so the error lines are covered as well as the
    // successful path.
    other.Lock();
    UserManager::SaveUser(kAccount);
    other.Unlock();

    // Without any lines the search for secrets would pass while proving nothing.
    EXPECT_FALSE(Log().Lines().empty());
    Log().ExpectNoSecrets(
        {kAccount.Token, kAccount.UserID, std::to_string(kAccount.Identity), std::to_string(kAccount.UserSN)});
}

}  // namespace
