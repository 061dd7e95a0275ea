#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "net/ProtocolID.h"
#include "net/WireReader.h"
#include "net/WireWriter.h"

class IProtocol;

// The record union: 110 members, the request and the response record of every call that has keys.
// A member is named "<Call>Req" or "<Call>Res"; its index is its place in kUnionMembers.
struct UnionMember {
    std::int32_t Key;
    ProtocolID Call;
    bool IsResponse;
};

inline constexpr std::string_view kInvalidUnionMessage = "Invalid Union data was detected. Type:global::IProtocol";
inline constexpr std::string_view kUnknownUnionKeyMessage = "a record key that no record of the union has";

namespace union_detail {

constexpr std::size_t CountKeyedCalls() {
    std::size_t n = 0;
    for (const auto& call : kProtocolCalls) n += call.RequestKey >= 0 ? 1 : 0;
    return n;
}

// The call (its row in kProtocolCalls, -1 for none) and direction that a record's class name stands for,
// if it is "<Call>Req" or "<Call>Res". A row index rather than a pointer: GCC's sanitizers make pointer
// tests non-constant.
struct RecordName {
    int Row = -1;
    bool IsResponse = false;
};

constexpr RecordName ParseRecordName(std::string_view name) {
    if (name.size() < 4) return {};
    const std::string_view suffix = name.substr(name.size() - 3);
    if (suffix != "Req" && suffix != "Res") return {};
    const std::string_view call = name.substr(0, name.size() - 3);
    for (std::size_t row = 0; row < kProtocolCalls.size(); ++row) {
        if (kProtocolCalls[row].Name == call) return {static_cast<int>(row), suffix == "Res"};
    }
    return {};
}

}  // namespace union_detail

inline constexpr std::size_t kUnionMemberCount = 2 * union_detail::CountKeyedCalls();
static_assert(kUnionMemberCount == 110);

// Request and response alternate, in the order of the table of calls.
inline constexpr auto kUnionMembers = [] {
    std::array<UnionMember, kUnionMemberCount> members{};
    std::size_t i = 0;
    for (const auto& call : kProtocolCalls) {
        if (call.RequestKey < 0) continue;
        members[i++] = {call.RequestKey, call.Code, false};
        members[i++] = {call.ResponseKey, call.Code, true};
    }
    return members;
}();

// The ProtocolID that a record class answers (and writes at position 0), or nothing for a name that is
// no call's request or response.
constexpr std::optional<ProtocolID> RecordProtocolID(std::string_view recordName) {
    const auto parsed = union_detail::ParseRecordName(recordName);
    if (parsed.Row < 0) return std::nullopt;
    return kProtocolCalls[static_cast<std::size_t>(parsed.Row)].Carried;
}

// The member index of a record class, or -1 when the class is not a member of the union.
constexpr int UnionMemberOf(std::string_view recordName) {
    const auto parsed = union_detail::ParseRecordName(recordName);
    if (parsed.Row < 0) return -1;
    const ProtocolCall& call = kProtocolCalls[static_cast<std::size_t>(parsed.Row)];
    for (std::size_t i = 0; i < kUnionMembers.size(); ++i) {
        if (kUnionMembers[i].Call == call.Code && kUnionMembers[i].IsResponse == parsed.IsResponse) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The member index of a key, or -1 for a key of no member.
int UnionMemberOfKey(std::int32_t key);

using UnionDecoder = std::shared_ptr<IProtocol> (*)(WireReader&);
// Called once per member class, at load; answers true so that it can initialise a static.
bool RegisterUnionDecoder(int member, UnionDecoder decoder);

// nil for no record or a record of a class outside the union, else [key, record].
void WriteUnion(WireWriter& w, const IProtocol* record);
// nil reads as nothing; a member key reads its record; any other key fails the read.
std::shared_ptr<IProtocol> ReadUnion(WireReader& r);
