/*
 * Encodes values as MessagePack into one growing heap buffer. A write reserves its worst case
 * through Room, stores the format byte and a big-endian payload at the returned pointer, then
 * advances used_ by the bytes really written. Open containers are not tracked: the caller writes
 * Array or Map with the count first and must follow it with exactly that many elements, or key and
 * value pairs for a map. Finish copies out the written part and rewinds, so one writer can produce
 * several documents in turn.
 */
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <msgpack.hpp>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Writes MessagePack elements into a buffer of its own, every header and integer in its shortest
// standard form; Finish hands the document over.
class WireWriter {
  public:
    // sizeHint: about the size of the document to come (the last one of its kind), so the buffer
    // rarely grows.
    explicit WireWriter(std::size_t sizeHint = 0) {
        // Grow takes at least 256 bytes, so a hint of 10 still gives 256. With no hint, data_
        // stays null until the first write.
        if (sizeHint > 0) Grow(sizeHint);
    }
    // The writer owns a raw realloc block, so a member-wise copy would free it twice. Declaring
    // these also keeps the implicit moves away.
    WireWriter(const WireWriter&) = delete;
    WireWriter& operator=(const WireWriter&) = delete;
    ~WireWriter() { std::free(data_); }

    // The document, in a buffer of its own size.
    Bytes Finish() {
        // The copy must come before the rewind. The block and its capacity stay for the next
        // document; a writer that never wrote yields an empty vector.
        Bytes document(data_, data_ + used_);
        used_ = 0;
        return document;
    }

    void Nil() { Byte(0xc0); }
    void Bool(bool value) { Byte(value ? 0xc3 : 0xc2); }
    template <std::integral T>
    requires(!std::same_as<T, bool>) void Int(T value) {
        // The branch picks the widening: sign extension to 64 bits for signed types, zero
        // extension for the rest. The encoded length then depends on the value alone, not on the
        // width of T.
        if constexpr (std::is_signed_v<T>) {
            Signed(value);
        } else {
            Unsigned(value);
        }
    }
    // Always float 32: a whole-numbered float stays a float.
    void Float(float value) {
        std::uint32_t bits;
        // memcpy reads the bit pattern without breaking the aliasing rules: 1.0f is 0x3f800000 and
        // goes out as ca 3f 80 00 00.
        std::memcpy(&bits, &value, sizeof bits);
        std::uint8_t* out = Room(5);
        out[0] = 0xca;
        Put32(out + 1, bits);
        used_ += 5;
    }
    // An empty body is not copied: an empty span or view may hold a null pointer, which memcpy must not see.
    void Str(std::string_view text) {
        const auto size = static_cast<std::uint32_t>(text.size());
        // Five bytes is the longest header. The body goes straight after the header really used,
        // so 5 characters take a5 plus 5 bytes, and 40 take d9 28 plus 40.
        std::uint8_t* out = Room(5 + text.size());
        std::size_t head;
        if (size < 32) {
            out[0] = static_cast<std::uint8_t>(0xa0 | size);
            head = 1;
        } else {
            head = SizedHeader(out, size, 0xd9);
        }
        if (!text.empty()) std::memcpy(out + head, text.data(), text.size());
        used_ += head + text.size();
    }
    void Bin(std::span<const std::uint8_t> bytes) {
        const auto size = static_cast<std::uint32_t>(bytes.size());
        std::uint8_t* out = Room(5 + bytes.size());
        // Byte arrays have no one-byte header form, so an empty one is still two bytes, c4 00.
        const std::size_t head = SizedHeader(out, size, 0xc4);
        if (!bytes.empty()) std::memcpy(out + head, bytes.data(), bytes.size());
        used_ += head + bytes.size();
    }
    void Array(std::size_t count) { Header(static_cast<std::uint32_t>(count), 0x90, 0xdc); }
    // The count is of pairs, not of keys plus values: Map(20) writes de 00 14 and 40 elements must
    // follow.
    void Map(std::size_t count) { Header(static_cast<std::uint32_t>(count), 0x80, 0xde); }
    void Ext(std::int8_t type, std::span<const std::uint8_t> body) {
        const std::size_t size = body.size();
        // Up to five header bytes and one type byte, then the body.
        std::uint8_t* out = Room(6 + size);
        std::size_t head;
        switch (size) {
            case 1:
            case 2:
            case 4:
            case 8:
            case 16:
                // The exponent of the power of two selects the format: 8 bytes give 0xd4 + 3 =
                // 0xd7. The length is implied, so the type byte comes next.
                out[0] = static_cast<std::uint8_t>(0xd4 + std::countr_zero(size));
                head = 1;
                break;
            default:
                head = SizedHeader(out, static_cast<std::uint32_t>(size), 0xc7);
                break;
        }
        out[head++] = static_cast<std::uint8_t>(type);
        if (size > 0) std::memcpy(out + head, body.data(), size);
        used_ += head + size;
    }

