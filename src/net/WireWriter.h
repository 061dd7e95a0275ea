#pragma once

#include <concepts>
#include <cstdint>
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
    WireWriter() : packer_(sink_) {}
    WireWriter(const WireWriter&) = delete;
    WireWriter& operator=(const WireWriter&) = delete;

    Bytes Finish() {
        sink_.out.resize(sink_.used);
        sink_.used = 0;
        return std::move(sink_.out);
    }

    void Nil() { packer_.pack_nil(); }
    void Bool(bool value) { value ? packer_.pack_true() : packer_.pack_false(); }
    template <std::integral T>
    requires(!std::same_as<T, bool>) void Int(T value) {
        // The packer picks the shortest form; the width only saves it comparisons.
        if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
            packer_.pack_int32(value);
        } else if constexpr (std::is_signed_v<T>) {
            packer_.pack_int64(value);
        } else if constexpr (sizeof(T) <= 4) {
            packer_.pack_uint32(value);
        } else {
            packer_.pack_uint64(value);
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
    // An empty body is not handed on: an empty span or view may hold a null pointer, which memcpy must not see.
    void Str(std::string_view text) {
        packer_.pack_str(static_cast<std::uint32_t>(text.size()));
        if (!text.empty()) packer_.pack_str_body(text.data(), static_cast<std::uint32_t>(text.size()));
    }
    void Bin(std::span<const std::uint8_t> bytes) {
        packer_.pack_bin(static_cast<std::uint32_t>(bytes.size()));
        if (!bytes.empty()) {
            packer_.pack_bin_body(reinterpret_cast<const char*>(bytes.data()),
                                  static_cast<std::uint32_t>(bytes.size()));
        }
    }
    void Array(std::size_t count) { packer_.pack_array(static_cast<std::uint32_t>(count)); }
    void Map(std::size_t count) { packer_.pack_map(static_cast<std::uint32_t>(count)); }
    void Ext(std::int8_t type, std::span<const std::uint8_t> body) {
        packer_.pack_ext(body.size(), type);
        if (!body.empty()) {
            packer_.pack_ext_body(reinterpret_cast<const char*>(body.data()), static_cast<std::uint32_t>(body.size()));
        }
    }

  private:
    // Grows the buffer in doubling steps and writes past the bytes in use, so a small write is one memcpy.
    struct Sink {
        Bytes out;
        std::size_t used = 0;
        void write(const char* data, std::size_t size) {
            if (out.size() - used < size) [[unlikely]] {
                Grow(size);
            }
            std::memcpy(out.data() + used, data, size);
            used += size;
        }
        void Grow(std::size_t size);
    };

    Sink sink_;
    msgpack::packer<Sink> packer_;
};
