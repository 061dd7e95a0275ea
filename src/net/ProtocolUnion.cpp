/*
 * Writes and reads records as a key and body pair. Member classes register their decoders at load;
 * ReadUnion then goes from key to member index to decoder, while WriteUnion goes from the record's
 * member index to its key.
 */
#include "net/ProtocolUnion.h"

#include <algorithm>
#include <string>

#include "net/IProtocol.h"
#include "net/WireError.h"

namespace {

struct KeyIndex {
    std::int32_t Key;
    std::int16_t Member;
};

// Key to member index, sorted by key for a binary search.
constexpr auto kMembersByKey = [] {
    std::array<KeyIndex, kUnionMemberCount> byKey{};
    for (std::size_t i = 0; i < kUnionMembers.size(); ++i) {
        byKey[i] = {kUnionMembers[i].Key, static_cast<std::int16_t>(i)};
    }
    // Table order is not key order: Auth1's request has key 641 but is member 8.
    std::sort(byKey.begin(), byKey.end(), [](KeyIndex a, KeyIndex b) { return a.Key < b.Key; });
    return byKey;
}();

// A duplicate key would make the search ambiguous, so it stops the build.
static_assert(std::adjacent_find(kMembersByKey.begin(), kMembersByKey.end(),
                                 [](KeyIndex a, KeyIndex b) { return a.Key == b.Key; }) == kMembersByKey.end(),
              "every union key belongs to one member");

// Filled during static initialisation by each member class; constant-initialised, so it is ready first.
constinit std::array<UnionDecoder, kUnionMemberCount> decoders{};

}  // namespace

int UnionMemberOfKey(std::int32_t key) {
    // Finds the first key not below the wanted one; key 2 lands on 10, and the equality test turns
    // that into -1.
    const auto it = std::lower_bound(kMembersByKey.begin(), kMembersByKey.end(), key,
                                     [](KeyIndex entry, std::int32_t k) { return entry.Key < k; });
    return it != kMembersByKey.end() && it->Key == key ? it->Member : -1;
}

bool RegisterUnionDecoder(int member, UnionDecoder decoder) {
    // A member of -1 converts to a huge index, which at() rejects by throwing.
    decoders.at(static_cast<std::size_t>(member)) = decoder;
    return true;
}

void WriteUnion(WireWriter& w, const IProtocol* record) {
    const int member = record != nullptr ? record->UnionMember() : -1;
    if (member < 0) {
        w.Nil();
        return;
    }
    w.Array(2);
    w.Int(kUnionMembers[static_cast<std::size_t>(member)].Key);
    record->WriteRecord(w);
}

std::shared_ptr<IProtocol> ReadUnion(WireReader& r) {
    if (r.TryNil()) return nullptr;
    if (r.ReadArrayHeader() != 2) throw WireError(std::string(kInvalidUnionMessage));
    const int member = UnionMemberOfKey(r.ReadInt<std::int32_t>());
    // Null also for a known key whose class registered no decoder.
    const UnionDecoder decoder = member >= 0 ? decoders[static_cast<std::size_t>(member)] : nullptr;
    // Read as nothing, an unknown record would pass for a successful answer without a body.
    if (decoder == nullptr) throw WireError(std::string(kUnknownUnionKeyMessage));
    return decoder(r);
}
