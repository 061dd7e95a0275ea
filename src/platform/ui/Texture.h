#pragma once

#include <string>
#include <utility>

namespace plat {

// What a raw image or a material shows: a name and a pixel size. Nothing is decoded or drawn.
class Texture {
  public:
    virtual ~Texture() = default;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Width() const { return width_; }
    int Height() const { return height_; }

  protected:
    Texture(std::string name, int width, int height) : name_(std::move(name)), width_(width), height_(height) {}
    void Resize(int width, int height) {
        width_ = width;
        height_ = height;
    }

  private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace plat
