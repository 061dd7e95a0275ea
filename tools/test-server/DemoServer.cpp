/*
 * Turns one encoded request body into one encoded response body for the game client, working on a
 * list of accounts held in memory and mirrored to a JSON file. Answer decodes, takes the mutex and
 * passes the envelope to Handle, which tries the calls that need no account first, then finds the
 * account, checks its token and dispatches by request type. Handlers read the player through
 * Snapshot, which rebuilds the full state from the new player's data plus the account's recorded
 * changes, so they store only those changes. A handler that changes an account calls Save before
 * it replies, and Save rewrites the whole file.
 */
#include "DemoServer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <span>
#include <stdexcept>

#include "DemoAchievements.h"
#include "DemoCall.h"
#include "DemoGacha.h"
#include "DemoGrowth.h"
#include "DemoInn.h"
#include "DemoLogin.h"
#include "DemoMissions.h"
#include "DemoPassive.h"
#include "DemoPresents.h"
#include "DemoRanking.h"
#include "DemoStore.h"
#include "NewPlayer.h"
#include "data/master/ClientStageEnemyData.h"
#include "data/player/PlayerPropertyData.h"
#include "data/player/UnitData.h"
#include "net/AccountRecords.h"
#include "net/FrameRecords.h"
#include "net/HomeRecords.h"
#include "net/MessageBody.h"
#include "net/PartyUnitRecords.h"
#include "net/ProtocolID.h"
#include "net/QuestRecords.h"
#include "net/Result.h"
#include "net/StoreRecords.h"
#include "platform/storage/FileHandle.h"

namespace {

constexpr std::int16_t kOK = 0;
constexpr auto kError = static_cast<std::int16_t>(Result::Error);
constexpr auto kVersionDiff = static_cast<std::int16_t>(Result::VersionDiff);
constexpr auto kPlayerNotFound = static_cast<std::int16_t>(Result::PlayerNotFound);
constexpr auto kPresentNotFound = static_cast<std::int16_t>(Result::PresentNotFound);
constexpr auto kRejectedToken = static_cast<std::int16_t>(Result::AuthTokenMissMatch);

// Without a record the answer carries only the result code and a null Res, which is how most
// refusals here are sent.
ProtocolRes Reply(std::int16_t result, std::shared_ptr<IProtocol> record = nullptr) {
    ProtocolRes res;
    res.Result = result;
    res.Res = std::move(record);
    return res;
}

template <class T>
std::shared_ptr<T> New() {
    return std::make_shared<T>();
}

}  // namespace

// The JSON keys are the member names, so renaming a member changes the file format. Unlike the
// macros below, this one has no defaults: a stored party that lacks one of these fields throws on
// reading, and Load then treats the whole file as unreadable.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(DemoServer::Party, PartySN, SlotNo, Name, Unit1, Unit2, Unit3, Weapon1, Weapon2,
                                   Weapon3)
// Fields an older accounts file lacks keep their defaults.
namespace DemoTutorial {
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(State, Draws, Drawn, Committed)
}  // namespace DemoTutorial
namespace DemoDaily {
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(State, Day, PlaysUsed, Cleared, Running)
}  // namespace DemoDaily
// A member of Account is kept across runs only if it is listed here. Token stays in the list so
// that Load can still read it from older files and turn it into a digest.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DemoServer::Account, UserID, Token, UserSN, Identity, Kiyaku, Name,
                                                IsName, RealCash, BonusCash, LastLoginTicks, Parties, BirthYear,
                                                BirthMonth, PresentsReceived, Awakenings, ItemCounts, Properties,
                                                LastStageSN, Tutorial, LastSlotNo, ClearedStages, CoinsEarned, UnitExp,
                                                ItemsEarned, Daily, LastGrantSN, Charged, LoginDay, LoginDays, Mails,
                                                Gacha, Inn, Missions, Passive, FavoriteUnit, LibraryUnit, LibraryEnemy,
                                                LibraryWeapon, EnemiesMet, QuestClears, PlayerExp, AchievementsRewarded,
                                                TokenDigest, Start)

