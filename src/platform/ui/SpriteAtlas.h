#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/Sprite.h"

namespace plat {

// A named set of sprites, looked up by sprite name.
class SpriteAtlas {
  public:
    explicit SpriteAtlas(std::string name, std::vector<std::shared_ptr<Sprite>> sprites = {});

    // Sprites of the given names, each covering its own texture of the given size.
    static std::shared_ptr<SpriteAtlas> Create(std::string name, const std::vector<std::string>& spriteNames,
                                               int width = 128, int height = 128);

    const std::string& Name() const { return name_; }
    // The sprite of that name, or null. The lookup is exact (case and spaces count).
    std::shared_ptr<Sprite> GetSprite(std::string_view spriteName) const;
    int SpriteCount() const { return static_cast<int>(sprites_.size()); }
    const std::vector<std::shared_ptr<Sprite>>& Sprites() const { return sprites_; }
    // A later sprite with a name already held replaces the earlier one; a null sprite is ignored.
    void Add(std::shared_ptr<Sprite> sprite);

  private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::string name_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
    // Where each name stood when its sprite was added: a lookup checks the name there first.
    std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> index_;
};

}  // namespace plat
