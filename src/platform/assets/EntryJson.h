#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/assets/AssetEntry.h"

// The JSON form of an asset description, shared by bundle entries and content files (internal to
// the assets library).
namespace plat::assets::detail {

// The fields of one kind: text {"text"}, bytes {"base64"}, clip {"length"}, animation {"length",
// "wrap", "events"}, atlas {"sprites"}, sprite and texture {"width", "height"}, template
// {"builder"}. Throws ContentFormatError naming `where`.
AssetEntry SpecFromJson(AssetKind kind, bool binary, const nlohmann::json& j, std::string_view where);
// With "kind" ("bytes" for binary text assets). A factory-made spec cannot be written.
nlohmann::json SpecToJson(const AssetEntry& spec);

}  // namespace plat::assets::detail
