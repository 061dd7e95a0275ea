#pragma once

#include <memory>
#include <string>

#include "platform/ui/Texture.h"

namespace plat {

// A texture that a camera or a video player draws into. Release frees its storage; it stays
// usable and is created again by the next draw (Create).
class RenderTexture final : public Texture {
  public:
    RenderTexture(int width, int height, std::string name = "");

    static std::shared_ptr<RenderTexture> Make(int width, int height, std::string name = "") {
        return std::make_shared<RenderTexture>(width, height, std::move(name));
    }

    bool IsCreated() const { return created_; }
    void Create() { created_ = true; }
    void Release();
    int ReleaseCount() const { return releaseCount_; }

  private:
    bool created_ = false;
    int releaseCount_ = 0;
};

}  // namespace plat
