#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace plat {

// A sound asset: a name and a length in seconds. Nothing is decoded or heard.
class AudioClip {
  public:
    // A negative or non-finite length counts as 0.
    AudioClip(std::string name, float length);

    static std::shared_ptr<AudioClip> Make(std::string name, float length) {
        return std::make_shared<AudioClip>(std::move(name), length);
    }

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    // Whole microseconds.
    double LengthMicros() const;

  private:
    std::string name_;
    float length_ = 0;
};

}  // namespace plat
