#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DemoDaily.h"
#include "DemoFaults.h"
#include "DemoStates.h"
#include "DemoTutorial.h"
#include "NewPlayer.h"
#include "net/ProtocolReq.h"
#include "net/ProtocolRes.h"
#include "net/StartRes.h"
#include "platform/device/DateTime.h"
#include "platform/testing/RpcTestServer.h"

struct PlayerPropertyUpReq;
struct MainQuestStartReq;
struct MainQuestEndReq;
struct DailyQuestStartReq;
struct DailyQuestEndReq;
struct SortieStartFields;
struct QuestResultFields;
struct MainStageStartReq;
struct MainStageEndReq;

// The game server of the demo run: answers every call of the client with the client's own codec, from the
// sample master data and each account's state, and keeps its accounts in a file (replaced whole on every
// change) so that a second run of the client finds its account again. Game calls need the account's token.
// A request it cannot read, or a call the account may not make, gets an error code. Thread-safe.
class DemoServer {
  public:
    // A party as the client last sent it.
    struct Party {
        std::int64_t PartySN = 0;
        std::int32_t SlotNo = 0;
        std::string Name;
        std::int64_t Unit1 = 0, Unit2 = 0, Unit3 = 0;
        std::int64_t Weapon1 = 0, Weapon2 = 0, Weapon3 = 0;
    };
    struct Account {
        std::string UserID;
        std::string Token;  // only in files written before tokens were kept as digests; moved on load
        std::int64_t UserSN = 0;
        std::int64_t Identity = 0;
        std::int32_t Kiyaku = 0;
        std::string Name;
        bool IsName = false;
        std::int32_t RealCash = 0;
        std::int32_t BonusCash = 0;
        std::int64_t LastLoginTicks = 0;  // 0: never started
        std::vector<Party> Parties;       // empty: the new player's parties
        std::int32_t BirthYear = 0;       // 0: no birth date registered
        std::int32_t BirthMonth = 0;
        std::vector<std::int64_t> PresentsReceived;  // the mail numbers of the presents received
        // What awakenings changed of the new player's units and items: unit SN to awakening count, item SN
        // to the count left (a stack at 0 is gone).
        std::vector<std::pair<std::int64_t, std::int32_t>> Awakenings;
        std::vector<std::pair<std::int64_t, std::int32_t>> ItemCounts;
        // Progress flags the client stored (name to value), laid over the new player's.
        std::vector<std::pair<std::string, std::int32_t>> Properties;
        std::int64_t LastStageSN = 0;  // the serial number of the last quest started
        DemoTutorial::State Tutorial;  // the tutorial gacha's draws
        std::int32_t LastSlotNo = 0;   // the party index it started with
        // What play earned and spent: the stages cleared, coins (net), experience per unit SN, items by id (net).
        std::vector<std::int32_t> ClearedStages;
        std::int32_t CoinsEarned = 0;
        std::vector<std::pair<std::int64_t, std::int32_t>> UnitExp;
        std::vector<std::pair<std::int32_t, std::int32_t>> ItemsEarned;
        DemoDaily::State Daily;  // the event quests played
        // What the later areas of play keep.
        std::int64_t LastGrantSN = 0;      // serial numbers of later grants count up from here
        std::vector<std::string> Charged;  // digests of the store receipts credited
        std::int64_t LoginDay = -1;        // the server day of the last Start
        std::int32_t LoginDays = 0;
        std::vector<DemoMail> Mails;
        DemoGachaState Gacha;
        DemoInnState Inn;
        DemoMissionState Missions;
        DemoPassiveState Passive;
        std::int32_t FavoriteUnit = 0;                                       // 0: the starter
        std::vector<std::uint8_t> LibraryUnit, LibraryEnemy, LibraryWeapon;  // empty: the new player's
        std::vector<std::int32_t> EnemiesMet;  // the enemy ids of the sorties started, each once
        std::int32_t QuestClears = 0;          // every clear, for the rankings
        std::int32_t PlayerExp = 0;
        std::vector<std::int32_t> AchievementsRewarded;  // achievement ids whose reward went out
        std::string TokenDigest;                         // the token is never kept itself
        // How far the account was made (an AccountStart); files written before it was kept hold accounts at home.
        std::int32_t Start = static_cast<std::int32_t>(AccountStart::AtHome);
    };

