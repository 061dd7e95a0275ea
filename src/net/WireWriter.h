#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include <msgpack.hpp>

using Bytes = std::vector<std::uint8_t>;

// Appends MessagePack elements to a byte buffer, every header and integer in its shortest standard form.
// The buffer holds exactly what was written once the writer is gone.
class WireWriter {
public:
    explicit WireWriter(Bytes& out) : sink_{out, out.size()}, packer_(sink_) {}
    ~WireWriter() { sink_.out.resize(sink_.used); }
    WireWriter(const WireWriter&) = delete;
    WireWriter& operator=(const WireWriter&) = delete;

    void Nil() { packer_.pack_nil(); }
    void Bool(bool value) { value ? packer_.pack_true() : packer_.pack_false(); }
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    void Int(T value) {
        if constexpr (std::is_signed_v<T>) {
            if constexpr (sizeof(T) <= 2) {
                packer_.pack_int16(value);
            } else if constexpr (sizeof(T) == 4) {
                packer_.pack_int32(value);
            } else {
                packer_.pack_int64(value);
            }
        } else {
            if constexpr (sizeof(T) <= 2) {
                packer_.pack_uint16(value);
            } else if constexpr (sizeof(T) == 4) {
                packer_.pack_uint32(value);
            } else {
                packer_.pack_uint64(value);
            }
        }
    }
    // Always float 32: the packer would write a whole-numbered float as an integer.
    void Float(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        const char bytes[5] = {static_cast<char>(0xca), static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
                               static_cast<char>(bits >> 8), static_cast<char>(bits)};
        sink_.write(bytes, sizeof bytes);
    }
    void Str(std::string_view text) {
        packer_.pack_str(static_cast<std::uint32_t>(text.size()));
        packer_.pack_str_body(text.data(), static_cast<std::uint32_t>(text.size()));
    }
    void Bin(std::span<const std::uint8_t> bytes) {
        packer_.pack_bin(static_cast<std::uint32_t>(bytes.size()));
        packer_.pack_bin_body(reinterpret_cast<const char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()));
    }
    void Array(std::size_t count) { packer_.pack_array(static_cast<std::uint32_t>(count)); }
    void Map(std::size_t count) { packer_.pack_map(static_cast<std::uint32_t>(count)); }
    void Ext(std::int8_t type, std::span<const std::uint8_t> body) {
        packer_.pack_ext(body.size(), type);
        packer_.pack_ext_body(reinterpret_cast<const char*>(body.data()), static_cast<std::uint32_t>(body.size()));
    }

private:
    // Grows the buffer in doubling steps and writes past the bytes in use, so a small write is one memcpy.
    struct Sink {
        Bytes& out;
        std::size_t used;
        void write(const char* data, std::size_t size) {
            if (out.size() - used < size) out.resize(std::max({out.size() * 2, used + size, std::size_t{256}}));
            std::memcpy(out.data() + used, data, size);
            used += size;
        }
    };

    Sink sink_;
    msgpack::packer<Sink> packer_;
};
