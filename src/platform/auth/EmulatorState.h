#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/auth/EmulatorAccounts.h"
#include "platform/auth/IdentityEmulator.h"

namespace httplib {
class Server;
}

namespace plat::auth {

struct EmulatorReply {
    int status = 200;
    nlohmann::json body;
};

// Everything the emulator's server thread shares with its owner; guarded by mutex.
struct IdentityEmulator::State {
    Settings settings;
    mutable std::mutex mutex;
    std::condition_variable released;
    bool held = false;
    bool stopping = false;
    std::optional<storage::SaveKey> key;
    std::unique_ptr<EmulatorAccounts> accounts;
    std::map<std::string, Scripted, std::less<>> providerOutcomes;
    std::map<std::string, std::string, std::less<>> providerSubjects;
    std::map<IdentityOp, std::deque<Scripted>> nextCalls;
    std::vector<RecordedRequest> requests;

    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    // Runs one call under the lock (after any hold).
    EmulatorReply Handle(IdentityOp op, const std::string& body);
};

}  // namespace plat::auth