DemoServer::DemoServer(int port, std::filesystem::path stateFolder, std::string clientVersion)
    : file_(std::move(stateFolder) / "accounts.json"), clientVersion_(std::move(clientVersion)), rpc_(port) {
    // The accounts are in place before the handler is installed, so no request is answered from a
    // list that is still being filled.
    Load();
    rpc_.SetHandler([this](const plat::testing::RpcTestServer::Request& request) {
        // The fault check sees the raw body before decoding. When it yields a status, that status
        // is the whole answer, and the request never reaches Handle or changes an account.
        if (auto status = faults_.StatusFor(request.body)) return *std::move(status);
        return plat::testing::RpcTestServer::Answer::Bytes(Answer(request.body));
    });
}

// Takes the same mutex as Answer, so the clock does not change in the middle of a request. An
// empty function brings back the wall clock.
void DemoServer::SetClock(std::function<plat::DateTime()> clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

// Takes no lock itself: Handle and Snapshot call it while Answer holds mutex_, which is not
// recursive, so locking here would deadlock.
plat::DateTime DemoServer::Now() const {
    return clock_ ? clock_() : plat::DateTime::UtcNow();
}

std::string DemoServer::Answer(const std::string& body) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
    ProtocolRes res;
    try {
        const auto req = DecodeBody<std::shared_ptr<ProtocolReq>>(bytes);
        // One lock covers the whole of Handle, so the helpers below can read and change accounts_
        // without locking. Decoding and encoding stay outside it.
        std::lock_guard lock(mutex_);
        res = req ? Handle(*req) : Reply(kError);
        // Runs after Handle, so a spoiled answer still belongs to a call that has already taken
        // effect on the account.
        if (req) faults_.Spoil(*req, res);
    } catch (const std::exception& e) {
        fmt::print(stderr, "test-server: an unreadable request: {}\n", e.what());
        // Exceptions thrown inside Handle end here too, for example from Save when the file cannot
        // be written; the client then gets the same error code as for a body that cannot be
        // decoded.
        res = Reply(kError);
    }
    const Bytes out = EncodeBody(res);
    return {out.begin(), out.end()};
}

