/*
 * These tests build one StartRes with its parts filled, pass it through the response envelope and
 * body framing, and let LoginSnapshot::Store move the decoded result into the static UserManager
 * state. The wire test checks the array header of the encoded snapshot and the reading of a longer
 * one. The two fill tests compare UserManager with the snapshot that was sent, first for an intact
 * snapshot and then for ones damaged in a single part before encoding. Because UserManager and the
 * log are shared between runs, they have to be cleared before a new snapshot is stored.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/player/UserManager.h"
#include "net/LibraryBlob.h"
#include "net/LoginSnapshot.h"
#include "net/MessageBody.h"
#include "net/ProtocolRes.h"
#include "net/StartRes.h"
#include "net/WireCodec.h"
#include "tests/support/HexBytes.h"
#include "tests/support/PlayerStoreFixture.h"

namespace {

using plat::DateTime;
using plat::DateTimeKind;
using plat::DateTimeOffset;

// Deduces the record type from its argument, so the snapshot below can list records as braced
// values while its fields hold shared pointers.
template <class T>
std::shared_ptr<T> Make(T record) {
    return std::make_shared<T>(std::move(record));
}

// Sets the flags at 1, 5, 9 and so on. Flags(40) therefore has ten set entries, the last at 37,
// and the uneven pattern makes a shifted or reversed bit order show up in the comparison.
std::vector<bool> Flags(std::size_t count) {
    std::vector<bool> flags(count);
    for (std::size_t i = 0; i < count; ++i) flags[i] = i % 4 == 1;
    return flags;
}

// Being of the UTC kind, its ticks can be compared directly with the UtcTicks of the stored login
// time.
const DateTime kLastLogin(2025, 1, 1, 3, 0, 0, DateTimeKind::Utc);

// One of everything, as the server would answer a player some way into the game.
StartRes Snapshot() {
    // The serial numbers agree across the parts: unit 11 carries weapon 21, and party 31 refers to
    // units 11 and 12 and to weapon 21. Party 32 has a null name and default values after it, so
    // the absent case is covered as well.
    StartRes s;
    s.Player = Make(PlayerData{"りりか", 1200, 7, 340, 103, true});
    s.Units = {Make(UnitData{11, 101, 5, 120, 1, 2, 21}), Make(UnitData{12, 104, 1, 0, 0, 0, 0})};
    s.Parties = {Make(PartyData{31, 1, "A", 11, 12, 0, 21, 0, 0}), Make(PartyData{32, 2, std::nullopt})};
    s.Weapons = {Make(WeaponData{21, 5001, 3, 1})};
    s.Items = {Make(ItemData{41, 100001, 3, 1}), Make(ItemData{42, 200001, 2, 11})};
    s.Life = Make(LifeData{1.5f, 2.0f, 0.25f});
    // The stage list is a map, and the key repeats the first value of its record.
    s.MainStage = {{1, Make(MainStageData{1, true, 3})}, {2, Make(MainStageData{2})}};
    s.DailyMission = {Make(DailyMissionData{1, 2, 2})};
    s.Achievement = {Make(AchievementData{7, 3, true, false})};
    s.Houses = {Make(HouseData{1, 2, true}), Make(HouseData{2, 0, false})};
    s.Training = {Make(TrainingData{1, 11, DateTime(2024, 12, 31, 22, 0, 0, DateTimeKind::Utc), true, 40})};
    s.TrainingRent = {Make(TrainingRentData{1, 0, {}, DateTime(2024, 12, 31, 0, 0, 0, DateTimeKind::Utc), true, 0})};
    // The picture-book parts travel as encoded blobs inside the snapshot, so they are compared
    // later as decoded flags and not as wire bytes.
    s.LibraryUnit = EncodeLibraryBlob(Flags(40));
    s.LibraryEnemy = EncodeLibraryBlob(Flags(100));
    // An array of zero elements. The blob is present and readable but lists nothing, which must
    // give an empty book without an error line, unlike the nil cases in the broken-part test.
    s.LibraryWeapon = Hex("90");
    s.SkillTreeProperty = Make(SkillTreePropertyData{2, 5});
    s.SkillTree = {Make(SkillTreeData{1, 1, 2}), Make(SkillTreeData{4, 5, 4})};
    // The offset of 540 minutes is nine hours, so these two dates exercise a nonzero offset, where
    // LastLogin is expected back with offset 0.
    s.HouseBuff = Make(HouseBuffData{true, 1, 0, DateTimeOffset(DateTime(2025, 1, 1, 9, 0, 0), 540),
                                     DateTimeOffset(DateTime(2025, 1, 1, 21, 0, 0), 540), 3, 2, false});
    s.PlayerBuff = {Make(PlayerBuffData{2, DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc),
                                        DateTime(2025, 1, 2, 0, 0, 0, DateTimeKind::Utc)})};
    // One value on either side of PropertyCheck: 200 passes for Prologue1, while 1 does not for
    // GachaTutorial1.
    s.PlayerProperty = {Make(PlayerPropertyData{"Prologue1", 200}), Make(PlayerPropertyData{"GachaTutorial1", 1})};
    s.MainWorld = {Make(MainWorldData{1, 1, true, false})};
    s.MainQuest = {Make(MainQuestData{1, true, true, 2}), Make(MainQuestData{2, true})};
    s.House = Make(HouseData_1{2, true, DateTimeOffset(DateTime(2025, 1, 1, 8, 0, 0), 540)});
    s.IsFirstLogin = true;
    s.LastLogin = kLastLogin;
    return s;
}

// The snapshot as the client receives it: in a response envelope, through the body framing.
std::shared_ptr<StartRes> Received(const StartRes& snapshot) {
    ProtocolRes res;
    // The copy shares its record pointers with the caller's snapshot, but decoding creates new
    // records. What Store takes from the result therefore leaves the sent snapshot intact for
    // comparison.
    res.Res = std::make_shared<StartRes>(snapshot);
    // The returned pointer shares ownership of the record, so it outlives the temporary envelope
    // it is taken from.
    return DecodeBody<ProtocolRes>(EncodeBody(res)).ResAs<StartRes>();
}

// Records compare field for field through their one declaration.
template <class T>
std::string Wire(const T& value) {
    return ToHex(ToWire(value));
}

// DC 00 1A is a 16-bit array header with the count 26, and 04 is the first element. Writing the
// longer document back must give the original bytes, which shows that the additional element
// changed no field.
TEST(LoginSnapshotWire, IsA26ElementArrayThatSkipsElementsBeyondIt) {
    const Bytes doc = ToWire(Snapshot());
    EXPECT_EQ(ToHex(Bytes(doc.begin(), doc.begin() + 4)), "DC 00 1A 04");

    Bytes longer = doc;
    // The count is big-endian in bytes 1 and 2, so raising the low byte from 1A to 1B announces 27
    // elements and leaves the rest of the document in place.
    longer[2] = 0x1B;
    // The 27th element is a map of two entries, 1 to [1, 2] and "x" to nil. Its nesting means that
    // the reader has to skip a whole value and not just one byte.
    const Bytes extra = Hex("82 01 92 01 02 A1 78 C0");
    longer.insert(longer.end(), extra.begin(), extra.end());
    EXPECT_EQ(ToHex(ToWire(FromWire<StartRes>(longer))), ToHex(doc));
}

// UserManager's state is static and would carry over from one test to the next, so the set-up ends
// by clearing it.
class LoginSnapshotFill : public PlayerStoreTest {
  protected:
    void SetUp() override {
        PlayerStoreTest::SetUp();
        UserManager::SetUp();
        UserManager::Clear();
    }
};

TEST_F(LoginSnapshotFill, PutsEveryPartIntoThePlayerStateAndTheStoreOwnsTheSnapshotsRecords) {
    const StartRes sent = Snapshot();
    const auto received = Received(sent);
    ASSERT_NE(received, nullptr);
    // These pointers are taken before Store, which may empty the received snapshot. Holding them
    // also keeps the objects alive, so an equal address later proves identity and cannot come from
    // reused memory.
    const auto firstUnit = received->Units.at(0);
    const auto player = received->Player;

    LoginSnapshot::Store(*received);

    // A named check, so that the loop below can put the part's name on a failure.
    struct Part {
        const char* Name;
        std::function<void()> Check;
    };
    // The lambdas refer to locals of this test and run before it ends. Most parts compare wire
    // bytes, while the library parts compare flags because the store holds them decoded.
    const std::vector<Part> parts = {
        {"Player", [&] { EXPECT_EQ(Wire(UserManager::Player), Wire(sent.Player)); }},
        {"Units", [&] { EXPECT_EQ(Wire(UserManager::Units), Wire(sent.Units)); }},
        {"Weapons", [&] { EXPECT_EQ(Wire(UserManager::Weapons), Wire(sent.Weapons)); }},
        {"Parties", [&] { EXPECT_EQ(Wire(UserManager::Parties), Wire(sent.Parties)); }},
        {"Life", [&] { EXPECT_EQ(Wire(UserManager::Life), Wire(sent.Life)); }},
        {"MainStage", [&] { EXPECT_EQ(Wire(UserManager::MainStage), Wire(sent.MainStage)); }},
        {"Achievement", [&] { EXPECT_EQ(Wire(UserManager::Achievement), Wire(sent.Achievement)); }},
        {"DailyMission", [&] { EXPECT_EQ(Wire(UserManager::DailyMission), Wire(sent.DailyMission)); }},
        {"Houses", [&] { EXPECT_EQ(Wire(UserManager::Houses), Wire(sent.Houses)); }},
        {"House", [&] { EXPECT_EQ(Wire(UserManager::House), Wire(sent.House)); }},
        {"Items", [&] { EXPECT_EQ(Wire(UserManager::Items), Wire(sent.Items)); }},
        {"Training", [&] { EXPECT_EQ(Wire(UserManager::Training), Wire(sent.Training)); }},
        {"TrainingRent", [&] { EXPECT_EQ(Wire(UserManager::TrainingRent), Wire(sent.TrainingRent)); }},
        {"HouseBuff", [&] { EXPECT_EQ(Wire(UserManager::HouseBuff), Wire(sent.HouseBuff)); }},
        {"PlayerBuff", [&] { EXPECT_EQ(Wire(UserManager::PlayerBuff), Wire(sent.PlayerBuff)); }},
        {"LibraryUnit", [&] { EXPECT_EQ(UserManager::LibraryUnit, Flags(40)); }},
        {"LibraryEnemy", [&] { EXPECT_EQ(UserManager::LibraryEnemy, Flags(100)); }},
        {"LibraryWeapon", [&] { EXPECT_TRUE(UserManager::LibraryWeapon.empty()); }},
        {"SkillTreeProperty", [&] { EXPECT_EQ(Wire(UserManager::SkillTreeProperty), Wire(sent.SkillTreeProperty)); }},
        {"SkillTree", [&] { EXPECT_EQ(Wire(UserManager::SkillTree), Wire(sent.SkillTree)); }},
        {"PlayerProperty",
         [&] {
             // A failed assertion returns from this lambda alone, so the loop still checks the
             // remaining parts. The list of the snapshot has become a map keyed by property name.
             ASSERT_EQ(UserManager::PlayerProperty.size(), 2u);
             EXPECT_EQ(UserManager::PlayerProperty.at("Prologue1")->Value, 200);
             EXPECT_TRUE(UserManager::PropertyCheck("Prologue1"));
             EXPECT_FALSE(UserManager::PropertyCheck("GachaTutorial1"));
         }},
        {"MainWorld", [&] { EXPECT_EQ(Wire(UserManager::MainWorld), Wire(sent.MainWorld)); }},
        {"MainQuest", [&] { EXPECT_EQ(Wire(UserManager::MainQuest), Wire(sent.MainQuest)); }},
        {"IsFirstLogin", [&] { EXPECT_TRUE(UserManager::IsFirstLogin); }},
        {"LastLogin",
         [&] {
             // The snapshot carries a plain UTC time and the store keeps one with an offset, so
             // both the instant and the zero offset are checked.
             EXPECT_EQ(UserManager::LastLogin.UtcTicks(), kLastLogin.Ticks());
             EXPECT_EQ(UserManager::LastLogin.OffsetMinutes(), 0);
         }},
        {"the store holds the received objects",
         [&] {
             // Compares pointers, not contents: a store that copied the records would pass the
             // checks above and fail here.
             EXPECT_EQ(UserManager::Units.at(0), firstUnit);
             EXPECT_EQ(UserManager::Player, player);
         }},
    };
    for (const auto& part : parts) {
        SCOPED_TRACE(part.Name);
        part.Check();
    }
    // An intact snapshot must not log an error, and that includes its empty weapon book.
    EXPECT_TRUE(Log().Lines(plat::log::Level::Error).empty());
}

// Break edits the snapshot before it is encoded, Check looks at the state after the fill, and
// Logged is text that the log must contain.
struct BrokenPart {
    std::string Name;
    std::function<void(StartRes&)> Break;
    std::function<void()> Check;
    std::string Logged;
};

// Damage to one part costs one error line and leaves the other parts filled.
TEST_F(LoginSnapshotFill, ABrokenPartIsLoggedOnceAndTheSignInFillGoesOn) {
    // The blob cases differ in depth: the field itself is nil, the blob is present but encodes
    // nil, or its last three bytes are cut off. The three leave an empty book but have their own
    // messages.
    const std::vector<BrokenPart> cases = {
        {"a progress flag named twice keeps its first value",
         [](StartRes& s) {
             // The second Prologue1 carries 1, so finding 200 afterwards shows that the earlier
             // entry won.
             s.PlayerProperty.push_back(Make(PlayerPropertyData{"Prologue1", 1}));
         },
         [] { EXPECT_EQ(UserManager::PlayerProperty.at("Prologue1")->Value, 200); }, "Prologue1"},
        {"a nil picture-book blob gives no entries", [](StartRes& s) { s.LibraryUnit.reset(); },
         [] { EXPECT_TRUE(UserManager::LibraryUnit.empty()); }, "StartRes.LibraryUnit is nil"},
        {"a blob that holds nil gives no entries", [](StartRes& s) { s.LibraryWeapon = Hex("C0"); },
         [] { EXPECT_TRUE(UserManager::LibraryWeapon.empty()); }, "StartRes.LibraryWeapon holds no list"},
        {"an undecodable blob gives no entries",
         [](StartRes& s) { s.LibraryEnemy->resize(s.LibraryEnemy->size() - 3); },
         [] { EXPECT_TRUE(UserManager::LibraryEnemy.empty()); }, "StartRes.LibraryEnemy cannot be read"},
        {"null list entries are skipped",
         [](StartRes& s) {
             // With a null at both ends the list has four entries. Two remain, unit 11 moves to
             // index 0, and a single line reports the count of 2.
             s.Units.insert(s.Units.begin(), nullptr);
             s.Units.push_back(nullptr);
         },
         [] {
             ASSERT_EQ(UserManager::Units.size(), 2u);
             EXPECT_EQ(UserManager::Units[0]->UnitSN, 11);
         },
         "StartRes.Units: 2 null entries are skipped"},
        {"a null stage entry is skipped", [](StartRes& s) { s.MainStage[3] = nullptr; },
         [] { EXPECT_EQ(UserManager::MainStage.count(3), 0u); }, "StartRes.MainStage: 1 null entries are skipped"},
        {"a missing player record is kept as an empty one", [](StartRes& s) { s.Player.reset(); },
         [] {
             // Code that reads the player after sign-in finds a record with default values here
             // and not a null pointer.
             ASSERT_NE(UserManager::Player, nullptr);
             EXPECT_EQ(UserManager::Player->Level, 0);
         },
         "StartRes.Player is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // State and log are cleared per case, otherwise the count of exactly one error line would
        // include those of earlier cases.
        UserManager::Clear();
        Log().Clear();
        StartRes snapshot = Snapshot();
        c.Break(snapshot);
        const auto received = Received(snapshot);
        ASSERT_NE(received, nullptr);
        LoginSnapshot::Store(*received);
        c.Check();
        EXPECT_EQ(Log().Lines(plat::log::Level::Error).size(), 1u);
        EXPECT_TRUE(Log().Contains(c.Logged)) << c.Logged;
        // Two parts that none of the cases damages, as evidence that the fill did not stop at the
        // broken one.
        EXPECT_EQ(UserManager::MainQuest.size(), 2u);
        EXPECT_EQ(UserManager::LastLogin.UtcTicks(), kLastLogin.Ticks());
    }
}

}  // namespace
