/*
 * Builds small MP4 and GIF files in memory, byte by byte, and writes them to disk. The MP4 side
 * nests from the inside out: the movie header is filled first, then wrapped in boxes whose sizes
 * come from the finished payload. MP4 numbers are stored big-endian, GIF numbers little-endian.
 */
#include "tests/support/MediaFiles.h"

#include <fstream>
#include <stdexcept>

namespace plat::testing {
namespace {

void PutBigEndian(Bytes& out, uint64_t v, int bytes) {
    // Highest byte first: 0x200 in 4 bytes shifts by 24, 16, 8 and 0, giving 00 00 02 00.
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutLittle16(Bytes& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>(v >> 8 & 0xff));
}

void PutText(Bytes& out, std::string_view s) {
    out.insert(out.end(), s.begin(), s.end());
}

}  // namespace

Bytes Mp4Box(std::string_view type, const Bytes& payload, bool large) {
    Bytes out;
    // The size includes the box's own header, so the 20-byte ftyp payload makes a box of 28.
    uint64_t size = payload.size() + (large ? 16 : 8);
    // A 32-bit size of 1 tells readers that the real size follows the type as 64 bits.
    PutBigEndian(out, large ? 1 : size, 4);
    PutText(out, type.substr(0, 4));
    if (large) PutBigEndian(out, size, 8);
    return Concat({out, payload});
}

Bytes Mp4MovieHeader(uint64_t durationMs, int version) {
    // Version 1 widens both times and the duration to 8 bytes but not the timescale, so the
    // payload grows from 100 to 112 bytes.
    int wide = version == 1 ? 8 : 4;
    Bytes p;
    PutBigEndian(p, static_cast<uint64_t>(version) << 24, 4);  // version and flags
    PutBigEndian(p, 0, wide);                                  // creation time
    PutBigEndian(p, 0, wide);                                  // modification time
    PutBigEndian(p, 1000, 4);                                  // timescale
    PutBigEndian(p, durationMs, wide);
    PutBigEndian(p, 0x00010000, 4);  // rate 1.0
    PutBigEndian(p, 0x0100, 2);      // volume 1.0
    p.resize(p.size() + 10);         // reserved
    // The identity matrix: 1.0 is 0x00010000 in 16.16 fixed point, but 0x40000000 in the last
    // column, which is 2.30.
    for (uint64_t m : {0x00010000u, 0u, 0u, 0u, 0x00010000u, 0u, 0u, 0u, 0x40000000u}) PutBigEndian(p, m, 4);
    p.resize(p.size() + 24);  // pre-defined
    PutBigEndian(p, 2, 4);    // next track id
    return Mp4Box("mvhd", p);
}

Bytes MakeMp4(int64_t durationMs) {
    Bytes ftyp;
    PutText(ftyp, "isom");
    PutBigEndian(ftyp, 0x200, 4);
    PutText(ftyp, "isomiso2mp41");
    auto ms = static_cast<uint64_t>(durationMs < 0 ? 0 : durationMs);
    // Version 0 holds up to 4294967295 ms; one more switches to version 1. A negative duration has
    // already become 0.
    return Concat({Mp4Box("ftyp", ftyp), Mp4Box("moov", Mp4MovieHeader(ms, ms > 0xffffffffu ? 1 : 0))});
}

void WriteFile(const std::filesystem::path& file, const Bytes& bytes) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened also fails this check.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

Bytes MakeGif(int width, int height, const std::vector<int>& delaysCs) {
    Bytes g;
    PutText(g, "GIF89a");
    PutLittle16(g, width);
    PutLittle16(g, height);
    g.insert(g.end(), {0x80, 0x00, 0x00});  // a 2-colour global table, background 0
    g.insert(g.end(), {0x00, 0x00, 0x00, 0xff, 0xff, 0xff});
    // Every frame is the same 1 x 1 image whatever the logical size; no delays leave just the
    // header, colour table and trailer.
    for (int delay : delaysCs) {
        g.insert(g.end(), {0x21, 0xf9, 0x04, 0x00});  // graphic control
        PutLittle16(g, delay);
        g.insert(g.end(), {0x00, 0x00});
        g.push_back(0x2c);  // image descriptor: at 0,0, 1 x 1, no local table
        g.insert(g.end(), {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00});
        g.insert(g.end(), {0x02, 0x02, 0x44, 0x01, 0x00});  // LZW minimum code size, one sub-block, end
    }
    g.push_back(0x3b);
    return g;
}

}  // namespace plat::testing
