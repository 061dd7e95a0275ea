/*
 * Runs a loopback HTTP server whose handlers pass each request to the shared State and send its
 * reply back as JSON. Start prepares the key and accounts, binds a port and launches the listening
 * thread; Stop releases waiting replies, ends the server and joins that thread. The scripting and
 * inspection methods read or change the same State under its mutex, since handlers run on server
 * threads. Key, accounts and recorded requests outlive a Stop.
 */
#include "platform/auth/IdentityEmulator.h"

#include <fmt/format.h>
#include <httplib.h>

#include <atomic>

#include "platform/auth/EmulatorState.h"
#include "platform/base/Error.h"

namespace plat::auth {
namespace {

// 64 KiB, or 65,536 bytes, for one request body.
constexpr size_t kBodyLimit = 64 * 1024;

// Copies the account's public facts, so nothing returned points into the account store once the
// lock is gone.
std::optional<UserInfo> ToUserInfo(const EmulatorAccount* account) {
    if (!account) return std::nullopt;
    return UserInfo{account->uid, account->IsAnonymous(), account->ProviderIds()};
}

}  // namespace

IdentityEmulator::IdentityEmulator(Settings settings) : state_(std::make_shared<State>()) {
    state_->settings = std::move(settings);
}

IdentityEmulator::~IdentityEmulator() {
    Stop();
}

void IdentityEmulator::Start() {
    auto& s = *state_;
    // A second Start while the thread exists does nothing; it keeps the server and the port.
    if (s.thread.joinable()) return;
    {
        std::lock_guard lock(s.mutex);
        auto& folder = s.settings.dataFolder;
        if (folder.empty()) throw ArgumentError("the identity emulator needs a data folder");
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // Key and accounts are loaded once per emulator, so a Start after a Stop goes on with the
        // same ones and tokens signed earlier still match the key.
        if (!s.key) {
            s.key = s.settings.signingKey ? *s.settings.signingKey
                                          : storage::KeyProvider::FromFile(folder / "signing.key").Key();
        }
        if (!s.accounts) s.accounts = std::make_unique<EmulatorAccounts>(folder / "accounts.json");
        // Clears the flag left by an earlier Stop.
        s.stopping = false;
    }
    s.server = std::make_unique<httplib::Server>();
    s.server->set_payload_max_length(kBodyLimit);
    for (auto& route : kIdentityRoutes) {
        // The State owns the server and the server owns its handlers, so a shared pointer here
        // would form a cycle and keep the State alive for ever.
        std::weak_ptr<State> weak = state_;
        s.server->Post(std::string(route.path),
                       [weak, op = route.op](const httplib::Request& req, httplib::Response& res) {
                           auto state = weak.lock();
                           if (!state) return;
                           auto reply = state->Handle(op, req.body);
                           res.status = reply.status;
                           res.set_content(reply.body.dump(), "application/json");
                       });
    }
    // Binding happens before the thread starts, so the port is known when Start returns and a
    // failure can be thrown to the caller.
    s.port = s.server->bind_to_any_port("127.0.0.1");
    if (s.port <= 0) {
        // No thread has been started yet, so IsRunning stays false and Start can be tried again.
        s.server.reset();
        throw Error("identity emulator: cannot bind 127.0.0.1");
    }
    // Set when listening ends, so the wait below also finishes if the accept loop quits at once.
    // The thread shares ownership of the flag and can write it after Start has returned.
    auto exited = std::make_shared<std::atomic<bool>>(false);
    s.thread = std::thread([server = s.server.get(), exited] {
        server->listen_after_bind();
        *exited = true;
    });
    // A stop before the accept loop runs would be lost, so wait for it to run.
    while (!s.server->is_running() && !*exited) std::this_thread::yield();
}

// The order matters: waiting handlers are woken first, since a handler still held would keep the
// join from finishing. The server is destroyed only after the join because the thread uses it
// through a raw pointer. Calling this when stopped is harmless, as each step checks for what it
// ends.
void IdentityEmulator::Stop() {
    auto& s = *state_;
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
    }
    s.released.notify_all();
    if (s.server) s.server->stop();
    if (s.thread.joinable()) s.thread.join();
    s.server.reset();
    s.port = 0;
}

bool IdentityEmulator::IsRunning() const {
    return state_->thread.joinable();
}

int IdentityEmulator::Port() const {
    return state_->port;
}

// The port is 0 unless started, so ask for the address after Start and again after a restart,
// which may bind another port.
std::string IdentityEmulator::Endpoint() const {
    return fmt::format("http://127.0.0.1:{}", state_->port);
}

void IdentityEmulator::SetProviderOutcome(std::string_view providerId, Scripted outcome) {
    std::lock_guard lock(state_->mutex);
    state_->providerOutcomes.insert_or_assign(std::string(providerId), outcome);
}

void IdentityEmulator::SetProviderSubject(std::string_view providerId, std::string subject) {
    std::lock_guard lock(state_->mutex);
    state_->providerSubjects.insert_or_assign(std::string(providerId), std::move(subject));
}

void IdentityEmulator::ScriptNext(IdentityOp op, Scripted outcome) {
    std::lock_guard lock(state_->mutex);
    state_->nextCalls[op].push_back(outcome);
}

// Drops outcomes and queued answers; the chosen provider subjects and the held flag stay as they
// are.
void IdentityEmulator::ClearScripts() {
    std::lock_guard lock(state_->mutex);
    state_->providerOutcomes.clear();
    state_->nextCalls.clear();
}

void IdentityEmulator::Hold() {
    std::lock_guard lock(state_->mutex);
    state_->held = true;
}

void IdentityEmulator::Release() {
    {
        std::lock_guard lock(state_->mutex);
        state_->held = false;
    }
    // Notified after the lock is dropped, so a woken thread does not run straight into a mutex
    // still held here.
    state_->released.notify_all();
}

// Returns a copy taken under the lock, as handlers may add requests while the caller reads.
std::vector<IdentityEmulator::RecordedRequest> IdentityEmulator::Requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

int IdentityEmulator::RequestCount(IdentityOp op) const {
    std::lock_guard lock(state_->mutex);
    int n = 0;
    for (auto& r : state_->requests) n += r.op == op;
    return n;
}

// Zero before the first Start, because the accounts are not loaded until then.
int IdentityEmulator::AccountCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->accounts ? static_cast<int>(state_->accounts->Count()) : 0;
}

std::optional<UserInfo> IdentityEmulator::FindAccount(std::string_view uid) const {
    std::lock_guard lock(state_->mutex);
    return state_->accounts ? ToUserInfo(state_->accounts->Find(uid)) : std::nullopt;
}

std::optional<UserInfo> IdentityEmulator::FindAccountByProvider(std::string_view providerId,
                                                                std::string_view subject) const {
    std::lock_guard lock(state_->mutex);
    return state_->accounts ? ToUserInfo(state_->accounts->FindByLink(providerId, subject)) : std::nullopt;
}

}  // namespace plat::auth
