#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace plat {

// A text or binary asset: master tables, JSON charts, the bytes of a packaged video.
class TextAsset {
  public:
    TextAsset(std::string name, std::string bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}

    static std::shared_ptr<TextAsset> Make(std::string name, std::string bytes) {
        return std::make_shared<TextAsset>(std::move(name), std::move(bytes));
    }

    const std::string& Name() const { return name_; }
    // The bytes read as UTF-8 text, unchanged.
    const std::string& Text() const { return bytes_; }
    std::span<const uint8_t> Bytes() const { return {reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size()}; }

  private:
    std::string name_;
    std::string bytes_;
};

}  // namespace plat
