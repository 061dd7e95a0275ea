#pragma once

#include <memory>
#include <string>

#include "platform/async/Task.h"
#include "platform/http/Request.h"
#include "platform/ui/Texture2D.h"

namespace plat::http {

// A downloaded image: a texture of the image's size, or an error text ("HTTP 404", a network
// error, "not a PNG or JPEG image").
struct TextureResult {
    std::shared_ptr<Texture2D> texture;
    std::string error;
};

Task<TextureResult> GetTexture(std::string url, Options options = {});

}  // namespace plat::http