// The order of the checks matters. Alive, StartUp, sign-in and server time come before the account
// lookup because a client may send them without a serial number or token.
ProtocolRes DemoServer::Handle(const ProtocolReq& env) {
    const auto& req = env.Req;
    if (ProtocolCast<AliveReq>(req)) return Reply(kOK, New<AliveRes>());
    if (const auto startUp = ProtocolCast<StartUpReq>(req)) {
        auto res = New<StartUpRes>();
        res->Version = clientVersion_;
        // A version mismatch still returns the record, so the client learns the server's version
        // along with the error code.
        return Reply(startUp->Version == clientVersion_ ? kOK : kVersionDiff, res);
    }
    // SignIn returns nothing for calls that are not its own, and those go on below. It must run
    // before the lookup, since registration is what creates the account.
    if (auto signIn = SignIn(req)) return *std::move(signIn);
    if (ProtocolCast<ServerTimeGetReq>(req)) {
        auto res = New<ServerTimeGetRes>();
        res->Date = Now();
        return Reply(kOK, res);
    }

    // The calls below are the signed-in player's, named by the envelope.
    Account* account = Find(env.UserSN);
    if (!account) return Reply(kPlayerNotFound);
    // Game calls carry the token the account was given; the picture-book calls without a record too.
    const bool gameCall = !req || static_cast<std::uint16_t>(req->GetProtocolID()) >= kGameCallsFrom;
    // A missing token becomes an empty string, which HoldsToken refuses, so leaving the token out
    // is the same as sending a wrong one.
    if (gameCall && !HoldsToken(*account, env.AuthToken.value_or(""))) return Reply(kRejectedToken);
    if (const auto kiyaku = ProtocolCast<KiyakuUpReq>(req)) {
        account->Kiyaku = kiyaku->Flag;
        Save();
        return Reply(kOK, New<KiyakuUpRes>());
    }
    if (const auto name = ProtocolCast<PlayerNameChangeReq>(req)) {
        account->Name = name->Name;
        Save();
        return Reply(kOK, New<PlayerNameChangeRes>());
    }
    if (ProtocolCast<PlayerNameUpReq>(req)) {
        // Confirms the name stored by an earlier PlayerNameChangeReq; with no name stored the flag
        // stays false.
        account->IsName = !account->Name.empty();
        Save();
        return Reply(kOK, New<PlayerNameUpRes>());
    }
    if (ProtocolCast<StartReq>(req)) {
        const auto now = Now();
        // The previous login time must be read before it is overwritten, because the answer
        // reports it. On the very first Start there is none, so the current time stands in.
        const bool never = account->LastLoginTicks == 0;
        const auto last = never ? now : plat::DateTime(account->LastLoginTicks, plat::DateTimeKind::Utc);
        account->LastLoginTicks = now.Ticks();
        DemoCall call{*account, now, [] { return StartRes{}; }, accounts_, {}};
        // The first Start of a server day is a first login: the login bonus comes with it.
        const bool newDay = DemoLogin::Start(call);
        // Settled after the login step, so that its snapshot includes what the login changed. The
        // snapshot returned to the client is built later still and shows the result of both.
        DemoAchievements::Settle(*account, Snapshot(*account, false, now), now);
        Save();
        return Reply(kOK, std::make_shared<StartRes>(Snapshot(*account, never || newDay, last)));
    }
    if (const auto partyUp = ProtocolCast<PartyUpReq>(req)) {
        // Only the account's own parties, and only units and weapons it holds (0 for an empty weapon slot).
        const auto held = Snapshot(*account, false, Now());
        // All edits go to a copy that replaces the account's list only after every sent party has
        // passed. An error on the third party therefore leaves the first two unchanged as well.
        auto parties = account->Parties;
        // An empty list means the player still has the starting parties, so these are copied from
        // the snapshot to give the sent serial numbers something to match. From then on the
        // account holds the full list.
        if (parties.empty())
            for (const auto& p : held.Parties)
                parties.push_back({p->PartySN, p->SlotNo, p->Name.value_or(""), p->Unit1, p->Unit2, p->Unit3,
                                   p->Weapon1, p->Weapon2, p->Weapon3});
        const auto holdsUnit = [&](std::int64_t sn) { return Demo::HeldUnit(held, sn) != nullptr; };
        const auto holdsWeapon = [&](std::int64_t sn) {
            return sn == 0 || std::any_of(held.Weapons.begin(), held.Weapons.end(),
                                          [&](const auto& w) { return w->WeaponSN == sn; });
        };
        for (const auto& sent : partyUp->Parties) {
            if (!sent) return Reply(kError);
            // Matched by serial number, not by position. Parties the client does not send keep
            // their contents, and the slot number is always the stored one.
            auto stored = std::find_if(parties.begin(), parties.end(),
                                       [&](const Party& p) { return p.PartySN == sent->PartySN; });
            if (stored == parties.end()) return Reply(kError);
            // A unit of 0 is an empty place and is accepted without a lookup.
            for (auto sn : {sent->Unit1, sent->Unit2, sent->Unit3})
                if (sn != 0 && !holdsUnit(sn)) return Reply(kError);
            for (auto sn : {sent->Weapon1, sent->Weapon2, sent->Weapon3})
                if (!holdsWeapon(sn)) return Reply(kError);
            *stored = {stored->PartySN, stored->SlotNo, sent->Name.value_or(stored->Name),
                       sent->Unit1,     sent->Unit2,    sent->Unit3,
                       sent->Weapon1,   sent->Weapon2,  sent->Weapon3};
        }
        account->Parties = std::move(parties);
        Save();
        return Reply(kOK, New<PartyUpRes>());
    }
    if (const auto birth = ProtocolCast<BirthUpReq>(req)) {
        account->BirthYear = birth->Year;
        account->BirthMonth = birth->Month;
        Save();
        return Reply(kOK, New<BirthUpRes>());
    }
    if (const auto awakening = ProtocolCast<UnitAwakeningReq>(req)) return Awaken(*account, awakening->UnitSN);
    if (const auto property = ProtocolCast<PlayerPropertyUpReq>(req)) return PropertyUp(*account, *property);
    if (const auto start = ProtocolCast<MainQuestStartReq>(req)) return QuestStart(*account, *start);
    if (const auto start = ProtocolCast<MainStageStartReq>(req)) return StageStart(*account, *start);
    if (const auto end = ProtocolCast<MainStageEndReq>(req)) return StageEnd(*account, *end);
    // The tutorial is asked before QuestEnd and the daily calls, so it can answer a call that they
    // would otherwise take. It reports through tutorialMoved whether the account needs saving.
    bool tutorialMoved = false;
    if (auto tutorial = DemoTutorial::Answer(env, account->Tutorial, account->UserSN, tutorialMoved)) {
        if (tutorialMoved) Save();
        return *std::move(tutorial);
    }
    if (const auto end = ProtocolCast<MainQuestEndReq>(req)) return QuestEnd(*account, *end);
    if (ProtocolCast<DailyQuestGetReq>(req)) return DailyGet(*account);
    if (const auto daily = ProtocolCast<DailyQuestStartReq>(req)) return DailyStart(*account, *daily);
    if (const auto daily = ProtocolCast<DailyQuestEndReq>(req)) return DailyEnd(*account, *daily);

    // The areas of play, each in its own file, on the account's state.
    DemoCall call{*account, Now(), [this, account] { return Snapshot(*account, false, Now()); }, accounts_,
                  [this](const Account& other) { return Snapshot(other, false, Now()); }};
    // Each area returns nothing for a call it does not handle, and the next is asked only while
    // there is no answer. If two areas handled the same call, the earlier one would win.
    std::optional<ProtocolRes> area;
    if (!area) area = DemoStore::Answer(req, call);
    if (!area) area = DemoPresents::Answer(req, call);
    if (!area) area = DemoGacha::Answer(req, call);
    if (!area) area = DemoInn::Answer(req, call);
    if (!area) area = DemoMissions::Answer(req, call);
    if (!area) area = DemoRanking::Answer(req, call);
    if (!area) area = DemoPassive::Answer(req, call);
    if (!area) area = DemoGrowth::Answer(req, call);
    // One save covers all areas: they mark the call as changed instead of writing the file
    // themselves.
    if (call.Changed) Save();
    if (area) return *std::move(area);
    // A picture-book call whose record has no union key arrives without one: nothing to keep.
    if (!req) return Reply(kOK);
    return Reply(kError);
}

