#pragma once

#include <filesystem>
#include <string>

namespace plat {

// What an MP4 file says of itself: its duration from the movie header (moov/mvhd), or why it
// could not be read. Only box headers are read, so the file's size does not matter.
struct Mp4Info {
    double Duration = 0;  // seconds: the mvhd duration / its timescale
    std::string Error;    // empty when the file was read
    bool Ok() const { return Error.empty(); }
};

Mp4Info ReadMp4Info(const std::filesystem::path& file);

}  // namespace plat
