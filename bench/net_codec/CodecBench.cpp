// Encode and decode of a large response envelope (500 held units, each with a nested weapon record), framed
// with LZ4, side by side with hand-written msgpack-cxx code for the same values.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <msgpack.hpp>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/AllocationCount.h"
#include "net/MessageBody.h"
#include "platform/base/Fields.h"
#include "platform/device/DateTime.h"

namespace {

// Both sides run on an allocator that neither trims nor moves its mmap threshold, so neither gains
// from pages the other left warm.
const bool g_steadyHeap = [] {
    // Runs during static initialisation, before main. Setting these parameters also turns off
    // glibc's own adjustment of the mmap threshold, which would otherwise shift as large blocks
    // are freed.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    // Each growth of the heap asks for 16 MiB more than it needs, so fewer system calls fall into
    // the timed loops.
    mallopt(M_TOP_PAD, 16 << 20);
    return true;
}();

// The order in VD_FIELDS is the order on the wire: HandUnpack reads the codec's output by
// position, here 0 to 3.
struct HeldWeapon {
    std::int64_t WeaponSN = 0;
    std::int32_t WeaponID = 0;
    std::int32_t Level = 0;
    std::int32_t Reinforce = 0;
    VD_FIELDS(HeldWeapon, WeaponSN, WeaponID, Level, Reinforce)
};

// Twelve positions on the wire. A field added, removed or moved here needs the same change to the
// array size and order in HandPack and to the indices in HandUnpack.
struct HeldUnit {
    std::int64_t UnitSN = 0;
    std::int32_t UnitID = 0;
    std::int32_t Level = 0;
    std::int32_t Exp = 0;
    std::int32_t Awakening = 0;
    std::int32_t Limit = 0;
    std::int64_t WeaponSN = 0;
    std::optional<std::string> Name;
    float Rate = 0;
    bool IsLocked = false;
    plat::DateTime SetDate;
    std::shared_ptr<HeldWeapon> Weapon;
    VD_FIELDS(HeldUnit, UnitSN, UnitID, Level, Exp, Awakening, Limit, WeaponSN, Name, Rate, IsLocked, SetDate, Weapon)
};

// Six positions: the result, the list, then the four flags.
struct UnitsEnvelope {
    std::int16_t Result = 0;
    std::vector<std::shared_ptr<HeldUnit>> Units;
    bool IsNewPatch = false;
    bool IsNewVersion = false;
    bool IsMaintenance = false;
    bool IsAuth = false;
    VD_FIELDS(UnitsEnvelope, Result, Units, IsNewPatch, IsNewVersion, IsMaintenance, IsAuth)
};

// Values depend on the index alone, so each benchmark that calls this works on equal data.
UnitsEnvelope MakeEnvelope() {
    UnitsEnvelope envelope;
    for (int i = 0; i < 500; ++i) {
        auto unit = std::make_shared<HeldUnit>();
        // Above the 32-bit range, so msgpack needs nine bytes for it: a marker and eight bytes of
        // value.
        unit->UnitSN = 9'000'000'000 + i;
        unit->UnitID = 100'000 + i % 97;
        unit->Level = 1 + i % 60;
        // Runs from 0 to 617,263 and so passes through several msgpack sizes: one byte for 0,
        // three for 1,237 and five from i = 53 (65,561) on.
        unit->Exp = i * 1'237;
        unit->Awakening = i % 11;
        unit->Limit = i % 5;
        unit->WeaponSN = 7'000'000'000 + i;
        // Four characters of three bytes in UTF-8 and one digit make 13 bytes, short enough for
        // msgpack's one-byte string header.
        unit->Name = "ユニット" + std::to_string(i % 10);
        unit->Rate = 0.25f * static_cast<float>(i % 8);
        unit->IsLocked = i % 3 == 0;
        // The last date is 30,439 s after the first, well inside the four bytes that PackTimestamp
        // writes.
        unit->SetDate = plat::DateTime::FromUnixTime(1'700'000'000 + i * 61);
        unit->Weapon = std::make_shared<HeldWeapon>(HeldWeapon{unit->WeaponSN, 300 + i % 40, 1 + i % 20, i % 4});
        envelope.Units.push_back(std::move(unit));
    }
    return envelope;
}

// The hand-written side: the same layout packed and unpacked field by field with msgpack-cxx.
void PackTimestamp(msgpack::packer<msgpack::sbuffer>& pk, const plat::DateTime& date) {
    // Writes msgpack's 32-bit timestamp: extension type -1 with the seconds, highest byte first,
    // so 1,700,000,000 becomes 65 53 f1 00 in hex. Fractions of a second are not written, and the
    // seconds must fit in 32 unsigned bits.
    const plat::UnixTime t = date.ToUnixTime();
    char body[4] = {static_cast<char>(t.Seconds >> 24), static_cast<char>(t.Seconds >> 16),
                    static_cast<char>(t.Seconds >> 8), static_cast<char>(t.Seconds)};
    pk.pack_ext(4, -1);
    pk.pack_ext_body(body, 4);
}

// Writes the five-byte float form whatever the value, so a whole number such as 1.0 stays a float
// on the wire; 0.25 becomes ca 3e 80 00 00 in hex. The copy through memcpy reads the bits without
// breaking the aliasing rules.
void PackFloat32(msgpack::sbuffer& buffer, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const char bytes[5] = {static_cast<char>(0xca), static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
                           static_cast<char>(bits >> 8), static_cast<char>(bits)};
    buffer.write(bytes, 5);
}

// Each pack_array count must equal the number of values packed after it, or a reader takes the
// following values for the wrong fields. Name and Weapon are dereferenced directly, so each unit
// must hold both, as those from MakeEnvelope do.
msgpack::sbuffer HandPack(const UnitsEnvelope& e) {
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pk(buffer);
    pk.pack_array(6);
    pk.pack_int16(e.Result);
    pk.pack_array(static_cast<std::uint32_t>(e.Units.size()));
    for (const auto& u : e.Units) {
        pk.pack_array(12);
        pk.pack_int64(u->UnitSN);
        pk.pack_int32(u->UnitID);
        pk.pack_int32(u->Level);
        pk.pack_int32(u->Exp);
        pk.pack_int32(u->Awakening);
        pk.pack_int32(u->Limit);
        pk.pack_int64(u->WeaponSN);
        pk.pack_str(static_cast<std::uint32_t>(u->Name->size()));
        pk.pack_str_body(u->Name->data(), static_cast<std::uint32_t>(u->Name->size()));
        // Goes to the buffer directly; the packer writes straight through to the same buffer, so
        // the bytes land between its neighbours in order.
        PackFloat32(buffer, u->Rate);
        u->IsLocked ? pk.pack_true() : pk.pack_false();
        PackTimestamp(pk, u->SetDate);
        pk.pack_array(4);
        pk.pack_int64(u->Weapon->WeaponSN);
        pk.pack_int32(u->Weapon->WeaponID);
        pk.pack_int32(u->Weapon->Level);
        pk.pack_int32(u->Weapon->Reinforce);
    }
    e.IsNewPatch ? pk.pack_true() : pk.pack_false();
    e.IsNewVersion ? pk.pack_true() : pk.pack_false();
    e.IsMaintenance ? pk.pack_true() : pk.pack_false();
    e.IsAuth ? pk.pack_true() : pk.pack_false();
    return buffer;
}

// The zone is the caller's, kept across documents as the codec keeps its scratch.
UnitsEnvelope HandUnpack(std::span<const std::uint8_t> document, msgpack::zone& zone) {
    // Drops the object tree of the previous document. The new tree lives in the zone until the
    // next clear, while the returned envelope holds its own copies and does not depend on it.
    zone.clear();
    std::size_t offset = 0;
    const msgpack::object root =
        msgpack::unpack(zone, reinterpret_cast<const char*>(document.data()), document.size(), offset);
    UnitsEnvelope e;
    // Fields are taken by position, so the document must have exactly the layout that HandPack
    // writes.
    e.Result = root.via.array.ptr[0].as<std::int16_t>();
    const msgpack::object_array& units = root.via.array.ptr[1].via.array;
    // One allocation for the list instead of repeated growth, as in Decode_ResultRecordsOnly.
    e.Units.reserve(units.size);
    for (std::uint32_t i = 0; i < units.size; ++i) {
        const msgpack::object* f = units.ptr[i].via.array.ptr;
        auto u = std::make_shared<HeldUnit>();
        u->UnitSN = f[0].as<std::int64_t>();
        u->UnitID = f[1].as<std::int32_t>();
        u->Level = f[2].as<std::int32_t>();
        u->Exp = f[3].as<std::int32_t>();
        u->Awakening = f[4].as<std::int32_t>();
        u->Limit = f[5].as<std::int32_t>();
        u->WeaponSN = f[6].as<std::int64_t>();
        // The text in the tree has no terminating zero, so its size must go with the pointer.
        u->Name.emplace(f[7].via.str.ptr, f[7].via.str.size);
        u->Rate = f[8].as<float>();
        u->IsLocked = f[9].as<bool>();
        // data() starts after the extension's type byte. Unsigned bytes keep values from 0x80 up
        // from turning negative, and the first is widened to 64 bits so that its shift by 24
        // cannot overflow an int.
        const auto* ts = reinterpret_cast<const std::uint8_t*>(f[10].via.ext.data());
        u->SetDate = plat::DateTime::FromUnixTime((std::int64_t{ts[0]} << 24) | (ts[1] << 16) | (ts[2] << 8) | ts[3]);
        const msgpack::object* w = f[11].via.array.ptr;
        u->Weapon = std::make_shared<HeldWeapon>(HeldWeapon{w[0].as<std::int64_t>(), w[1].as<std::int32_t>(),
                                                            w[2].as<std::int32_t>(), w[3].as<std::int32_t>()});
        e.Units.push_back(std::move(u));
    }
    e.IsNewPatch = root.via.array.ptr[2].as<bool>();
    e.IsNewVersion = root.via.array.ptr[3].as<bool>();
    e.IsMaintenance = root.via.array.ptr[4].as<bool>();
    e.IsAuth = root.via.array.ptr[5].as<bool>();
    return e;
}

// Heap allocations per iteration, next to the ones the result records themselves take.
class AllocationCounter {
  public:
    // Counting starts here and ends in the destructor, so set-up whose allocations should stay out
    // must come before the object.
    explicit AllocationCounter(benchmark::State& state) : state_(state), start_(AllocationCount()) {}
    ~AllocationCounter() {
        // kAvgIterations divides by the iteration count: 5,000 allocations over 10 iterations are
        // reported as 500.
        state_.counters["allocs"] =
            benchmark::Counter(static_cast<double>(AllocationCount() - start_), benchmark::Counter::kAvgIterations);
    }

  private:
    benchmark::State& state_;
    std::int64_t start_;
};

void Encode_Codec(benchmark::State& state) {
    const UnitsEnvelope envelope = MakeEnvelope();
    for (auto _ : state) {
        Bytes body = EncodeBody(envelope);
        benchmark::DoNotOptimize(body.data());
    }
}

void Encode_HandWritten(benchmark::State& state) {
    const UnitsEnvelope envelope = MakeEnvelope();
    for (auto _ : state) {
        msgpack::sbuffer buffer = HandPack(envelope);
        // The packed bytes are copied into a Bytes before framing, and that copy is part of the
        // time measured.
        Bytes body = FrameBody(Bytes(buffer.data(), buffer.data() + buffer.size()));
        benchmark::DoNotOptimize(body.data());
    }
}

// The documents alone, without the LZ4 framing that both sides share.
void EncodeDocument_Codec(benchmark::State& state) {
    const UnitsEnvelope envelope = MakeEnvelope();
    for (auto _ : state) {
        // ToWire yields the bare document, the counterpart of HandPack's buffer.
        Bytes document = ToWire(envelope);
        benchmark::DoNotOptimize(document.data());
    }
}

void EncodeDocument_HandWritten(benchmark::State& state) {
    const UnitsEnvelope envelope = MakeEnvelope();
    for (auto _ : state) {
        msgpack::sbuffer buffer = HandPack(envelope);
        benchmark::DoNotOptimize(buffer.data());
    }
}

void Decode_Codec(benchmark::State& state) {
    // Both decoders read a body made by the codec, so they start from the same bytes.
    const Bytes body = EncodeBody(MakeEnvelope());
    {
        // The inner block closes the count right after the loop, before the size counter is
        // stored.
        AllocationCounter count(state);
        for (auto _ : state) {
            UnitsEnvelope e = DecodeBody<UnitsEnvelope>(body);
            benchmark::DoNotOptimize(e.Units.data());
        }
    }
    state.counters["body_bytes"] = static_cast<double>(body.size());
}

void Decode_HandWritten(benchmark::State& state) {
    const Bytes body = EncodeBody(MakeEnvelope());
    // Scratch and zone outlive the loop so that their storage can serve again; growth in the first
    // iteration is still counted, spread over the iterations.
    Bytes scratch;
    msgpack::zone zone;
    AllocationCounter count(state);
    for (auto _ : state) {
        UnitsEnvelope e = HandUnpack(UnframeBody(body, scratch), zone);
        benchmark::DoNotOptimize(e.Units.data());
    }
}

// A whole exchange: the body made, then read back.
void EncodeDecode_Codec(benchmark::State& state) {
    const UnitsEnvelope envelope = MakeEnvelope();
    for (auto _ : state) {
        // The encoded body is a temporary that lives until the whole statement ends, so it is
        // still there while DecodeBody reads it.
        UnitsEnvelope e = DecodeBody<UnitsEnvelope>(EncodeBody(envelope));
        benchmark::DoNotOptimize(e.Units.data());
    }
}

void EncodeDecode_HandWritten(benchmark::State& state) {
    const UnitsEnvelope envelope = MakeEnvelope();
    Bytes scratch;
    msgpack::zone zone;
    for (auto _ : state) {
        msgpack::sbuffer buffer = HandPack(envelope);
        Bytes body = FrameBody(Bytes(buffer.data(), buffer.data() + buffer.size()));
        UnitsEnvelope e = HandUnpack(UnframeBody(body, scratch), zone);
        benchmark::DoNotOptimize(e.Units.data());
    }
}

// The result alone: what building the 500 records with their lists takes, for the allocation counter.
void Decode_ResultRecordsOnly(benchmark::State& state) {
    AllocationCounter count(state);
    for (auto _ : state) {
        UnitsEnvelope e;
        e.Units.reserve(500);
        for (int i = 0; i < 500; ++i) {
            auto unit = std::make_shared<HeldUnit>();
            // As long as the names in MakeEnvelope, so the string costs the same here.
            unit->Name.emplace("ユニット0");
            // One list, 500 units and 500 weapons make at least 1,001 allocations an iteration,
            // the floor for both decoders' counts.
            unit->Weapon = std::make_shared<HeldWeapon>();
            e.Units.push_back(std::move(unit));
        }
        benchmark::DoNotOptimize(e.Units.data());
    }
}

// Benchmarks run in the order registered, which puts each codec result beside its hand-written
// counterpart.
BENCHMARK(Encode_Codec);
BENCHMARK(Encode_HandWritten);
BENCHMARK(EncodeDocument_Codec);
BENCHMARK(EncodeDocument_HandWritten);
BENCHMARK(Decode_Codec);
BENCHMARK(Decode_HandWritten);
BENCHMARK(Decode_ResultRecordsOnly);
BENCHMARK(EncodeDecode_Codec);
BENCHMARK(EncodeDecode_HandWritten);

}  // namespace
