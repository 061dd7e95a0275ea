/*
 * Answers the client's RPC calls from scripts that a test fills, using the client's own codec in
 * both directions. RpcTestServer passes each request to Handle, which decodes it, picks a script
 * by the class of its record, takes that script's next answer and encodes it. Tests add answers
 * while requests arrive, so the scripts share the server's one mutex. Requests and ChecksReceived
 * decode the recorded bodies anew on each call.
 */
#include "tests/support/game/GameTestServer.h"

#include <exception>
#include <span>

#include "net/MessageBody.h"
#include "net/WireCodec.h"

namespace {

using RpcAnswer = plat::testing::RpcTestServer::Answer;

std::string ToString(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

std::shared_ptr<ProtocolReq> DecodeRequest(const std::string& body) {
    try {
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
        return DecodeBody<std::shared_ptr<ProtocolReq>>(bytes);
    } catch (const std::exception&) {
        // An unreadable body is a valid case: Handle treats it as a request without a record, and
        // Requests reports it with a null envelope.
        return nullptr;
    }
}

}  // namespace

GameTestServer::Script& GameTestServer::Script::Reply(std::int16_t result, std::shared_ptr<IProtocol> record) {
    Answer answer;
    answer.envelope.Result = result;
    answer.envelope.Res = std::move(record);
    return Add(std::move(answer));
}

GameTestServer::Script& GameTestServer::Script::Flags(EnvelopeFlags flags) {
    // Held until the change is complete, because Last returns a reference into answers_.
    std::lock_guard lock(*mutex_);
    auto& envelope = Last().envelope;
    envelope.IsNewPatch = flags.IsNewPatch;
    envelope.IsNewVersion = flags.IsNewVersion;
    envelope.IsMaintenance = flags.IsMaintenance;
    envelope.IsAuth = flags.IsAuth;
    return *this;
}

GameTestServer::Script& GameTestServer::Script::Plain() {
    std::lock_guard lock(*mutex_);
    Last().plain = true;
    return *this;
}

GameTestServer::Script& GameTestServer::Script::Raw(std::string body) {
    Answer answer;
    answer.kind = Answer::Kind::Body;
    answer.body = std::move(body);
    return Add(std::move(answer));
}

GameTestServer::Script& GameTestServer::Script::Document(const std::vector<std::uint8_t>& document) {
    return Raw(ToString(FrameBody(document)));
}

GameTestServer::Script& GameTestServer::Script::Status(plat::rpc::StatusCode code, std::string message) {
    Answer answer;
    answer.kind = Answer::Kind::Status;
    answer.code = code;
    answer.message = std::move(message);
    return Add(std::move(answer));
}

GameTestServer::Script& GameTestServer::Script::Add(Answer answer) {
    std::lock_guard lock(*mutex_);
    answers_.push_back(std::move(answer));
    return *this;
}

GameTestServer::Script::Answer& GameTestServer::Script::Last() {
    // Lets Flags or Plain come first on a fresh script: they then apply to an envelope with
    // default values.
    if (answers_.empty()) answers_.emplace_back();
    return answers_.back();
}

GameTestServer::Script::Answer GameTestServer::Script::Next() {
    // Needs at least one answer, which Handle checks before choosing a script. With two answers,
    // next_ goes from 0 to 1 and stays there, so the second repeats.
    Answer answer = answers_[next_];
    if (next_ + 1 < answers_.size()) ++next_;
    return answer;
}

GameTestServer::GameTestServer(int port) : any_(mutex_), alive_(mutex_), rpc_(port) {
    // A default kept apart from scripts_, so On<AliveReq>() overrides it without changing it.
    alive_.Reply(0, AliveRes{});
    rpc_.SetHandler([this](const plat::testing::RpcTestServer::Request& request) { return Handle(request); });
}

GameTestServer::~GameTestServer() {
    rpc_.Stop();
}

GameTestServer::Script& GameTestServer::OnAny() {
    std::lock_guard lock(mutex_);
    // Emptied in place, so references from earlier calls stay valid. Until an answer is added,
    // Handle passes this script over.
    any_.answers_.clear();
    any_.next_ = 0;
    return any_;
}

GameTestServer::Script& GameTestServer::Fresh(std::type_index type) {
    std::lock_guard lock(mutex_);
    // An existing script is kept and cleared below. Map entries do not move, so the reference
    // survives the addition of other scripts.
    auto& script = scripts_.try_emplace(type, Script(mutex_)).first->second;
    script.answers_.clear();
    script.next_ = 0;
    return script;
}

std::vector<GameTestServer::Received> GameTestServer::Requests() const {
    std::vector<Received> received;
    for (auto& r : rpc_.Requests()) received.push_back({r.method, r.body, DecodeRequest(r.body)});
    return received;
}

void GameTestServer::AnswerCheck(std::string answer) {
    std::lock_guard lock(mutex_);
    checkAnswer_ = std::move(answer);
}

std::vector<CheckArguments> GameTestServer::ChecksReceived() const {
    std::vector<CheckArguments> checks;
    for (auto& r : rpc_.Requests()) {
        if (r.method != IGameServiceClient::kCheckMethod) continue;
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(r.body.data()), r.body.size());
        checks.push_back(DecodeBody<CheckArguments>(bytes));
    }
    return checks;
}

RpcAnswer GameTestServer::Handle(const plat::testing::RpcTestServer::Request& request) {
    // Check carries its own argument type instead of a request envelope, so it is handled before
    // DecodeRequest.
    if (request.method == IGameServiceClient::kCheckMethod) {
        std::lock_guard lock(mutex_);
        if (!checkAnswer_) return RpcAnswer::Status(plat::rpc::StatusCode::Unimplemented, "no answer for Check");
        return RpcAnswer::Bytes(ToString(EncodeBody(*checkAnswer_)));
    }
    const auto envelope = DecodeRequest(request.body);
    const IProtocol* record = envelope ? envelope->Req.get() : nullptr;
    Script::Answer answer;
    {
        // Choosing the script and advancing it happen under one lock, so concurrent requests each
        // take their own step in the script.
        std::lock_guard lock(mutex_);
        Script* script = nullptr;
        if (record) {
            // typeid of the dereferenced record gives its dynamic class, the same key that
            // On<Req>() passes to Fresh.
            auto found = scripts_.find(typeid(*record));
            if (found != scripts_.end() && !found->second.answers_.empty()) script = &found->second;
        }
        if (!script && !any_.answers_.empty()) script = &any_;
        // Comes last, so an OnAny script with answers also takes over Alive.
        if (!script && record && typeid(*record) == typeid(AliveReq)) script = &alive_;
        if (!script) {
            const auto name = record ? NameOf(record->GetProtocolID()) : std::string_view("a request without record");
            return RpcAnswer::Status(plat::rpc::StatusCode::Unimplemented, "no script for " + std::string(name));
        }
        // A copy, so the encoding below runs without the lock even if the test clears the script
        // meanwhile.
        answer = script->Next();
    }
    switch (answer.kind) {
        case Script::Answer::Kind::Status:
            return RpcAnswer::Status(answer.code, answer.message);
        case Script::Answer::Kind::Body:
            return RpcAnswer::Bytes(answer.body);
        case Script::Answer::Kind::Envelope:
            break;
    }
    return RpcAnswer::Bytes(ToString(answer.plain ? ToWire(answer.envelope) : EncodeBody(answer.envelope)));
}