  private:
    // Every header and integer in its shortest standard form, as msgpack-cxx's packer writes them.
    void Signed(std::int64_t v) {
        // Non-negative values share the unsigned forms, so a signed 200 is written as cc c8.
        if (v >= 0) {
            Unsigned(static_cast<std::uint64_t>(v));
            return;
        }
        std::uint8_t* out = Room(9);
        if (v >= -32) {
            // From -32 to -1 the low byte is itself the format byte, e0 to ff. One step lower, -33
            // needs d0 df.
            out[0] = static_cast<std::uint8_t>(v);
            used_ += 1;
        } else if (v >= -128) {
            out[0] = 0xd0;
            out[1] = static_cast<std::uint8_t>(v);
            used_ += 2;
        } else if (v >= -32768) {
            out[0] = 0xd1;
            Put16(out + 1, static_cast<std::uint16_t>(v));
            used_ += 3;
        } else if (v >= INT32_MIN) {
            out[0] = 0xd2;
            Put32(out + 1, static_cast<std::uint32_t>(v));
            used_ += 5;
        } else {
            out[0] = 0xd3;
            Put64(out + 1, static_cast<std::uint64_t>(v));
            used_ += 9;
        }
    }
    void Unsigned(std::uint64_t v) {
        // Nine bytes cover the longest form; used_ moves only by the form chosen, as with 300,
        // written cd 01 2c.
        std::uint8_t* out = Room(9);
        if (v < 128) {
            out[0] = static_cast<std::uint8_t>(v);
            used_ += 1;
        } else if (v < 256) {
            out[0] = 0xcc;
            out[1] = static_cast<std::uint8_t>(v);
            used_ += 2;
        } else if (v < 65536) {
            out[0] = 0xcd;
            Put16(out + 1, static_cast<std::uint16_t>(v));
            used_ += 3;
        } else if (v <= UINT32_MAX) {
            out[0] = 0xce;
            Put32(out + 1, static_cast<std::uint32_t>(v));
            used_ += 5;
        } else {
            out[0] = 0xcf;
            Put64(out + 1, v);
            used_ += 9;
        }
    }
    void Header(std::uint32_t count, std::uint8_t fix, std::uint8_t form16) {
        std::uint8_t* out = Room(5);
        if (count < 16) {
            out[0] = static_cast<std::uint8_t>(fix | count);
            used_ += 1;
        } else if (count < 65536) {
            out[0] = form16;
            Put16(out + 1, static_cast<std::uint16_t>(count));
            used_ += 3;
        } else {
            // A count of 70000 with form16 0xdc becomes dd 00 01 11 70.
            out[0] = static_cast<std::uint8_t>(form16 + 1);
            Put32(out + 1, count);
            used_ += 5;
        }
    }
    // form8, then form8 + 1 and + 2 for the 16- and 32-bit sizes; the header's length.
    static std::size_t SizedHeader(std::uint8_t* out, std::uint32_t size, std::uint8_t form8) {
        // Writes at out without reserving or advancing used_; the caller does both. A size of 300
        // with form8 0xc4 gives c5 01 2c and returns 3.
        if (size < 256) {
            out[0] = form8;
            out[1] = static_cast<std::uint8_t>(size);
            return 2;
        }
        if (size < 65536) {
            out[0] = static_cast<std::uint8_t>(form8 + 1);
            Put16(out + 1, static_cast<std::uint16_t>(size));
            return 3;
        }
        out[0] = static_cast<std::uint8_t>(form8 + 2);
        Put32(out + 1, size);
        return 5;
    }
    static void Put16(std::uint8_t* out, std::uint16_t v) {
        // Shifts put the high byte first whatever the byte order of the host; the wider forms
        // build on this one.
        out[0] = static_cast<std::uint8_t>(v >> 8);
        out[1] = static_cast<std::uint8_t>(v);
    }
    static void Put32(std::uint8_t* out, std::uint32_t v) {
        Put16(out, static_cast<std::uint16_t>(v >> 16));
        Put16(out + 2, static_cast<std::uint16_t>(v));
    }
    static void Put64(std::uint8_t* out, std::uint64_t v) {
        Put32(out, static_cast<std::uint32_t>(v >> 32));
        Put32(out + 4, static_cast<std::uint32_t>(v));
    }
    void Byte(std::uint8_t b) {
        *Room(1) = b;
        used_ += 1;
    }
    // Space for `size` more bytes; the buffer grows in doubling steps without clearing (realloc).
    std::uint8_t* Room(std::size_t size) {
        // used_ never exceeds capacity_, so the subtraction cannot wrap. The returned pointer
        // holds only until the next call, because growing may move the block.
        if (capacity_ - used_ < size) [[unlikely]] {
            Grow(size);
        }
        return data_ + used_;
    }
    void Grow(std::size_t size);

    // Null exactly while capacity_ is 0. It comes from realloc, so it must be released with free,
    // not delete.
    std::uint8_t* data_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};
