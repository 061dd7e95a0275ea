#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat::storage {

// Standard alphabet with padding.
class Base64 {
  public:
    static std::string Encode(std::span<const uint8_t> bytes);
    // Strict: only the alphabet, a length that is a multiple of four and padding at the end; otherwise nothing.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace plat::storage
