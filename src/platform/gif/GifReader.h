#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plat {

// What a GIF file says of itself: the logical screen size from its header and the display time
// of each frame, or why it could not be read. Pixels are not decoded.
struct GifInfo {
    int Width = 0;
    int Height = 0;
    std::vector<int> FrameDelaysMs;
    std::string Error;  // empty when the file was read
    bool Ok() const { return Error.empty(); }
};

GifInfo ReadGifInfo(std::span<const uint8_t> bytes);

}  // namespace plat
