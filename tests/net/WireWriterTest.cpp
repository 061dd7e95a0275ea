/*
 * Compares WireWriter with the packer of msgpack-cxx, byte for byte. Packed and Written each run a
 * callback against a fresh writer and return the bytes, so a test states the same element twice
 * and expects equality. No expected bytes are written by hand; the library decides which form is
 * right. Values and sizes are picked around the points where the format changes its header.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <msgpack.hpp>
#include <string>
#include <vector>

#include "net/WireWriter.h"

namespace {

// What msgpack-cxx's packer writes for the same element, the reference for every form.
Bytes Packed(const std::function<void(msgpack::packer<msgpack::sbuffer>&)>& pack) {
    // The packer keeps a reference to the buffer, so the buffer is declared first and outlives it.
    // The bytes are copied out before both go away.
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    pack(packer);
    return Bytes(buffer.data(), buffer.data() + buffer.size());
}

// The hint concerns the starting size alone and must not change the output. Tests that are not
// about growth leave it at 0.
Bytes Written(const std::function<void(WireWriter&)>& write, std::size_t sizeHint = 0) {
    WireWriter w(sizeHint);
    write(w);
    return w.Finish();
}

// The values come in neighbours around each change of form: 127 is a single byte and 128 takes a
// uint 8, -32 is a single byte and -33 takes an int 8.
TEST(WireWriter, IntegersTakeThePackersShortestFormAtEveryBoundary) {
    const std::vector<std::int64_t> values = {0,
                                              1,
                                              127,
                                              128,
                                              255,
                                              256,
                                              65535,
                                              65536,
                                              4294967295,
                                              4294967296,
                                              -1,
                                              -32,
                                              -33,
                                              -128,
                                              -129,
                                              -32768,
                                              -32769,
                                              -2147483648LL,
                                              -2147483649LL,
                                              std::numeric_limits<std::int64_t>::min(),
                                              std::numeric_limits<std::int64_t>::max()};
    for (std::int64_t v : values) {
        EXPECT_EQ(Written([&](WireWriter& w) { w.Int(v); }), Packed([&](auto& p) { p.pack_int64(v); })) << v;
        // Outside this range the cast would give another number. Within it, the int32 overload has
        // to write what the int64 one does, as the form follows the value and not the C++ type.
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
            const auto v32 = static_cast<std::int32_t>(v);
            EXPECT_EQ(Written([&](WireWriter& w) { w.Int(v32); }), Packed([&](auto& p) { p.pack_int32(v32); })) << v;
        }
        if (v >= 0) {
            const auto u = static_cast<std::uint64_t>(v);
            EXPECT_EQ(Written([&](WireWriter& w) { w.Int(u); }), Packed([&](auto& p) { p.pack_uint64(u); })) << v;
        }
    }
    // Lies above the int64 maximum, so it cannot be in the table and can be passed as uint64
    // alone.
    const std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(Written([&](WireWriter& w) { w.Int(top); }), Packed([&](auto& p) { p.pack_uint64(top); }));
}

TEST(WireWriter, HeadersAndBodiesTakeThePackersFormAtEverySizeBoundary) {
    // One list serves several limits: 15 for array and map headers, 31 for short strings, 255 and
    // 65535 for the wider length fields. Extensions have fixed forms for 1, 2, 4, 8 and 16 bytes,
    // so 3 and 17 must fall back to a form with a length.
    for (std::size_t n : {0, 1, 2, 3, 4, 8, 15, 16, 17, 31, 32, 255, 256, 65535, 65536, 70000}) {
        const std::string text(n, 'x');
        const Bytes bytes(n, 0xab);
        const auto size = static_cast<std::uint32_t>(n);
        // The library splits header and body into two calls, whereas Str writes both. Bin and Ext
        // below are matched the same way.
        EXPECT_EQ(Written([&](WireWriter& w) { w.Str(text); }), Packed([&](auto& p) {
                      p.pack_str(size);
                      p.pack_str_body(text.data(), size);
                  }))
            << "str " << n;
        EXPECT_EQ(Written([&](WireWriter& w) { w.Bin(bytes); }), Packed([&](auto& p) {
                      p.pack_bin(size);
                      p.pack_bin_body(reinterpret_cast<const char*>(bytes.data()), size);
                  }))
            << "bin " << n;
        EXPECT_EQ(Written([&](WireWriter& w) { w.Ext(-1, bytes); }), Packed([&](auto& p) {
                      p.pack_ext(n, -1);
                      p.pack_ext_body(reinterpret_cast<const char*>(bytes.data()), size);
                  }))
            << "ext " << n;
        // Array and Map write headers alone, so no elements need to follow, even for 70000.
        EXPECT_EQ(Written([&](WireWriter& w) { w.Array(n); }), Packed([&](auto& p) { p.pack_array(size); }))
            << "array " << n;
        EXPECT_EQ(Written([&](WireWriter& w) { w.Map(n); }), Packed([&](auto& p) { p.pack_map(size); })) << "map " << n;
    }
}

TEST(WireWriter, ADocumentComesOutWholeWhateverTheStartingSize) {
    const auto write = [](WireWriter& w) {
        w.Array(3);
        w.Str(std::string(1000, 'a'));
        w.Float(1.5f);
        w.Bool(true);
        w.Nil();
    };
    const Bytes expected = Packed([](auto& p) {
        p.pack_array(3);
        p.pack_str(1000);
        // The temporary string lives until the end of this statement, so its data stays valid
        // during the call.
        p.pack_str_body(std::string(1000, 'a').data(), 1000);
        p.pack_float(1.5f);
        p.pack_true();
        p.pack_nil();
    });
    // The document has 1 + 3 + 1000 + 5 + 1 + 1 = 1011 bytes. A hint of 1010 is one byte short and
    // forces growth at the last element, 0 grows from nothing, and 100000 must not leave unused
    // space in the result.
    for (std::size_t hint : {0, 1, 7, 1010, 100000}) EXPECT_EQ(Written(write, hint), expected) << hint;
}

}  // namespace
