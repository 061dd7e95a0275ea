// Any bytes as a response body, and as a document of a record with every field kind: the read either
// succeeds or throws WireError, with no crash, leak or unbounded allocation.

#include <cstddef>
#include <cstdint>
#include <span>

#include "net/FrameRecords.h"
#include "net/InnRecords.h"
#include "net/MessageBody.h"
#include "net/PartyUnitRecords.h"
#include "net/ProtocolReq.h"
#include "net/ProtocolRes.h"
#include "tests/support/SampleRecords.h"

namespace {

// Naming the member classes makes the union read them.
bool KnownRecord(const std::shared_ptr<IProtocol>& record) {
    return ProtocolCast<AliveReq>(record) || ProtocolCast<AliveRes>(record) || ProtocolCast<ServerTimeGetReq>(record) ||
           ProtocolCast<ServerTimeGetRes>(record) || ProtocolCast<FavoriteUnitChangeReq>(record) ||
           ProtocolCast<FavoriteUnitChangeRes>(record) || ProtocolCast<TrainingCheckTimeReq>(record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> body(data, size);
    try {
        const ProtocolRes res = DecodeBody<ProtocolRes>(body);
        if (KnownRecord(res.Res)) ToWire(res);
    } catch (const WireError&) {
    }
    try {
        const SampleBag bag = FromWire<SampleBag>(body);
        FromWire<SampleBag>(ToWire(bag));
    } catch (const WireError&) {
    }
    try {
        DecodeBody<ProtocolReq>(body);
    } catch (const WireError&) {
    }
    return 0;
}
