/*
 * Replaces or alters chosen server answers while a test has a fault switched on. StatusFor works
 * on the undecoded request and can stand in for the whole reply, while Spoil edits a finished
 * result in place; both leave calls of other kinds untouched.
 */
#include "DemoFaults.h"

#include <cstdint>
#include <memory>
#include <span>

#include "net/MessageBody.h"
#include "net/QuestRecords.h"

std::optional<plat::testing::RpcTestServer::Answer> DemoFaults::StatusFor(const std::string& body) const {
    // Read once, so the zero check and the returned status agree even if a test sets another code
    // meanwhile.
    const int code = questEndStatus_;
    if (code == 0) return std::nullopt;
    try {
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
        const auto req = DecodeBody<std::shared_ptr<ProtocolReq>>(bytes);
        if (!req || !ProtocolCast<MainQuestEndReq>(req->Req)) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;  // the server itself answers what it cannot read
    }
    return plat::testing::RpcTestServer::Answer::Status(static_cast<plat::rpc::StatusCode>(code),
                                                        "the quest end failed on the server");
}

void DemoFaults::Spoil(const ProtocolReq& req, ProtocolRes& res) const {
    if (!ProtocolCast<MainQuestStartReq>(req.Req)) return;
    const auto sortie = ProtocolCast<MainQuestStartRes>(res.Res);
    if (!sortie) return;
    if (noUnits_) sortie->Units.clear();
    // One read serves the whole loop, so a single reply never mixes two enemy ids.
    if (const std::int32_t enemy = sortieEnemy_; enemy != 0 && sortie->Enemies)
        for (const auto& e : *sortie->Enemies)
            if (e) e->EnemyID = enemy;
}