// Takes the first cost item of the unit's next awakening from its first stack that covers it.
ProtocolRes DemoServer::Awaken(Account& account, std::int64_t unitSN) {
    // The snapshot already includes earlier awakenings and spent items, so the checks below work
    // on current values.
    const auto held = Snapshot(account, false, Now());
    const auto unit =
        std::find_if(held.Units.begin(), held.Units.end(), [&](const auto& u) { return u && u->UnitSN == unitSN; });
    // Ten awakenings is the limit: a unit at 9 can still go to 10, a unit at 10 is refused.
    if (unit == held.Units.end() || (*unit)->Awakening >= 10) return Reply(kError);
    const auto [itemID, count] = NewPlayer::AwakeningCost((*unit)->UnitID, (*unit)->Awakening);
    if (itemID == 0) return Reply(kError);
    // A single stack must cover the cost; stacks are not combined. With a cost of 5, two stacks of
    // 3 are refused, while one stack of 7 is used and left at 2.
    const auto stack = std::find_if(held.Items.begin(), held.Items.end(),
                                    [&](const auto& i) { return i && i->ItemID == itemID && i->Count >= count; });
    if (stack == held.Items.end()) return Reply(kError);
    // Both lists hold resulting totals, not differences, with one entry per serial number. A
    // second awakening overwrites the first entry, and Snapshot can simply assign the value.
    const auto set = [](auto& list, std::int64_t sn, std::int32_t value) {
        const auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == sn; });
        if (it == list.end())
            list.emplace_back(sn, value);
        else
            it->second = value;
    };
    set(account.Awakenings, unitSN, (*unit)->Awakening + 1);
    set(account.ItemCounts, (*stack)->ItemSN, (*stack)->Count - count);
    Save();
    auto res = New<UnitAwakeningRes>();
    // A copy of the unit as it was before the change, hence the increment on the next line.
    res->UnitData = std::make_shared<UnitData>(**unit);
    res->UnitData->Awakening += 1;
    res->UseItems.push_back(UseItem{(*stack)->ItemSN, count});
    res->PlayerLevel = held.Player ? held.Player->Level : 1;
    res->PlayerExp = held.Player ? held.Player->Exp : 0;
    return Reply(kOK, res);
}

