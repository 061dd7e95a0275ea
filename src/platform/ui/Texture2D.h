#pragma once

#include <memory>
#include <string>

#include "platform/ui/Texture.h"

namespace plat {

// An image asset (atlas pages, downloaded pictures). Sizes below 0 are taken as 0.
class Texture2D final : public Texture {
  public:
    Texture2D(std::string name, int width, int height);

    static std::shared_ptr<Texture2D> Create(std::string name, int width, int height) {
        return std::make_shared<Texture2D>(std::move(name), width, height);
    }
};

}  // namespace plat
