/*
 * Decodes MessagePack by moving one cursor, p_, towards end_. Each typed read peeks at the format
 * byte, refuses a wrong kind before moving, then takes the length and body through bounds-checked
 * helpers. Strings, byte arrays and extension bodies come back as views into the document, so they
 * last only as long as its buffer. Failures are thrown as WireError.
 */
#include "net/WireReader.h"

#include <bit>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr std::uint8_t kNil = 0xc0;

}  // namespace

// Saturates instead of wrapping: dividing first proves that both the product and the sum fit. An
// empty document still gets kBudgetFloor.
std::size_t WireReader::BudgetFor(std::size_t documentSize) {
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
    if (documentSize > (kMax - kBudgetFloor) / kBudgetFactor) return kMax;
    return documentSize * kBudgetFactor + kBudgetFloor;
}

void WireReader::OverBudget() {
    throw WireError("the decoded values would take more memory than a document of this size may");
}

void WireReader::CountBeyondInput() {
    throw WireError("a count of more elements than the rest of the document can hold");
}

void WireReader::FieldTooLarge() {
    throw WireError("a string or byte array longer than the 1 MiB a field may hold");
}

// Leaves the cursor in place, so a caller can choose a form or report a mismatch from the same
// byte.
std::uint8_t WireReader::Peek() const {
    if (p_ == end_) throw WireError("truncated document");
    return *p_;
}

// Compares sizes before moving the pointer, so a huge length from the wire cannot carry p_ past
// end_. A size of zero is valid even at the end.
std::span<const std::uint8_t> WireReader::Take(std::size_t size) {
    if (size > Remaining()) throw WireError("truncated document");
    std::span<const std::uint8_t> taken(p_, size);
    p_ += size;
    return taken;
}

// Whole words where the host is little-endian; sizes are 1, 2, 4 or 8.
std::uint64_t WireReader::BigEndian(std::size_t size) {
    // Take checks the bounds and advances p_, so the copies below need no check of their own.
    const std::uint8_t* p = Take(size).data();
    if constexpr (std::endian::native == std::endian::little) {
        switch (size) {
            case 1:
                return *p;
            case 2: {
                std::uint16_t v;
                // memcpy because the number may start at an unaligned address.
                std::memcpy(&v, p, 2);
                return __builtin_bswap16(v);
            }
            case 4: {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                return __builtin_bswap32(v);
            }
            case 8: {
                std::uint64_t v;
                std::memcpy(&v, p, 8);
                return __builtin_bswap64(v);
            }
            default:
                break;
        }
    }
    // Reached on hosts that are not little-endian. Bytes 0x01 0x02 give 1, then 1 * 256 + 2 = 258.
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value = (value << 8) | p[i];
    return value;
}

// Call this before moving the cursor, since it names the kind of the byte still standing there. It
// never returns, which is why callers have no value to return after it.
void WireReader::Mismatch(std::string_view expected) const {
    throw WireError(std::string("expected ") + std::string(expected) + ", found " + std::string(KindOf(Peek())));
}

// Consumes the byte only when it is nil; otherwise the value is still whole for the read that
// follows.
bool WireReader::TryNil() {
    if (Peek() != kNil) return false;
    ++p_;
    return true;
}

// Short counts sit in the low four bits of the first byte; form16 and the byte after it announce a
// 16-bit or 32-bit count. For arrays, 0x93 gives 3 and 0xdc 0x00 0x14 gives 20. The count is not
// compared with the remaining input here, so callers must do that before relying on it.
std::uint32_t WireReader::ReadHeader(std::uint8_t fixFirst, std::uint8_t form16, std::string_view expected) {
    const std::uint8_t f = Peek();
    if (f >= fixFirst && f <= fixFirst + 0x0f) {
        ++p_;
        return f & 0x0fu;
    }
    if (f != form16 && f != form16 + 1) Mismatch(expected);
    ++p_;
    return static_cast<std::uint32_t>(BigEndian(f == form16 ? 2 : 4));
}

std::uint32_t WireReader::ReadArrayHeader() {
    return ReadHeader(0x90, 0xdc, "an array");
}

std::uint32_t WireReader::ReadMapHeader() {
    return ReadHeader(0x80, 0xde, "a map");
}

bool WireReader::ReadBool() {
    const std::uint8_t f = Peek();
    if (f != 0xc2 && f != 0xc3) Mismatch("a boolean");
    ++p_;
    return f == 0xc3;
}

// Magnitude holds the 64-bit two's complement pattern when Negative is set, not the absolute
// value; ReadFloat casts it back to signed.
WireReader::Integer WireReader::ReadInteger() {
    const std::uint8_t f = Peek();
    if (f <= 0x7f) {
        ++p_;
        return {false, f};
    }
    if (f >= 0xe0) {
        ++p_;
        // Going through int8 first extends the sign: 0xe0 becomes -32 and 0xff becomes -1.
        return {true, static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int8_t>(f)))};
    }
    if (f >= 0xcc && f <= 0xcf) {
        ++p_;
        // The format byte gives the width as a power of two: 0xcc is 1 byte, 0xcd 2, 0xce 4 and
        // 0xcf 8.
        return {false, BigEndian(std::size_t{1} << (f - 0xcc))};
    }
    if (f >= 0xd0 && f <= 0xd3) {
        ++p_;
        const std::size_t size = std::size_t{1} << (f - 0xd0);
        const std::uint64_t bits = BigEndian(size);
        // Sign-extend the big-endian bits to 64.
        const unsigned shift = static_cast<unsigned>(64 - 8 * size);
        // For 0xd0 0x85 the shift is 56: the byte moves to the top and the signed shift back
        // yields -123. Eight-byte values shift by 0.
        const auto value = static_cast<std::int64_t>(bits << shift) >> shift;
        // A signed form holding a value of zero or more reports Negative as false, just like an
        // unsigned form.
        return {value < 0, static_cast<std::uint64_t>(value)};
    }
    Mismatch("an integer");
}

