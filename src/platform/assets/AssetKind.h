#pragma once

#include <optional>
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

// The kind of each asset type; other types are no assets.
template <class T>
inline constexpr std::optional<AssetKind> kKindOf = std::nullopt;
template <>
inline constexpr std::optional<AssetKind> kKindOf<Template> = AssetKind::Template;
template <>
inline constexpr std::optional<AssetKind> kKindOf<Sprite> = AssetKind::Sprite;
template <>
inline constexpr std::optional<AssetKind> kKindOf<SpriteAtlas> = AssetKind::Atlas;
template <>
inline constexpr std::optional<AssetKind> kKindOf<Texture2D> = AssetKind::Texture;
template <>
inline constexpr std::optional<AssetKind> kKindOf<AudioClip> = AssetKind::Clip;
template <>
inline constexpr std::optional<AssetKind> kKindOf<AnimationClip> = AssetKind::Animation;
template <>
inline constexpr std::optional<AssetKind> kKindOf<TextAsset> = AssetKind::Text;

template <class T>
concept Asset = kKindOf<T>
.has_value();

template <Asset T>
struct AssetTraits {
    static constexpr AssetKind kind = *kKindOf<T>;
};

}  // namespace plat::assets
