#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace plat::assets {

struct BundleInfo {
    std::string name;  // also its file name in the cache: [A-Za-z0-9_-] and inner dots
    std::vector<std::string> labels;
    int64_t size = 0;
    std::string sha256;  // lower-case hex of the bundle file
    std::vector<std::string> assets;
};

// The remote content catalog, catalog.json: {"id", "bundles": [{"name", "labels", "size", "sha256",
// "assets"}]}. It arrives from the network, so Parse checks every name that later becomes a file
// name or an address.
struct Catalog {
    std::string id;
    std::vector<BundleInfo> bundles;

    // Throws ContentFormatError.
    static Catalog Parse(std::string_view json);
    std::string ToJson() const;

    // The bundles that carry one of the keys as a label or hold it as an address, in catalog order.
    std::vector<const BundleInfo*> Matching(const std::vector<std::string>& keys) const;
    const BundleInfo* BundleOf(std::string_view address) const;
};

// What a content server offers: catalog.json, catalog.hash (the catalog's SHA-256 in hex) and one
// file per bundle under bundles/<name>.bundle.
struct PublishedContent {
    std::string catalogJson;
    std::string catalogHash;
    std::map<std::string, std::string> bundleFiles;  // name -> bytes
};

bool IsSafeBundleName(std::string_view name);

}  // namespace plat::assets