float WireReader::ReadFloat() {
    if (Peek() == 0xca) {
        ++p_;
        const auto bits = static_cast<std::uint32_t>(BigEndian(4));
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    const std::uint8_t f = Peek();
    // These are the first bytes that ReadInteger accepts. Large integers round to the nearest
    // float, so 16777217 reads as 16777216.
    if (f <= 0x7f || f >= 0xe0 || (f >= 0xcc && f <= 0xd3)) {
        const Integer v = ReadInteger();
        return v.Negative ? static_cast<float>(static_cast<std::int64_t>(v.Magnitude))
                          : static_cast<float>(v.Magnitude);
    }
    Mismatch("a float 32");
}

std::string_view WireReader::ReadStr() {
    const std::uint8_t f = Peek();
    std::size_t size;
    if (f >= 0xa0 && f <= 0xbf) {
        ++p_;
        size = f & 0x1fu;
    } else if (f >= 0xd9 && f <= 0xdb) {
        ++p_;
        size = static_cast<std::size_t>(BigEndian(std::size_t{1} << (f - 0xd9)));
    } else {
        Mismatch("a string");
    }
    // The view is not copied or charged to the budget here; Wire<std::string> does both.
    const auto body = Take(size);
    return {reinterpret_cast<const char*>(body.data()), body.size()};
}

std::span<const std::uint8_t> WireReader::ReadBin() {
    const std::uint8_t f = Peek();
    if (f < 0xc4 || f > 0xc6) Mismatch("a byte array");
    ++p_;
    // The length is read first, which leaves the cursor at the body for Take.
    return Take(static_cast<std::size_t>(BigEndian(std::size_t{1} << (f - 0xc4))));
}

WireReader::Ext WireReader::ReadExt() {
    const std::uint8_t f = Peek();
    std::size_t size;
    if (f >= 0xd4 && f <= 0xd8) {
        ++p_;
        size = std::size_t{1} << (f - 0xd4);
    } else if (f >= 0xc7 && f <= 0xc9) {
        ++p_;
        size = static_cast<std::size_t>(BigEndian(std::size_t{1} << (f - 0xc7)));
    } else {
        Mismatch("an extension");
    }
    // The type byte stands between the length and the body and is not counted in size, so it must
    // be taken first.
    const auto type = static_cast<std::int8_t>(Take(1)[0]);
    return {type, Take(size)};
}

void WireReader::Skip() {
    // Elements still to skip; every one takes at least a byte, so a count beyond the input is truncation.
    std::uint64_t pending = 1;
    // A counter replaces recursion, so deep nesting uses no stack. For 0x92 0x01 0x91 0xc0,
    // pending after each byte is 2, 1, 1 and 0.
    while (pending > 0) {
        // As pending is at least 1, passing this check also means that *p_ below is within the
        // input.
        if (pending > Remaining()) throw WireError("truncated document");
        --pending;
        const std::uint8_t f = *p_;
        if (f <= 0x7f || f >= 0xe0 || (f >= 0xc0 && f <= 0xc3 && f != 0xc1)) {
            ++p_;
        } else if ((f >= 0x80 && f <= 0x8f) || f == 0xde || f == 0xdf) {
            // A pair is two elements; widening before doubling keeps a 32-bit count from wrapping.
            pending += 2 * static_cast<std::uint64_t>(ReadMapHeader());
        } else if ((f >= 0x90 && f <= 0x9f) || f == 0xdc || f == 0xdd) {
            pending += ReadArrayHeader();
        } else if ((f >= 0xa0 && f <= 0xbf) || (f >= 0xd9 && f <= 0xdb)) {
            ReadStr();
        } else if (f >= 0xc4 && f <= 0xc6) {
            ReadBin();
        } else if ((f >= 0xc7 && f <= 0xc9) || (f >= 0xd4 && f <= 0xd8)) {
            ReadExt();
        } else if (f == 0xca || f == 0xcb) {
            ++p_;
            Take(f == 0xca ? 4 : 8);
        } else if (f >= 0xcc && f <= 0xd3) {
            ReadInteger();
        } else {
            throw WireError("invalid format byte 0xc1");
        }
    }
}

// The order of tests matters: each upper bound relies on lower bytes having returned already, so f
// <= 0x8f means 0x80 to 0x8f here.
std::string_view WireReader::KindOf(std::uint8_t f) {
    if (f <= 0x7f || f >= 0xe0 || (f >= 0xcc && f <= 0xd3)) return "an integer";
    if (f <= 0x8f || f == 0xde || f == 0xdf) return "a map";
    if (f <= 0x9f || f == 0xdc || f == 0xdd) return "an array";
    if (f <= 0xbf || (f >= 0xd9 && f <= 0xdb)) return "a string";
    switch (f) {
        case 0xc0:
            return "nil";
        case 0xc2:
        case 0xc3:
            return "a boolean";
        case 0xc4:
        case 0xc5:
        case 0xc6:
            return "a byte array";
        case 0xca:
            return "a float 32";
        case 0xcb:
            return "a float 64";
        case 0xc1:
            return "the invalid byte 0xc1";
        default:
            return "an extension";
    }
}
