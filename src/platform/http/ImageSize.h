#pragma once

#include <optional>
#include <string_view>

namespace plat::http {

struct ImageSize {
    int width = 0;
    int height = 0;
    bool operator==(const ImageSize&) const = default;
};

// The pixel size from a PNG's IHDR chunk or a JPEG's frame header (SOF); nothing for other data,
// a truncated header or a zero size. Nothing is decoded.
std::optional<ImageSize> ReadImageSize(std::string_view bytes);

}  // namespace plat::http
