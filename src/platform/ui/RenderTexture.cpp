/*
 * Raises negative sizes to 0 and counts each Release, even when nothing had been created.
 */
#include "platform/ui/RenderTexture.h"

#include <algorithm>

namespace plat {

RenderTexture::RenderTexture(int width, int height, std::string name)
    : Texture(std::move(name), std::max(0, width), std::max(0, height)) {}

void RenderTexture::Release() {
    created_ = false;
    ++releaseCount_;
}

}  // namespace plat
