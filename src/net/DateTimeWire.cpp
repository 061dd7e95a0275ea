/*
 * Writes and reads dates as MessagePack timestamp extensions, and a date with offset as a
 * two-element array of clock time and minutes. The writer picks the shortest of three bodies that
 * holds the value, and the reader tells them apart by length alone. Both date types share the same
 * timestamp code, and the checks here report bad input as a WireError.
 */
#include "net/DateTimeWire.h"

#include <array>

#include "platform/base/Error.h"

namespace {

constexpr std::int8_t kTimestampType = -1;

void PutBigEndian(std::uint8_t* out, std::uint64_t value, std::size_t size) {
    // The top byte goes first: with size 4, i = 0 shifts by 24 and i = 3 by 0.
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * (size - 1 - i)));
}

std::uint64_t GetBigEndian(const std::uint8_t* in, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value = (value << 8) | in[i];
    return value;
}

void WriteTimestamp(WireWriter& w, plat::UnixTime t) {
    std::array<std::uint8_t, 12> body{};
    const auto seconds = static_cast<std::uint64_t>(t.Seconds);
    if (t.Nanoseconds == 0 && t.Seconds >= 0 && seconds <= 0xffffffffu) {
        PutBigEndian(body.data(), seconds, 4);
        w.Ext(kTimestampType, std::span(body.data(), 4));
    } else if (t.Seconds >= 0 && (seconds >> 34) == 0) {
        // Nanoseconds fill the upper 30 bits, enough for 999,999,999, and seconds the lower 34.
        // One second and 5 ns gives 5 * 2^34 + 1.
        PutBigEndian(body.data(), (std::uint64_t{t.Nanoseconds} << 34) | seconds, 8);
        w.Ext(kTimestampType, std::span(body.data(), 8));
    } else {
        // Dates before 1970 land here too; their seconds go out as two's complement, and the
        // reader's cast to signed restores them.
        PutBigEndian(body.data(), t.Nanoseconds, 4);
        PutBigEndian(body.data() + 4, seconds, 8);
        w.Ext(kTimestampType, std::span(body.data(), 12));
    }
}

}  // namespace

void WriteDateTime(WireWriter& w, const plat::DateTime& value) {
    WriteTimestamp(w, value.ToUnixTime());
}

plat::DateTime ReadDateTime(WireReader& r) {
    const WireReader::Ext ext = r.ReadExt();
    if (ext.Type != kTimestampType) throw WireError("expected a timestamp, found another extension type");
    const std::uint8_t* data = ext.Body.data();
    std::int64_t seconds;
    std::uint64_t nanoseconds;
    switch (ext.Body.size()) {
        case 4:
            seconds = static_cast<std::int64_t>(GetBigEndian(data, 4));
            nanoseconds = 0;
            break;
        case 8: {
            const std::uint64_t bits = GetBigEndian(data, 8);
            seconds = static_cast<std::int64_t>(bits & ((std::uint64_t{1} << 34) - 1));
            nanoseconds = bits >> 34;
            break;
        }
        case 12:
            nanoseconds = GetBigEndian(data, 4);
            seconds = static_cast<std::int64_t>(GetBigEndian(data + 4, 8));
            break;
        default:
            throw WireError("a timestamp of a length other than 4, 8 or 12");
    }
    // The 30 bits of the 8-byte form reach 1,073,741,823 and the 12-byte form's field goes higher,
    // so the range needs its own test.
    if (nanoseconds >= 1'000'000'000u) throw WireError("a timestamp with more than a second of nanoseconds");
    // Keep to whole ticks of 100 ns, as the clock has no finer unit.
    const auto ticks = static_cast<std::uint32_t>(nanoseconds / 100 * 100);
    try {
        return plat::DateTime::FromUnixTime(seconds, ticks);
    } catch (const plat::ArgumentError&) {
        throw WireError("a timestamp outside the range of a date");
    }
}

void WriteDateTimeOffset(WireWriter& w, const plat::DateTimeOffset& value) {
    w.Array(2);
    // Marking the clock time as UTC keeps the conversion from shifting it: 09:00 at +540 minutes
    // is sent as 09:00 and 540, not as 00:00.
    WriteTimestamp(w, plat::DateTime::SpecifyKind(value.DateTime(), plat::DateTimeKind::Utc).ToUnixTime());
    w.Int(static_cast<std::int16_t>(value.OffsetMinutes()));
}

plat::DateTimeOffset ReadDateTimeOffset(WireReader& r) {
    if (r.ReadArrayHeader() != 2) throw WireError("a date with offset that is not a two-element array");
    const plat::DateTime clock = ReadDateTime(r);
    const auto offset = r.ReadInt<std::int16_t>();
    try {
        // The kind is cleared because the clock reading belongs to the offset, not to UTC.
        return plat::DateTimeOffset(plat::DateTime::SpecifyKind(clock, plat::DateTimeKind::Unspecified), offset);
    } catch (const plat::ArgumentError&) {
        throw WireError("a date with offset outside the range of dates or offsets");
    }
}
