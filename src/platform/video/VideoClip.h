#pragma once

#include <memory>
#include <string>
#include <utility>

namespace plat {

// A video that comes with a template instead of a file: a name and a length in seconds.
class VideoClip {
  public:
    // A negative or non-finite length counts as 0.
    VideoClip(std::string name, double length);

    static std::shared_ptr<VideoClip> Make(std::string name, double length) {
        return std::make_shared<VideoClip>(std::move(name), length);
    }

    const std::string& Name() const { return name_; }
    double Length() const { return length_; }

  private:
    std::string name_;
    double length_ = 0;
};

}  // namespace plat
