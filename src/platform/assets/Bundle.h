#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/assets/AssetEntry.h"
#include "platform/assets/Catalog.h"

namespace plat::assets {

// A bundle file: {"name", "assets": [{"address", "kind", ...the kind's fields}]}, the unit of
// download. Fixtures build one with the adders; the content folder packs one per folder.
class Bundle {
  public:
    explicit Bundle(std::string name) : name_(std::move(name)) {}

    // Throws ContentFormatError: bad JSON, an unknown kind, a refused address, a field of the wrong type.
    static Bundle Parse(std::string_view json);
    std::string ToJson() const;

    const std::string& Name() const { return name_; }
    const AssetEntry* Find(std::string_view address) const;
    std::vector<std::string> Addresses() const;

    Bundle& Add(std::string address, AssetEntry spec);
    Bundle& Text(std::string address, std::string text);
    Bundle& Bytes(std::string address, std::string bytes);
    Bundle& Clip(std::string address, float length);
    Bundle& Animation(std::string address, float length, WrapMode wrap = WrapMode::Once,
                      std::vector<AnimationEvent> events = {});
    Bundle& Atlas(std::string address, std::vector<std::string> spriteNames, int width = 128, int height = 128);
    Bundle& Sprite(std::string address, int width, int height);
    Bundle& Texture(std::string address, int width, int height);
    Bundle& Template(std::string address, std::string builder);

  private:
    std::string name_;
    std::vector<std::pair<std::string, AssetEntry>> assets_;
};

struct LabelledBundle {
    Bundle bundle;
    std::vector<std::string> labels;
};

// The catalog over the bundles, with each bundle's size and hash, and the catalog's own hash.
PublishedContent Publish(std::string catalogId, const std::vector<LabelledBundle>& bundles);

}  // namespace plat::assets
