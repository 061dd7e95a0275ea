#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "net/ProtocolReq.h"
#include "net/ProtocolRes.h"
#include "platform/testing/RpcTestServer.h"

// Answers of a failing server, for the client's failure paths. Each is off until a test turns it on;
// scripts/run never does. Thread-safe.
class DemoFaults {
  public:
    // Every MainQuestEnd from now on is answered with this gRPC status instead of its result.
    void FailQuestEnd(plat::rpc::StatusCode code) { questEndStatus_ = static_cast<int>(code); }
    // Every MainQuestStart from now on starts a sortie without units.
    void SortieWithoutUnits() { noUnits_ = true; }
    // Every MainQuestStart from now on meets this enemy in place of each of the stage's (0: the stage's own), as a
    // server whose tables put a far stronger enemy on the stage would answer.
    void SortieAgainst(std::int32_t enemyID) { sortieEnemy_ = enemyID; }

    // The status that answers this request body instead of the server, if one is set for its call.
    std::optional<plat::testing::RpcTestServer::Answer> StatusFor(const std::string& body) const;
    // Spoils the server's answer to the request as set.
    void Spoil(const ProtocolReq& req, ProtocolRes& res) const;

  private:
    std::atomic<int> questEndStatus_{0};
    std::atomic<bool> noUnits_{false};
    std::atomic<std::int32_t> sortieEnemy_{0};
};