    // Listens on 127.0.0.1 (port 0: an ephemeral port). The state folder keeps the accounts; the client
    // version is the one StartUp announces.
    DemoServer(int port, std::filesystem::path stateFolder, std::string clientVersion);

    int Port() const { return rpc_.Port(); }
    // How far new accounts are made from now on: as a real server makes them by default; the shortcuts are
    // test options.
    void StartAccounts(AccountStart start) { newAccounts_ = start; }
    // New accounts from now on start past the prologue with the home start's tutorials still to play (on), or
    // at home with them done (off).
    void PlayTutorials(bool on) { newAccounts_ = on ? AccountStart::PastPrologue : AccountStart::AtHome; }
    // The server clock (the wall clock by default): every timed answer reads it, so tests can move it.
    void SetClock(std::function<plat::DateTime()> clock);
    plat::DateTime Now() const;

    // Answers of a failing server, for tests only.
    DemoFaults& Faults() { return faults_; }

    // One request body in, one response body out.
    std::string Answer(const std::string& body);

  private:
    ProtocolRes Handle(const ProtocolReq& req);
    std::optional<ProtocolRes> SignIn(const std::shared_ptr<IProtocol>& req);
    // A new account under the user id; token receives its token, which only the answer carries.
    Account& NewAccount(const std::string& userID, std::string& token);
    static bool HoldsToken(const Account& account, std::string_view token);
    ProtocolRes StageStart(Account& account, const MainStageStartReq& req);
    ProtocolRes StageEnd(Account& account, const MainStageEndReq& req);
    // The snapshot of the account: the new player's, with everything play changed laid over it.
    StartRes Snapshot(const Account& account, bool first, plat::DateTime last) const;
    ProtocolRes Awaken(Account& account, std::int64_t unitSN);
    ProtocolRes PropertyUp(Account& account, const PlayerPropertyUpReq& req);
    ProtocolRes QuestStart(Account& account, const MainQuestStartReq& req);
    ProtocolRes QuestEnd(Account& account, const MainQuestEndReq& req);
    ProtocolRes DailyGet(const Account& account) const;
    ProtocolRes DailyStart(Account& account, const DailyQuestStartReq& req);
    ProtocolRes DailyEnd(Account& account, const DailyQuestEndReq& req);
    // The party of the slot against the stage's enemies under a new serial number; false without either.
    bool Sortie(Account& account, const StartRes& held, std::int32_t stageID, std::int32_t slotNo,
                SortieStartFields& res);
    // What a clear earns (coins, experience for the sortie's party, a drop of the stage's table), into the answer
    // and kept for the next snapshot.
    static void Earn(Account& account, const StartRes& before, std::int32_t stageID, std::int64_t stageSN,
                     std::int32_t money, std::int32_t exp, QuestResultFields& res);
    // The quest rewards laid over a snapshot.
    static void Earned(const Account& account, StartRes& snapshot);
    Account* Find(std::int64_t userSN);
    Account* FindByUserID(const std::string& userID);
    void Load();
    void Save() const;

    std::filesystem::path file_;
    std::string clientVersion_;
    std::mutex mutex_;
    std::function<plat::DateTime()> clock_;
    std::vector<Account> accounts_;
    DemoFaults faults_;
    AccountStart newAccounts_ = AccountStart::AsReal;
    plat::testing::RpcTestServer rpc_;  // last: it stops before the accounts go
};

// Writes the text beside the file and renames it over, so a reader sees the old file or the new one, never
// half of it. Throws when the file cannot be written.
void ReplaceFileText(const std::filesystem::path& file, std::string_view text);
