#pragma once

#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/assets/TextAsset.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Template.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Texture2D.h"

namespace plat::assets {

enum class AssetKind { Template, Sprite, Atlas, Texture, Clip, Animation, Text };

// The bundle and log name of a kind ("template", "sprite", "atlas", "texture", "clip", "animation",
// "text"); FromName also reads "bytes" as Text.
std::string_view KindName(AssetKind kind);
bool KindFromName(std::string_view name, AssetKind& kind);

template <class T>
struct AssetTraits;
template <>
struct AssetTraits<Template> {
    static constexpr AssetKind kind = AssetKind::Template;
};
template <>
struct AssetTraits<Sprite> {
    static constexpr AssetKind kind = AssetKind::Sprite;
};
template <>
struct AssetTraits<SpriteAtlas> {
    static constexpr AssetKind kind = AssetKind::Atlas;
};
template <>
struct AssetTraits<Texture2D> {
    static constexpr AssetKind kind = AssetKind::Texture;
};
template <>
struct AssetTraits<AudioClip> {
    static constexpr AssetKind kind = AssetKind::Clip;
};
template <>
struct AssetTraits<AnimationClip> {
    static constexpr AssetKind kind = AssetKind::Animation;
};
template <>
struct AssetTraits<TextAsset> {
    static constexpr AssetKind kind = AssetKind::Text;
};

template <class T>
concept Asset = requires { AssetTraits<T>::kind; };

}  // namespace plat::assets
