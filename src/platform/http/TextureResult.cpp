#include "platform/http/TextureResult.h"

#include "platform/http/HttpClient.h"
#include "platform/http/ImageSize.h"

namespace plat::http {
namespace {

// The last path segment, as the texture's name.
std::string NameOf(const std::string& url) {
    auto parsed = ParseUrl(url);
    if (!parsed) return {};
    auto path = parsed->target.substr(0, parsed->target.find('?'));
    return path.substr(path.rfind('/') + 1);
}

}  // namespace

Task<TextureResult> GetTexture(std::string url, Options options) {
    // Temporaries are kept out of co_await expressions: GCC 12 destroys some of them twice.
    auto request = Get(url, std::move(options));
    auto response = co_await request;
    TextureResult result;
    if (!response.IsSuccess()) {
        result.error = response.Problem();
    } else if (auto size = ReadImageSize(response.body)) {
        result.texture = Texture2D::Create(NameOf(url), size->width, size->height);
    } else {
        result.error = "not a PNG or JPEG image";
    }
    co_return result;
}

}  // namespace plat::http
