/*
 * Reads, builds and writes bundles: named, ordered lists of addresses with their asset
 * descriptions. Parse checks JSON text and throws ContentFormatError at the first entry it cannot
 * take, so a caller gets a whole bundle or none. The builder methods for single kinds go through
 * Add and return the bundle for chaining. Publish turns a set of bundles into file texts plus a
 * catalog that lists each one's labels, size, hash and addresses.
 */
#include "platform/assets/Bundle.h"

#include <algorithm>

#include "platform/assets/Address.h"
#include "platform/assets/ContentFormatError.h"
#include "platform/assets/EntryJson.h"
#include "platform/storage/Sha256.h"

namespace plat::assets {

using nlohmann::json;

Bundle Bundle::Parse(std::string_view text) {
    // With exceptions switched off, malformed text gives a discarded value, which is then reported
    // as a ContentFormatError like the other errors.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw ContentFormatError("bundle: not a JSON object");
    if (!j.contains("name") || !j["name"].is_string()) throw ContentFormatError("bundle: no name");
    // The name is read first so that later messages can say which bundle is at fault.
    Bundle bundle(j["name"].get<std::string>());
    if (!j.contains("assets") || !j["assets"].is_array()) throw ContentFormatError("bundle: no asset list");
    for (const auto& entry : j["assets"]) {
        if (!entry.is_object() || !entry.contains("address") || !entry["address"].is_string())
            throw ContentFormatError("bundle " + bundle.name_ + ": an entry has no address");
        auto address = entry["address"].get<std::string>();
        // The message gives the reason but leaves out the refused address.
        if (auto problem = AddressProblem(address))
            throw ContentFormatError("bundle " + bundle.name_ + ": refused address (" + *problem + ")");
        AssetKind kind;
        std::string kindName =
            entry.contains("kind") && entry["kind"].is_string() ? entry["kind"].get<std::string>() : "";
        if (!KindFromName(kindName, kind))
            throw ContentFormatError("bundle " + bundle.name_ + ": " + address + " has unknown kind \"" + kindName +
                                     "\"");
        // "bytes" and "text" both become Text, so the difference is passed on separately as a
        // flag.
        bundle.assets_.emplace_back(
            address, detail::SpecFromJson(kind, kindName == "bytes", entry, "bundle " + bundle.name_ + ": " + address));
    }
    return bundle;
}

std::string Bundle::ToJson() const {
    json assets = json::array();
    // Entries are written in list order; since Publish hashes this text, reordering them changes
    // the bundle's hash.
    for (const auto& [address, spec] : assets_) {
        json entry = detail::SpecToJson(spec);
        entry["address"] = address;
        assets.push_back(std::move(entry));
    }
    return json{{"name", name_}, {"assets", assets}}.dump();
}

// The pointer leads into the bundle's own list: it must not outlive the bundle, and a later Add
// may invalidate it.
const AssetEntry* Bundle::Find(std::string_view address) const {
    for (const auto& [a, spec] : assets_)
        if (a == address) return &spec;
    return nullptr;
}

std::vector<std::string> Bundle::Addresses() const {
    std::vector<std::string> out;
    for (const auto& entry : assets_) out.push_back(entry.first);
    return out;
}

Bundle& Bundle::Add(std::string address, AssetEntry spec) {
    auto it = std::find_if(assets_.begin(), assets_.end(), [&](const auto& e) { return e.first == address; });
    // A known address is replaced in place and keeps its position, so adding A, B, A leaves A, B
    // with the second A's contents.
    if (it != assets_.end())
        it->second = std::move(spec);
    else
        assets_.emplace_back(std::move(address), std::move(spec));
    return *this;
}

Bundle& Bundle::Text(std::string address, std::string text) {
    return Add(std::move(address), {.kind = AssetKind::Text, .payload = std::move(text)});
}
Bundle& Bundle::Bytes(std::string address, std::string bytes) {
    return Add(std::move(address), {.kind = AssetKind::Text, .payload = std::move(bytes), .binary = true});
}
Bundle& Bundle::Clip(std::string address, float length) {
    return Add(std::move(address), {.kind = AssetKind::Clip, .length = length});
}
Bundle& Bundle::Animation(std::string address, float length, WrapMode wrap, std::vector<AnimationEvent> events) {
    return Add(std::move(address),
               {.kind = AssetKind::Animation, .length = length, .wrap = wrap, .events = std::move(events)});
}
Bundle& Bundle::Atlas(std::string address, std::vector<std::string> spriteNames, int width, int height) {
    AssetEntry spec{.kind = AssetKind::Atlas};
    for (auto& n : spriteNames) spec.sprites.push_back({std::move(n), width, height});
    return Add(std::move(address), std::move(spec));
}
Bundle& Bundle::Sprite(std::string address, int width, int height) {
    return Add(std::move(address), {.kind = AssetKind::Sprite, .width = width, .height = height});
}
Bundle& Bundle::Texture(std::string address, int width, int height) {
    return Add(std::move(address), {.kind = AssetKind::Texture, .width = width, .height = height});
}
Bundle& Bundle::Template(std::string address, std::string builder) {
    return Add(std::move(address), {.kind = AssetKind::Template, .builder = std::move(builder)});
}

PublishedContent Publish(std::string catalogId, const std::vector<LabelledBundle>& bundles) {
    PublishedContent out;
    Catalog catalog;
    catalog.id = std::move(catalogId);
    for (const auto& [bundle, labels] : bundles) {
        // Serialized once: size, hash and stored file all come from the same bytes, so a download
        // can be checked against the catalog. The bytes are moved out only after both are taken.
        std::string bytes = bundle.ToJson();
        catalog.bundles.push_back({bundle.Name(), labels, static_cast<int64_t>(bytes.size()),
                                   storage::Sha256::Hex(bytes), bundle.Addresses()});
        out.bundleFiles[bundle.Name()] = std::move(bytes);
    }
    out.catalogJson = catalog.ToJson();
    // Taken over the exact text in catalogJson; a reformatted copy would no longer match.
    out.catalogHash = storage::Sha256::Hex(out.catalogJson);
    return out;
}

}  // namespace plat::assets
