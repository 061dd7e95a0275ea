/*
 * Keeps one table of kinds and names that both lookups scan, so a name given by KindName reads
 * back as the same kind.
 */
#include "platform/assets/AssetKind.h"

#include <array>
#include <utility>

namespace plat::assets {
namespace {

constexpr std::array<std::pair<AssetKind, std::string_view>, 7> kNames = {{
    {AssetKind::Template, "template"},
    {AssetKind::Sprite, "sprite"},
    {AssetKind::Atlas, "atlas"},
    {AssetKind::Texture, "texture"},
    {AssetKind::Clip, "clip"},
    {AssetKind::Animation, "animation"},
    {AssetKind::Text, "text"},
}};

}  // namespace

std::string_view KindName(AssetKind kind) {
    for (const auto& [k, name] : kNames)
        if (k == kind) return name;
    return "unknown";
}

bool KindFromName(std::string_view name, AssetKind& kind) {
    // Both "bytes" and "text" mean Text, so KindName cannot give "bytes" back; a reader that needs
    // the difference must test the name itself, as Bundle::Parse does.
    if (name == "bytes") {
        kind = AssetKind::Text;
        return true;
    }
    for (const auto& [k, n] : kNames)
        if (n == name) {
            kind = k;
            return true;
        }
    return false;
}

}  // namespace plat::assets
