#pragma once

#include <memory>
#include <string_view>

#include "net/CompileTimeTypeName.h"
#include "net/ProtocolID.h"
#include "net/ProtocolUnion.h"
#include "net/WireFormat.h"

// Every request and response record: its class answers one ProtocolID.
class IProtocol {
  public:
    virtual ~IProtocol() = default;

    virtual ::ProtocolID GetProtocolID() const = 0;
    // The record's index in the union, or -1 for a class outside it.
    virtual int UnionMember() const = 0;
    // The record's own array layout.
    virtual void WriteRecord(WireWriter& w) const = 0;
};

// Base of a request or response record. Declaring the record is all it takes:
//
//     struct GachaPlayReq final : Protocol<GachaPlayReq> {
//         int32_t GachaID = 0;
//         VD_FIELDS(GachaPlayReq, GachaID)
//     };
//
// The class name ("<Call>Req" / "<Call>Res") gives the ProtocolID it carries and its union key.
template <class Derived>
class Protocol : public IProtocol {
  public:
    static constexpr std::string_view kName = TypeName<Derived>();
    static_assert(RecordProtocolID(kName).has_value(),
                  "a request or response record is named after its call: <Call>Req or <Call>Res");
    static constexpr ::ProtocolID kProtocolID = *RecordProtocolID(kName);
    static constexpr int kUnionMember = UnionMemberOf(kName);

    ::ProtocolID GetProtocolID() const final { return kProtocolID; }
    int UnionMember() const final { return kUnionMember; }
    void WriteRecord(WireWriter& w) const final { Wire<Derived>::Write(w, static_cast<const Derived&>(*this)); }

    static std::shared_ptr<IProtocol> Decode(WireReader& r) {
        r.Charge(kHeapRecordBytes<Derived>);
        auto record = std::make_shared<Derived>();
        Wire<Derived>::Read(r, *record);
        return record;
    }

    // Makes the union able to read this class. Set up at load by every program that builds a record of
    // the class or looks for one with ProtocolCast; naming it is enough.
    static inline const bool kReadable = kUnionMember < 0 || RegisterUnionDecoder(kUnionMember, &Decode);

  protected:
    Protocol() noexcept { static_cast<void>(kReadable); }
};

// The record as its class, or nothing when it is absent or of another class.
template <class T>
std::shared_ptr<T> ProtocolCast(const std::shared_ptr<IProtocol>& record) {
    static_cast<void>(T::kReadable);
    return std::dynamic_pointer_cast<T>(record);
}

template <>
struct Wire<std::shared_ptr<IProtocol>> {
    static void Write(WireWriter& w, const std::shared_ptr<IProtocol>& v) { WriteUnion(w, v.get()); }
    static void Read(WireReader& r, std::shared_ptr<IProtocol>& v) { v = ReadUnion(r); }
};
