/*
 * Finds a movie's duration by hopping over the boxes of an MP4 file. ReadMp4Info looks for moov at
 * the top level, then for mvhd inside it, and reads the timescale and duration at offsets that
 * depend on the header's version. Payloads are skipped by offset, so media data is not loaded. The
 * helpers report failure as an empty optional, which ReadMp4Info turns into an error text.
 */
#include "platform/video/Mp4Reader.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

namespace plat {
namespace {

// Both offsets count from the start of the file, so they can be passed straight back to Read and
// Find.
struct Box {
    std::string type;
    uint64_t start = 0;  // of the payload
    uint64_t end = 0;    // one past the box
};

// Keeps only a reference to the stream, which must outlive the reader.
class BoxReader {
  public:
    BoxReader(std::ifstream& in, uint64_t size) : in_(in), size_(size) {}

    // Reads a big-endian unsigned number of at most 8 bytes, the size of the buffer. It seeks each
    // time, so calls may come in any order.
    std::optional<uint64_t> Read(uint64_t at, int bytes) {
        if (at + static_cast<uint64_t>(bytes) > size_) return std::nullopt;
        std::array<unsigned char, 8> buf{};
        in_.seekg(static_cast<std::streamoff>(at));
        in_.read(reinterpret_cast<char*>(buf.data()), bytes);
        // The file may yield fewer bytes than its measured size promised.
        if (in_.gcount() != bytes) return std::nullopt;
        uint64_t v = 0;
        // Each byte pushes the earlier ones up: 00 00 03 E8 gives 1000.
        for (int i = 0; i < bytes; ++i) v = v << 8 | buf[static_cast<size_t>(i)];
        return v;
    }

    // The box at `at` within [at, limit); empty when its header is cut short or its size lies.
    std::optional<Box> BoxAt(uint64_t at, uint64_t limit) {
        auto size = Read(at, 4);
        auto type = Read(at + 4, 4);
        if (!size || !type) return std::nullopt;
        Box box;
        // Takes the four characters from the top byte down: 0x6D6F6F76 becomes "moov".
        for (int shift = 24; shift >= 0; shift -= 8) box.type += static_cast<char>(*type >> shift & 0xff);
        uint64_t header = 8;
        uint64_t total = *size;
        // A size of 1 means that the real size follows the type as 64 bits, which makes the header
        // 16 bytes long.
        if (total == 1) {
            auto large = Read(at + 8, 8);
            if (!large) return std::nullopt;
            total = *large;
            header = 16;
        } else if (total == 0) {
            // A size of 0 means that the box runs to the end of the enclosing range.
            total = limit - at;
        }
        // A total of at least the header moves Find forward with each box, so its loop ends.
        // Comparing with limit - at avoids the overflow that at + total could have with a huge
        // 64-bit size.
        if (total < header || total > limit - at) return std::nullopt;
        box.start = at + header;
        box.end = at + total;
        return box;
    }

    // The first child of the given type among the boxes in [from, to).
    std::optional<Box> Find(std::string_view type, uint64_t from, uint64_t to, std::string& error) {
        for (uint64_t at = from; at < to;) {
            auto box = BoxAt(at, to);
            if (!box) {
                error = "malformed box at offset " + std::to_string(at);
                return std::nullopt;
            }
            // Only this level is searched; a box of that type nested deeper is passed over with
            // its parent.
            if (box->type == type) return box;
            at = box->end;
        }
        error = "no " + std::string(type) + " box";
        return std::nullopt;
    }

  private:
    std::ifstream& in_;
    uint64_t size_;
};

Mp4Info Fail(std::string why) {
    // The reason must not be empty, since Ok() tests just that.
    return {0, std::move(why)};
}

}  // namespace

Mp4Info ReadMp4Info(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overloads report failure without throwing. A directory ends here too.
    if (!std::filesystem::is_regular_file(file, ec)) return Fail("file not found");
    uint64_t size = std::filesystem::file_size(file, ec);
    if (ec) return Fail("cannot read the file size");
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail("cannot open the file");
    BoxReader reader(in, size);
    std::string error;
    auto moov = reader.Find("moov", 0, size, error);
    if (!moov) return Fail("not an MP4 movie: " + error);
    auto mvhd = reader.Find("mvhd", moov->start, moov->end, error);
    if (!mvhd) return Fail("not an MP4 movie: " + error);
    auto version = reader.Read(mvhd->start, 1);
    if (!version || (*version != 0 && *version != 1)) return Fail("unknown movie header version");
    // After version and flags: creation and modification times, the timescale, the duration;
    // the times and the duration are 64-bit in version 1.
    int wide = *version == 1 ? 8 : 4;
    // Skips 4 bytes of version and flags and two times: 12 bytes in version 0, 20 in version 1.
    uint64_t scaleAt = mvhd->start + 4 + 2 * static_cast<uint64_t>(wide);
    // Needs 20 payload bytes in version 0 and 32 in version 1. Read checks only against the file's
    // size, so without this test the fields could come from the next box.
    if (scaleAt + 4 + static_cast<uint64_t>(wide) > mvhd->end) return Fail("movie header cut short");
    auto timescale = reader.Read(scaleAt, 4);
    auto duration = reader.Read(scaleAt + 4, wide);
    if (!timescale || !duration) return Fail("movie header cut short");
    if (*timescale == 0) return Fail("movie header with a zero timescale");
    // A duration of 90000 at a timescale of 600 is 150 seconds; the empty error marks success.
    return {static_cast<double>(*duration) / static_cast<double>(*timescale), {}};
}

}  // namespace plat