// Kept for the next snapshot; a flag is never lowered.
ProtocolRes DemoServer::PropertyUp(Account& account, const PlayerPropertyUpReq& req) {
    if (req.Property.empty()) return Reply(kError);
    auto& flags = account.Properties;
    // A stored 3 stays 3 when the client sends 2 and becomes 5 when it sends 5; a name not stored
    // before takes the sent value. The reply is OK either way.
    const auto it = std::find_if(flags.begin(), flags.end(), [&](const auto& f) { return f.first == req.Property; });
    if (it == flags.end())
        flags.emplace_back(req.Property, req.Value);
    else
        it->second = std::max(it->second, req.Value);
    Save();
    return Reply(kOK, New<PlayerPropertyUpRes>());
}

// The party of the slot against the stage's enemies; an open stage only.
ProtocolRes DemoServer::QuestStart(Account& account, const MainQuestStartReq& req) {
    const auto held = Snapshot(account, false, Now());
    const auto quest = std::find_if(held.MainQuest.begin(), held.MainQuest.end(),
                                    [&](const auto& q) { return q && q->StageID == req.StageID && q->IsOpen; });
    auto res = New<MainQuestStartRes>();
    // Sortie has side effects, so it is called only once the stage is known to be open.
    if (quest == held.MainQuest.end() || !Sortie(account, held, req.StageID, req.SlotNo, *res)) return Reply(kError);
    return Reply(kOK, res);
}

bool DemoServer::Sortie(Account& account, const StartRes& held, std::int32_t stageID, std::int32_t slotNo,
                        SortieStartFields& res) {
    // The slot is an index into the snapshot's party list, from 0, not a party's SlotNo. Both
    // refusals come before the account is touched, so a failed sortie uses no serial number and
    // saves nothing.
    if (slotNo < 0 || slotNo >= static_cast<int>(held.Parties.size())) return false;
    const auto enemies = ClientStageEnemyData::Instance()->dic.Find(stageID);
    if (!enemies) return false;
    const auto& party = *held.Parties[slotNo];
    // Units are added in party order; a serial number that no held unit has, such as that of an
    // empty place, adds nothing.
    for (const auto sn : {party.Unit1, party.Unit2, party.Unit3})
        for (const auto& unit : held.Units)
            if (unit && unit->UnitSN == sn) res.Units.push_back(std::make_shared<UnitData>(*unit));
    res.Enemies.emplace();
    // Enemies are numbered from 1 in row order. An enemy id that appears in two rows is sent twice
    // under different numbers, but recorded once in EnemiesMet.
    std::int32_t no = 0;
    auto& met = account.EnemiesMet;
    for (const auto* row : *enemies) {
        res.Enemies->push_back(std::make_shared<BattleEnemyData>(BattleEnemyData{++no, row->EnemyID, {}, {}}));
        if (std::find(met.begin(), met.end(), row->EnemyID) == met.end()) met.push_back(row->EnemyID);
    }
    // Incremented before use, so an account's first sortie gets 1.
    res.StageSN = ++account.LastStageSN;
    account.LastSlotNo = slotNo;
    Save();
    return true;
}

