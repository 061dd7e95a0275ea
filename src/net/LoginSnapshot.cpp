/*
 * Moves the login snapshot into the static fields of UserManager, part by part, and repairs what
 * is broken on the way. Three helpers cover the kinds of part: Entries drops null entries from
 * lists and maps, Record replaces a missing record with a default one, and Library unpacks a
 * picture book blob into flags. Each logs the fault under the part's name and returns a usable
 * value, so Store itself has no error branches.
 */
#include "net/LoginSnapshot.h"

#include <fmt/format.h>

#include <string_view>
#include <utility>

#include "data/player/UserManager.h"
#include "net/LibraryBlob.h"
#include "net/WireError.h"
#include "platform/device/DateTimeOffset.h"
#include "platform/log/Log.h"

namespace {

// The erase closes the gaps and keeps the order: three entries with a null in the middle become
// two, and the last moves from index 2 to 1. An empty list passes without a log line.
template <class T>
RecordList<T> Entries(RecordList<T>& list, std::string_view part) {
    if (const auto dropped = std::erase(list, nullptr); dropped > 0) {
        plat::log::Error(fmt::format("StartRes.{}: {} null entries are skipped", part, dropped));
    }
    // The list is a reference to the snapshot's member, so without the move it would be copied
    // instead of handed over.
    return std::move(list);
}

// The same for keyed parts: an entry with a null value goes together with its key, so a later
// lookup finds no entry rather than a null record.
template <class K, class T>
RecordMap<K, T> Entries(RecordMap<K, T>& map, std::string_view part) {
    if (const auto dropped = std::erase_if(map, [](const auto& entry) { return entry.second == nullptr; });
        dropped > 0) {
        plat::log::Error(fmt::format("StartRes.{}: {} null entries are skipped", part, dropped));
    }
    return std::move(map);
}

// Screens read these records without a test, so an empty one stands in for a missing one.
template <class T>
std::shared_ptr<T> Record(std::shared_ptr<T>& record, std::string_view part) {
    if (record) return std::move(record);
    plat::log::Error(fmt::format("StartRes.{} is missing; an empty record is kept", part));
    return std::make_shared<T>();
}

// A nil blob, a blob holding a nil list and a malformed blob all end in an empty vector, each with
// its own log line. The blob is only read, so unlike the lists it stays in the snapshot.
std::vector<bool> Library(const std::optional<Bytes>& blob, std::string_view part) {
    if (!blob) {
        plat::log::Error(fmt::format("StartRes.{} is nil; the picture book shows none of its entries", part));
        return {};
    }
    // Only WireError is turned into an empty book; another exception, such as a failed allocation,
    // still reaches the caller of Store.
    try {
        if (auto flags = DecodeLibraryBlob(*blob)) return std::move(*flags);
        plat::log::Error(fmt::format("StartRes.{} holds no list; the picture book shows none of its entries", part));
    } catch (const WireError& e) {
        plat::log::Error(
            fmt::format("StartRes.{} cannot be read ({}); the picture book shows none of its entries", part, e.what()));
    }
    return {};
}

}  // namespace

// Run it once per snapshot: on a second run the moved-out records would count as missing and be
// replaced by empty ones.
void LoginSnapshot::Store(StartRes& s) {
    UserManager::Player = Record(s.Player, "Player");
    UserManager::Units = Entries(s.Units, "Units");
    UserManager::Weapons = Entries(s.Weapons, "Weapons");
    UserManager::Parties = Entries(s.Parties, "Parties");
    UserManager::Life = Record(s.Life, "Life");
    UserManager::MainStage = Entries(s.MainStage, "MainStage");
    UserManager::Achievement = Entries(s.Achievement, "Achievement");
    UserManager::DailyMission = Entries(s.DailyMission, "DailyMission");
    UserManager::Houses = Entries(s.Houses, "Houses");
    UserManager::House = Record(s.House, "House");
    UserManager::Items = Entries(s.Items, "Items");
    UserManager::Training = Entries(s.Training, "Training");
    UserManager::TrainingRent = Entries(s.TrainingRent, "TrainingRent");
    UserManager::HouseBuff = Record(s.HouseBuff, "HouseBuff");
    UserManager::PlayerBuff = Entries(s.PlayerBuff, "PlayerBuff");
    UserManager::LibraryUnit = Library(s.LibraryUnit, "LibraryUnit");
    UserManager::LibraryEnemy = Library(s.LibraryEnemy, "LibraryEnemy");
    UserManager::LibraryWeapon = Library(s.LibraryWeapon, "LibraryWeapon");
    UserManager::SkillTreeProperty = Record(s.SkillTreeProperty, "SkillTreeProperty");
    UserManager::SkillTree = Entries(s.SkillTree, "SkillTree");
    // Null entries are dropped before the call, so PropertyAdd is given real ones only.
    UserManager::PropertyAdd(Entries(s.PlayerProperty, "PlayerProperty"));
    UserManager::MainWorld = Entries(s.MainWorld, "MainWorld");
    UserManager::MainQuest = Entries(s.MainQuest, "MainQuest");
    UserManager::IsFirstLogin = s.IsFirstLogin;
    // The instant read from the wire is UTC; a snapshot without it leaves the zero instant, which as a local
    // time would fall outside the range east of UTC.
    UserManager::LastLogin = plat::DateTimeOffset(plat::DateTime::SpecifyKind(s.LastLogin, plat::DateTimeKind::Utc));
}
