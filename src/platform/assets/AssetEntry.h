#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/assets/AssetKind.h"
#include "platform/core/Template.h"

namespace plat::assets {

struct SpriteSpec {
    std::string name{};
    int width = 128;
    int height = 128;
};

// Everything needed to make a fresh object of one asset: what a registration, a content file or a
// bundle entry says. Each load after an unload makes a new object from it.
struct AssetEntry {
    AssetKind kind = AssetKind::Text;
    std::string payload{};  // text: the text or the bytes
    bool binary = false;    // bytes rather than text (kept in bundles as base64)
    float length = 0;       // clip, animation
    WrapMode wrap = WrapMode::Once;
    std::vector<AnimationEvent> events{};
    int width = 0;  // sprite, texture
    int height = 0;
    std::vector<SpriteSpec> sprites{};                 // atlas
    std::string builder{};                             // template: the name of a registered builder
    std::function<std::shared_ptr<void>()> factory{};  // a code registration's own maker
};

using TemplateBuilders = std::map<std::string, Template, std::less<>>;

// A fresh object of kind `wanted`, named after the address's last segment. A texture serves a
// sprite that covers it whole; any other difference of kind is refused. Null with `problem` set
// ("wrong kind", "no template builder named X") when it cannot be made.
std::shared_ptr<void> MakeAsset(const AssetEntry& spec, AssetKind wanted, std::string_view address,
                                const TemplateBuilders& builders, std::string& problem);

// "Sound/Boss1/Attack" -> "Attack".
std::string_view LastSegment(std::string_view address);

}  // namespace plat::assets
