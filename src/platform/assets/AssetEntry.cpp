/*
 * Turns an asset description into a fresh object. MakeAsset first settles whether the described
 * kind can serve the wanted one, then calls the entry's own factory or, without one, MakeOwnKind,
 * which builds by kind. Failures come back as null with a problem text, and a standard exception
 * thrown while building is turned into the same form. The result is a shared_ptr<void>, so the
 * caller has to know its type from the kind it asked for.
 */
#include "platform/assets/AssetEntry.h"

#include "platform/audio/AudioClip.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Texture2D.h"

namespace plat::assets {
namespace {

std::shared_ptr<void> MakeOwnKind(const AssetEntry& spec, std::string_view address, const TemplateBuilders& builders,
                                  std::string& problem) {
    std::string name(LastSegment(address));
    switch (spec.kind) {
        case AssetKind::Template: {
            auto it = builders.find(spec.builder);
            if (it == builders.end()) {
                problem = "no template builder named " + spec.builder;
                return nullptr;
            }
            // Copies the registered template, so the asset does not point into the builders map.
            return std::make_shared<Template>(it->second);
        }
        case AssetKind::Sprite:
            return Sprite::Create(name, spec.width, spec.height);
        case AssetKind::Atlas: {
            std::vector<std::shared_ptr<Sprite>> sprites;
            for (const auto& s : spec.sprites) sprites.push_back(Sprite::Create(s.name, s.width, s.height));
            return std::make_shared<SpriteAtlas>(name, std::move(sprites));
        }
        case AssetKind::Texture:
            return Texture2D::Create(name, spec.width, spec.height);
        case AssetKind::Clip:
            return AudioClip::Make(name, spec.length);
        case AssetKind::Animation:
            return AnimationClip::Make(name, spec.length, spec.wrap, spec.events);
        case AssetKind::Text:
            return TextAsset::Make(name, spec.payload);
    }
    problem = "unknown kind";
    return nullptr;
}

}  // namespace

std::string_view LastSegment(std::string_view address) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole address is returned;
    // "Sound/" gives an empty name.
    return address.substr(address.rfind('/') + 1);
}

std::shared_ptr<void> MakeAsset(const AssetEntry& spec, AssetKind wanted, std::string_view address,
                                const TemplateBuilders& builders, std::string& problem) {
    bool spriteOfTexture = wanted == AssetKind::Sprite && spec.kind == AssetKind::Texture;
    if (spec.kind != wanted && !spriteOfTexture) {
        problem = "wrong kind: " + std::string(KindName(spec.kind)) + ", not " + std::string(KindName(wanted));
        return nullptr;
    }
    std::shared_ptr<void> made;
    try {
        // A factory takes precedence over the descriptive fields. Its object must be of the type
        // spec.kind stands for, since the cast to Texture2D below is unchecked.
        made = spec.factory ? spec.factory() : MakeOwnKind(spec, address, builders, problem);
    } catch (const std::exception& e) {
        problem = std::string("the asset could not be made: ") + e.what();
        return nullptr;
    }
    if (!made) {
        // Keeps the more exact reason MakeOwnKind may have set.
        if (problem.empty()) problem = "the asset could not be made";
        return nullptr;
    }
    if (!spriteOfTexture) return made;
    auto texture = std::static_pointer_cast<Texture2D>(made);
    auto sprite = Sprite::Create(
        texture, Rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())});
    sprite->SetName(texture->Name());
    return sprite;
}

}  // namespace plat::assets
