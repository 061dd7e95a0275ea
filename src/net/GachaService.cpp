/*
 * Sends the gacha requests by handing SendTyped a protocol id and a function that builds the
 * request. Some calls await the typed answer and reduce or check it, while the others pass the
 * task straight on. An empty answer stands for a failed call and becomes nullopt or -1 where no
 * record is returned.
 */
#include "net/GachaService.h"

#include <string>

#include "net/ServiceReplies.h"
#include "platform/log/Log.h"

namespace Service {

plat::Task<std::optional<RecordList<GachaFreeData>>> GachaCheck() {
    auto send = SendTyped<GachaCheckRes>(ProtocolID::GachaCheck, &NewRecord<GachaCheckReq>);
    const auto res = co_await send;
    if (!res) co_return std::nullopt;
    co_return res->FreeData;
}

plat::Task<std::shared_ptr<GachaPlayRes>> GachaPlay(int gachaID, GachaPlayType playType, PaymentType paymentType) {
    // Captures by value, so the builder stays usable after it is moved into the send.
    auto build = [gachaID, playType, paymentType] {
        auto req = std::make_shared<GachaPlayReq>();
        req->GatyaId = gachaID;
        req->GachaPlayType = playType;
        req->PaymentType = paymentType;
        return req;
    };
    auto send = SendTyped<GachaPlayRes>(ProtocolID::GachaPlay, std::move(build));
    auto res = co_await send;
    // The callers pair the two lists entry by entry; an answer that breaks the pairing is a failed draw.
    if (res && !res->HasValidDraws()) {
        plat::log::Error(std::string(NameOf(ProtocolID::GachaPlay)));
        // Ten units against nine results drop both lists, while the record stays non-null with its
        // balances, so callers must test the lists too.
        res->UnitList.reset();
        res->ResultList.reset();
    }
    co_return res;
}

plat::Task<int> TutorialGachaPlay() {
    auto send = SendTyped<TutorialGachaPlayRes>(ProtocolID::TutorialGachaPlay, &NewRecord<TutorialGachaPlayReq>);
    const auto res = co_await send;
    co_return res ? res->UnitID : -1;
}

plat::Task<std::shared_ptr<TutorialGachaCommitRes>> TutorialGachaCommit() {
    return SendTyped<TutorialGachaCommitRes>(ProtocolID::TutorialGachaCommit, &NewRecord<TutorialGachaCommitReq>);
}

plat::Task<std::shared_ptr<TutorialGachaUnitIDGetRes>> TutorialGachaUnitIDGet() {
    return SendTyped<TutorialGachaUnitIDGetRes>(ProtocolID::TutorialGachaUnitIDGet,
                                                &NewRecord<TutorialGachaUnitIDGetReq>);
}

}  // namespace Service
