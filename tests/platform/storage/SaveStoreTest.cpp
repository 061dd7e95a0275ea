/*
 * Tests SaveStore's plain values: each is kept as a row with a type tag and a text, and a load
 * must ask for the type that was saved. Tests write through one store and read through another on
 * the same file, or plant rows with RawDb, to check the file and not just the open store. kLoaders
 * and SaveOneOfEach share their key names, which lets a test pair each saved type with each
 * loader. Later tests cover failed writes, refused files, deletion and the default store's change
 * of root.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/log/LogCapture.h"
#include "tests/platform/storage/StorageTestSupport.h"

using namespace plat::storage;
using namespace storage_test;

namespace {

// Fields lists the members for the store, and their order there is their order in the saved array.
struct CatalogFilter {
    bool IsKelvo = true;
    bool IsQuimbel = true;
    bool IsTavisko = true;
    bool IsGoo = true;
    bool IsChoki = true;
    bool IsPar = true;
    static constexpr auto Fields =
        std::tuple{&CatalogFilter::IsKelvo, &CatalogFilter::IsQuimbel, &CatalogFilter::IsTavisko,
                   &CatalogFilter::IsGoo,   &CatalogFilter::IsChoki,   &CatalogFilter::IsPar};
    bool operator==(const CatalogFilter&) const = default;
};

struct Profile {
    std::string Name;
    int64_t Serial = 0;
    float Rate = 0;
    CatalogFilter Filter;
    static constexpr auto Fields = std::tuple{&Profile::Name, &Profile::Serial, &Profile::Rate, &Profile::Filter};
    bool operator==(const Profile&) const = default;
};

// A record with one bool where CatalogFilter has six, for loading a record of another shape.
struct OneFlag {
    bool IsOn = false;
    static constexpr auto Fields = std::tuple{&OneFlag::IsOn};
};

// One loader per saved type; the key of each saved value is its type's name.
const std::vector<std::pair<std::string, std::function<void(const SaveStore&, const std::string&)>>> kLoaders = {
    {"int32", [](const SaveStore& s, const std::string& k) { (void)s.Load<int32_t>(k); }},
    {"int64", [](const SaveStore& s, const std::string& k) { (void)s.Load<int64_t>(k); }},
    {"float", [](const SaveStore& s, const std::string& k) { (void)s.Load<float>(k); }},
    {"double", [](const SaveStore& s, const std::string& k) { (void)s.Load<double>(k); }},
    {"bool", [](const SaveStore& s, const std::string& k) { (void)s.Load<bool>(k); }},
    {"string", [](const SaveStore& s, const std::string& k) { (void)s.Load<std::string>(k); }},
    {"bools", [](const SaveStore& s, const std::string& k) { (void)s.Load<std::vector<bool>>(k); }},
    {"filter", [](const SaveStore& s, const std::string& k) { (void)s.Load<CatalogFilter>(k); }},
    {"profile", [](const SaveStore& s, const std::string& k) { (void)s.Load<Profile>(k); }},
};

// The values are 1 or true where they can be, so a text such as "1" would suit several types and
// the tag has to tell them apart. The keys must match the names in kLoaders.
void SaveOneOfEach(SaveStore& store) {
    store.Save<int32_t>("int32", 1);
    store.Save<int64_t>("int64", 1);
    store.Save<float>("float", 1);
    store.Save<double>("double", 1);
    store.Save("bool", true);
    store.Save("string", "1");
    store.Save("bools", std::vector<bool>{true});
    store.Save("filter", CatalogFilter{});
    store.Save("profile", Profile{});
}

}  // namespace

using SaveStoreTest = StoreTest;

TEST_F(SaveStoreTest, ValuesSurviveAFreshStoreOnTheSameFile) {
    const Profile profile{"ナナ", std::numeric_limits<int64_t>::min(), 0.1f, {false, true, false, true, false, true}};
    {
        auto store = Open();
        store->Save("Identity", std::numeric_limits<int64_t>::max());
        store->Save("UserType", std::numeric_limits<int32_t>::min());
        // 0.1f, and 0.1 + 0.2 below, which is 0.30000000000000004, come back equal only if the
        // stored text keeps enough digits.
        store->Save("Rate", 0.1f);
        store->Save("NegativeZero", -0.0f);
        store->Save("NotANumber", std::numeric_limits<float>::quiet_NaN());
        store->Save("Huge", -std::numeric_limits<double>::infinity());
        store->Save("Sum", 0.1 + 0.2);
        store->Save("IsOn", false);
        store->Save("UserID", "");
        // Five letters of 3 bytes, a zero byte and one more letter make 15 + 1 + 3 = 19; the
        // length keeps the part after the zero.
        store->Save("Name", std::string("トレーナー\0名", 19));
        store->Save("Library", std::vector<bool>{true, false, false, true});
        store->Save("NoBooks", std::vector<bool>{});
        store->Save("UnitCatalogFilter", CatalogFilter{true, false, true, false, true, false});
        store->Save("Profile", profile);
        store->Save("BattleSpeed", 1);
        store->Save("BattleSpeed", 2);
    }
    auto store = Open();
    EXPECT_EQ(store->Load<int64_t>("Identity"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(store->Load<int32_t>("UserType"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store->Load<float>("Rate"), 0.1f);
    // -0.0 equals 0.0 and NaN does not even equal itself, so these two need signbit and isnan.
    EXPECT_TRUE(std::signbit(store->Load<float>("NegativeZero")));
    EXPECT_TRUE(std::isnan(store->Load<float>("NotANumber")));
    EXPECT_EQ(store->Load<double>("Huge"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(store->Load<double>("Sum"), 0.1 + 0.2);
    EXPECT_FALSE(store->Load<bool>("IsOn"));
    EXPECT_EQ(store->Load<std::string>("UserID"), "");
    EXPECT_EQ(store->Load<std::string>("Name"), std::string("トレーナー\0名", 19));
    EXPECT_EQ(store->Load<std::vector<bool>>("Library"), (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(store->Load<std::vector<bool>>("NoBooks"), std::vector<bool>{});
    EXPECT_EQ(store->Load<CatalogFilter>("UnitCatalogFilter"), (CatalogFilter{true, false, true, false, true, false}));
    EXPECT_EQ(store->Load<Profile>("Profile"), profile);
    EXPECT_EQ(store->Load<int32_t>("BattleSpeed"), 2);
}

TEST_F(SaveStoreTest, RecordsAreSavedAsJsonArraysInFieldOrder) {
    Open()->Save("UnitCatalogFilter", CatalogFilter{true, true, false, true, true, false});
    auto row = RawDb(File()).Row("UnitCatalogFilter");
    ASSERT_TRUE(row);
    // The tag spells out the field types, so a record of another shape does not match. Names are
    // not stored, which makes the order of Fields part of the saved format.
    EXPECT_EQ(row->first, "json[bool,bool,bool,bool,bool,bool]");
    EXPECT_EQ(row->second, "[true,true,false,true,true,false]");
}

TEST_F(SaveStoreTest, AbsentKeysGiveTheDefaultOrKeyNotFound) {
    auto store = Open();
    EXPECT_FALSE(store->KeyExists("PartySelectSlot"));
    EXPECT_EQ(store->Load<int32_t>("PartySelectSlot", 0), 0);
    EXPECT_EQ(store->Load<std::string>("UserID", "none"), "none");
    EXPECT_EQ(store->Load("UnitCatalogFilter", CatalogFilter{}), CatalogFilter{});
    EXPECT_THROW((void)store->Load<int64_t>("UserSN"), KeyNotFoundError);
    store->Save<int32_t>("PartySelectSlot", 2);
    EXPECT_TRUE(store->KeyExists("PartySelectSlot"));
    EXPECT_EQ(store->Load<int32_t>("PartySelectSlot", 0), 2);
}

TEST_F(SaveStoreTest, LoadingAnotherTypeThrowsEvenWithADefault) {
    auto store = Open();
    SaveOneOfEach(*store);
    for (const auto& [saved, unused] : kLoaders) {
        // 9 saved types by 9 loaders: 9 pairs load and the other 72 must throw.
        for (const auto& [read, load] : kLoaders) {
            if (saved == read) {
                EXPECT_NO_THROW(load(*store, saved)) << saved;
            } else {
                EXPECT_THROW(load(*store, saved), SaveTypeError) << saved << " read as " << read;
            }
        }
    }
    // The default stands in for an absent key, not for a value of another type.
    EXPECT_THROW((void)store->Load<int64_t>("int32", 5), SaveTypeError);
    EXPECT_THROW((void)store->Load<OneFlag>("filter"), SaveTypeError);
}

TEST_F(SaveStoreTest, MalformedStoredValuesThrowSaveErrorWithoutQuotingThem) {
    struct Case {
        const char* type;
        std::string value;
        const char* loader;
    };
    // Apart from the last row, which has no tag, each tag fits its loader, so the error has to
    // come from the value. 4294967296 is 2 to the power 32, too big for int32; "[true,true]" has
    // two of six fields; 1e300 is far above the largest float, about 3.4e38, and the empty array
    // beside it lacks the nested fields.
    const std::vector<Case> cases = {
        {"int32", "12ab", "int32"},
        {"int32", "4294967296", "int32"},
        {"int32", "", "int32"},
        {"int32", " 7", "int32"},
        {"int64", "1.5", "int64"},
        {"float", "fast", "float"},
        {"bool", "yes", "bool"},
        {"bools", "[true,1]", "bools"},
        {"bools", "{secret", "bools"},
        {"json[bool,bool,bool,bool,bool,bool]", "[true,true]", "filter"},
        {"json[bool,bool,bool,bool,bool,bool]", "[true,true,true,true,true,\"x\"]", "filter"},
        {"json[string,int64,float,json[bool,bool,bool,bool,bool,bool]]", "[\"a\",1,1e300,[]]", "profile"},
        {nullptr, "untagged-value", "int32"},
    };
    plat::log::LogCapture log;
    auto store = Open();
    for (const auto& c : cases) {
        RawDb(File()).SetRow("Broken", c.type, c.value);
        auto load = std::find_if(kLoaders.begin(), kLoaders.end(), [&](auto& l) { return l.first == c.loader; });
        try {
            load->second(*store, "Broken");
            ADD_FAILURE() << "no error for " << c.value;
        } catch (const SaveTypeError&) {
            // Handlers are tried in order, so a type error is caught here even if it is also a
            // SaveError.
            ADD_FAILURE() << "type error for " << c.value;
        } catch (const plat::SaveError& e) {
            EXPECT_NE(std::string(e.what()).find("Broken"), std::string::npos);
            // find gives 0 for an empty string, so the check below could not pass for the empty
            // value.
            if (!c.value.empty()) {
                EXPECT_EQ(std::string(e.what()).find(c.value), std::string::npos) << e.what();
            }
        }
    }
    EXPECT_EQ(log.FindSecret({"12ab", "4294967296", "fast", "{secret"}), "");
    EXPECT_TRUE(log.Contains(plat::log::Level::Warning, "Broken"));
}

TEST_F(SaveStoreTest, AFailedWriteThrowsAndKeepsTheOldValue) {
    auto store = Open();
    store->Save<int32_t>("BattleSpeed", 1);
    // The trigger fires on updates, so the key has to exist already, as it does from the save
    // above.
    RawDb(File()).Exec("CREATE TRIGGER refuse BEFORE UPDATE ON kv BEGIN SELECT RAISE(ABORT, 'disk refused'); END;");
    EXPECT_THROW(store->Save<int32_t>("BattleSpeed", 2), plat::SaveError);
    EXPECT_EQ(store->Load<int32_t>("BattleSpeed"), 1);
    EXPECT_EQ(Open()->Load<int32_t>("BattleSpeed"), 1);
}

TEST_F(SaveStoreTest, AFileThatIsNoStoreIsRefusedAndLeftUntouched) {
    const std::string junk(4096, 'x');
    std::ofstream(File(), std::ios::binary) << junk;
    plat::log::LogCapture log;
    // A store opened directly refuses such a file, while SaveStore::Default() sets it aside and
    // makes a new one.
    EXPECT_THROW(Open(), plat::SaveError);
    EXPECT_EQ(FileBytes(File()), junk);
    EXPECT_EQ(log.Lines(plat::log::Level::Warning).size(), 1u);
}

TEST_F(SaveStoreTest, DeleteKeyAndDeleteAllRemoveKeysButNotTheKeyFile) {
    const auto keyFile = folder_.Path() / "save.key";
    // The store, its key file and AppData share one folder, so the deletion below could hit files
    // that are not its own.
    AppData::SetRoot(folder_.Path());
    AppData::WriteAllBytes("com.cache/catalog.json", "{}");
    SaveStore store(File(), KeyProvider::FromFile(keyFile));
    SaveOneOfEach(store);
    store.SaveProtected("AuthToken", "token-to-forget");

    store.DeleteKey("int32");
    store.DeleteKey("never-saved");
    EXPECT_FALSE(store.KeyExists("int32"));
    EXPECT_TRUE(store.KeyExists("int64"));

    // Empties the store but leaves it usable, as the save at the end shows.
    store.DeleteFile();
    for (const auto& [key, unused] : kLoaders) EXPECT_FALSE(store.KeyExists(key)) << key;
    EXPECT_FALSE(store.KeyExists("AuthToken"));
    EXPECT_TRUE(fs::exists(keyFile));
    EXPECT_TRUE(AppData::Exists("com.cache/catalog.json"));
    // A second store on the same path must not find old rows either. Its different key does not
    // matter, since int64 was saved unsealed.
    EXPECT_FALSE(SaveStore(File(), TestKey(1)).KeyExists("int64"));

    store.Save<int32_t>("BattleSpeed", 1);
    EXPECT_EQ(store.Load<int32_t>("BattleSpeed"), 1);
}

TEST_F(SaveStoreTest, TheDefaultStoreFollowsTheAppDataRoot) {
    TempFolder other;
    AppData::SetRoot(folder_.Path());
    SaveStore::Default().Save<int32_t>("HouseUnitSort", 2);
    SaveStore::Default().SaveProtected("AuthToken", "t");
    EXPECT_EQ(SaveStore::Default().File(), folder_.Path() / "save.db");
    EXPECT_TRUE(fs::exists(folder_.Path() / "save.key"));

    // There is no CloseDefault here: Default() itself has to notice the new root and open the
    // store that belongs to it.
    AppData::SetRoot(other.Path());
    EXPECT_FALSE(SaveStore::Default().KeyExists("HouseUnitSort"));
    AppData::SetRoot(folder_.Path());
    // The rows and the key file both stayed in the first folder, so the sealed value opens again
    // too.
    EXPECT_EQ(SaveStore::Default().Load<int32_t>("HouseUnitSort"), 2);
    EXPECT_EQ(SaveStore::Default().LoadProtected("AuthToken"), "t");
    // Closed before the temporary folders go away at the end of the test.
    SaveStore::CloseDefault();
}
