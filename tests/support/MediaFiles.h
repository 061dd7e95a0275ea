#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace plat::testing {

using Bytes = std::vector<uint8_t>;

// One ISO media box: 32-bit size, type, payload (a 64-bit size when large is set).
Bytes Mp4Box(std::string_view type, const Bytes& payload, bool large = false);
// A movie header box (mvhd) of the given version with a 1000 Hz timescale.
Bytes Mp4MovieHeader(uint64_t durationMs, int version = 0);
// A real minimal MP4: ftyp, then moov holding mvhd with the duration.
Bytes MakeMp4(int64_t durationMs);
// Writes bytes to a file, creating its folder.
void WriteFile(const std::filesystem::path& file, const Bytes& bytes);
inline void WriteMp4(const std::filesystem::path& file, int64_t durationMs) {
    WriteFile(file, MakeMp4(durationMs));
}

// A GIF89a of the given logical size with one frame per delay (in hundredths of a second).
Bytes MakeGif(int width, int height, const std::vector<int>& delaysCs);

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace plat::testing
