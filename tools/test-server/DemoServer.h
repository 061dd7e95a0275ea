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

#include "DemoAccount.h"
#include "DemoTutorial.h"
#include "net/ProtocolReq.h"
#include "net/ProtocolRes.h"
#include "net/StartRes.h"
#include "platform/device/DateTime.h"
#include "platform/testing/RpcTestServer.h"

struct PlayerPropertyUpReq;
struct MainQuestStartReq;
struct MainQuestEndReq;
struct MainStageStartReq;
struct MainStageEndReq;

// The game server of the demo run: answers every call of the client with the client's own codec, from the
// sample master data and each account's state, and keeps its accounts in a file (replaced whole on every
// change) so that a second run of the client finds its account again. Game calls need the account's token.
// A request it cannot read, or a call the account may not make, gets an error code. Thread-safe.
class DemoServer {
  public:
    using Party = DemoParty;
    using Account = DemoAccount;

    // Listens on 127.0.0.1 (port 0: an ephemeral port). The state folder keeps the accounts; the client
    // version is the one StartUp announces.
    DemoServer(int port, std::filesystem::path stateFolder, std::string clientVersion);

    int Port() const { return rpc_.Port(); }
    // New accounts from now on start with the home start's tutorials still to play.
    void PlayTutorials(bool on) { playTutorials_ = on; }
    // The server clock (the wall clock by default): every timed answer reads it, so tests can move it.
    void SetClock(std::function<plat::DateTime()> clock);
    plat::DateTime Now() const;

    // One request body in, one response body out.
    std::string Answer(const std::string& body);

  private:
    ProtocolRes Handle(const ProtocolReq& req);
    std::optional<ProtocolRes> SignIn(const std::shared_ptr<IProtocol>& req);
    Account& NewAccount(const std::string& userID);
    ProtocolRes StageStart(Account& account, const MainStageStartReq& req);
    ProtocolRes StageEnd(Account& account, const MainStageEndReq& req);
    // The snapshot of the account: the new player's, with the parties the client sent.
    StartRes Snapshot(const Account& account, bool first, plat::DateTime last) const;
    ProtocolRes Awaken(Account& account, std::int64_t unitSN);
    ProtocolRes PropertyUp(Account& account, const PlayerPropertyUpReq& req);
    ProtocolRes QuestStart(Account& account, const MainQuestStartReq& req);
    ProtocolRes QuestEnd(Account& account, const MainQuestEndReq& req);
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
    bool playTutorials_ = false;
    plat::testing::RpcTestServer rpc_;  // last: it stops before the accounts go
};

// Writes the text beside the file and renames it over, so a reader sees the old file or the new one, never
// half of it. Throws when the file cannot be written.
void ReplaceFileText(const std::filesystem::path& file, std::string_view text);
