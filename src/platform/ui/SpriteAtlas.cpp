/*
 * Holds sprites in the order they were added, with a name index beside the list. Sprites are
 * shared and can be renamed from outside, so the index is only a hint that a lookup checks against
 * the current name. Slots are replaced but never removed, which keeps each stored index in range.
 */
#include "platform/ui/SpriteAtlas.h"

#include <algorithm>

namespace plat {

SpriteAtlas::SpriteAtlas(std::string name, std::vector<std::shared_ptr<Sprite>> sprites) : name_(std::move(name)) {
    for (auto& s : sprites) Add(std::move(s));
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Create(std::string name, const std::vector<std::string>& spriteNames,
                                                 int width, int height) {
    auto atlas = std::make_shared<SpriteAtlas>(std::move(name));
    for (auto& n : spriteNames) atlas->Add(Sprite::Create(n, width, height));
    return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
    // After a rename the old name still has an entry, but the name check rejects it.
    if (auto at = index_.find(spriteName); at != index_.end() && sprites_[at->second]->Name() == spriteName)
        return sprites_[at->second];
    // A sprite renamed since it was added is still found by its name now.
    for (auto& s : sprites_)
        if (s->Name() == spriteName) return s;
    return nullptr;
}

void SpriteAtlas::Add(std::shared_ptr<Sprite> sprite) {
    if (!sprite) return;
    auto same =
        std::find_if(sprites_.begin(), sprites_.end(), [&](const auto& s) { return s->Name() == sprite->Name(); });
    // Duplicates are judged by current names; a replacement takes over the slot, so order and
    // count stay the same.
    if (same != sprites_.end()) {
        // The name must be read before the move below empties the handle.
        index_.insert_or_assign(sprite->Name(), static_cast<size_t>(same - sprites_.begin()));
        *same = std::move(sprite);
    } else {
        index_.insert_or_assign(sprite->Name(), sprites_.size());
        sprites_.push_back(std::move(sprite));
    }
}

}  // namespace plat