StartRes DemoServer::Snapshot(const Account& account, bool first, plat::DateTime last) const {
    auto snapshot =
        NewPlayer::Snapshot(account.UserSN, account.Name, first, last, static_cast<AccountStart>(account.Start));
    // The order of the layers matters. Presents, tutorial and gacha come first, so that the
    // awakenings and item counts laid on next, matched by serial number, also reach what those
    // steps put in.
    DemoPresents::Grant(snapshot, account.UserSN, account.PresentsReceived);
    DemoTutorial::Apply(snapshot, account.Tutorial, account.UserSN);
    DemoGacha::Apply(snapshot, account);
    for (const auto& unit : snapshot.Units)
        for (const auto& [sn, awakening] : account.Awakenings)
            if (unit && unit->UnitSN == sn) unit->Awakening = awakening;
    for (const auto& [sn, count] : account.ItemCounts)
        for (const auto& item : snapshot.Items)
            if (item && item->ItemSN == sn) item->Count = count;
    for (const auto& [name, value] : account.Properties) {
        const auto it = std::find_if(snapshot.PlayerProperty.begin(), snapshot.PlayerProperty.end(),
                                     [&](const auto& p) { return p && p->Name == name; });
        if (it != snapshot.PlayerProperty.end())
            (*it)->Value = value;
        else
            snapshot.PlayerProperty.push_back(std::make_shared<PlayerPropertyData>(PlayerPropertyData{name, value}));
    }
    Earned(account, snapshot);
    // Removed only after the stored counts and the quest rewards are in, so the test sees the
    // final count. A stack spent down to 0 disappears here.
    std::erase_if(snapshot.Items, [](const auto& item) { return item && item->Count <= 0; });
    // Read once, so the inn and the missions are worked out for the same moment.
    const auto now = Now();
    DemoInn::Apply(snapshot, account, now);
    DemoMissions::Apply(snapshot, account, now);
    DemoPassive::Apply(snapshot, account);
    DemoGrowth::Apply(snapshot, account);
    DemoAchievements::Apply(snapshot, account);
    // Stored parties replace the starting ones as a whole; without any, the snapshot's own remain.
    if (account.Parties.empty()) return snapshot;
    snapshot.Parties.clear();
    for (const auto& p : account.Parties)
        snapshot.Parties.push_back(std::make_shared<PartyData>(
            PartyData{p.PartySN, p.SlotNo, p.Name, p.Unit1, p.Unit2, p.Unit3, p.Weapon1, p.Weapon2, p.Weapon3}));
    return snapshot;
}

// The pointer leads into the accounts_ vector and is invalid once an account is added. Handle
// calls this after SignIn, where accounts are created. Null means no such account.
DemoServer::Account* DemoServer::Find(std::int64_t userSN) {
    for (auto& a : accounts_)
        if (a.UserSN == userSN) return &a;
    return nullptr;
}

DemoServer::Account* DemoServer::FindByUserID(const std::string& userID) {
    for (auto& a : accounts_)
        if (a.UserID == userID) return &a;
    return nullptr;
}

void DemoServer::Load() {
    std::ifstream in(file_);
    // No file yet is the normal first run: the server starts with no accounts.
    if (!in) return;
    try {
        accounts_ = nlohmann::json::parse(in).get<std::vector<Account>>();
    } catch (const nlohmann::json::exception& e) {
        // The message would quote the file, user ids included: only the error's number is printed. The file
        // is kept aside, not written over.
        in.close();
        // The rename reports failure through an error code instead of throwing, so a file that
        // cannot be moved does not stop the server from starting.
        auto aside = file_;
        aside += ".unreadable";
        std::error_code ignored;
        std::filesystem::rename(file_, aside, ignored);
        fmt::print(stderr, "test-server: {} is unreadable (json error {}), kept as {}; the server starts empty\n",
                   file_.string(), e.id, aside.string());
        accounts_.clear();
        return;
    }
    bool moved = false;
    for (auto& account : accounts_) {
        // Accounts without an old token are skipped, since digesting an empty one would overwrite
        // the digest they already have.
        if (account.Token.empty()) continue;
        account.TokenDigest = Demo::Digest(account.Token);
        account.Token.clear();
        moved = true;
    }
    // Written back at once so that the plain tokens leave the file; a file that held none is not
    // rewritten.
    if (moved) Save();
}

// Apart from Load during construction, callers already hold mutex_, so the list cannot change
// while it is turned into text. The text is complete before the file is touched, and a failed
// write throws to the caller.
void DemoServer::Save() const {
    std::filesystem::create_directories(file_.parent_path());
    ReplaceFileText(file_, nlohmann::json(accounts_).dump(2));
}

void ReplaceFileText(const std::filesystem::path& file, std::string_view text) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (!plat::storage::FileHandle::Replace(file, bytes)) {
        throw std::runtime_error(fmt::format("cannot write {}: {}", file.string(), std::strerror(errno)));
    }
}
