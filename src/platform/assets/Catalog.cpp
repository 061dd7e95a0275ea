/*
 * Turns catalog.json into a Catalog and back, and finds the bundles that belong to a label or an
 * address. Parse works from the outer object inwards and throws at the first problem, so a caller
 * gets a fully checked catalog or none. Bundle names are checked strictly because BundleCache
 * builds both a file path and a URL from them. Matching and BundleOf search linearly and return
 * pointers into the bundles vector, which hold only while that vector is alive and unchanged.
 */
#include "platform/assets/Catalog.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/assets/Address.h"
#include "platform/assets/ContentFormatError.h"

namespace plat::assets {
namespace {

using nlohmann::json;

// A SHA-256 is 32 bytes, hence 64 digits. Upper case is refused because the digest is later
// compared as plain text.
bool IsHexDigest(std::string_view s) {
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
           });
}

std::vector<std::string> Strings(const json& j, const char* what) {
    if (!j.is_array()) throw ContentFormatError(std::string("catalog: \"") + what + "\" is not a list");
    std::vector<std::string> out;
    for (const auto& v : j) {
        if (!v.is_string()) throw ContentFormatError(std::string("catalog: \"") + what + "\" holds a non-string");
        out.push_back(v.get<std::string>());
    }
    return out;
}

BundleInfo ParseBundle(const json& b) {
    // On a const json, operator[] with a missing key is undefined, so each lookup below comes
    // after a contains test.
    if (!b.is_object()) throw ContentFormatError("catalog: a bundle is not an object");
    BundleInfo info;
    if (!b.contains("name") || !b["name"].is_string()) throw ContentFormatError("catalog: a bundle has no name");
    info.name = b["name"].get<std::string>();
    if (!IsSafeBundleName(info.name)) throw ContentFormatError("catalog: bundle name \"" + info.name + "\" refused");
    // A missing list counts as empty, but one of the wrong type throws. A bundle without labels
    // can still be matched by its addresses.
    info.labels = b.contains("labels") ? Strings(b["labels"], "labels") : std::vector<std::string>{};
    // Zero passes; 12.0 and "12" do not. A number too large for int64_t is caught as well:
    // 18446744073709551615 is read as -1.
    if (!b.contains("size") || !b["size"].is_number_integer() || b["size"].get<int64_t>() < 0)
        throw ContentFormatError("catalog: bundle " + info.name + " has no valid size");
    info.size = b["size"].get<int64_t>();
    if (!b.contains("sha256") || !b["sha256"].is_string() || !IsHexDigest(b["sha256"].get<std::string>()))
        throw ContentFormatError("catalog: bundle " + info.name + " has no valid sha256");
    info.sha256 = b["sha256"].get<std::string>();
    info.assets = b.contains("assets") ? Strings(b["assets"], "assets") : std::vector<std::string>{};
    for (const auto& a : info.assets)
        if (auto problem = AddressProblem(a))
            throw ContentFormatError("catalog: bundle " + info.name + " holds a refused address (" + *problem + ")");
    return info;
}

}  // namespace

bool IsSafeBundleName(std::string_view name) {
    // With slashes outside the allowed set below, these tests keep the name a single path
    // component. For example, ui.main passes, while .ui and a..b are refused.
    if (name.empty() || name.size() > 128 || name.front() == '.' || name.find("..") != std::string_view::npos)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // The cast is needed because isalnum is undefined for negative char values, which
        // non-ASCII bytes can be.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

Catalog Catalog::Parse(std::string_view text) {
    // The last argument turns off the parser's exceptions, so bad JSON comes back as a discarded
    // value and is reported as ContentFormatError.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw ContentFormatError("catalog: not a JSON object");
    Catalog catalog;
    if (!j.contains("id") || !j["id"].is_string()) throw ContentFormatError("catalog: no id");
    catalog.id = j["id"].get<std::string>();
    if (!j.contains("bundles") || !j["bundles"].is_array()) throw ContentFormatError("catalog: no bundle list");
    for (const auto& b : j["bundles"]) {
        auto info = ParseBundle(b);
        // Two bundles of one name would share one cache file and overwrite each other.
        for (const auto& other : catalog.bundles)
            if (other.name == info.name) throw ContentFormatError("catalog: bundle " + info.name + " listed twice");
        catalog.bundles.push_back(std::move(info));
    }
    return catalog;
}

std::string Catalog::ToJson() const {
    // An explicit array makes an empty catalog write [] rather than null, which Parse would
    // refuse.
    json bundlesJson = json::array();
    for (const auto& b : bundles)
        bundlesJson.push_back(
            {{"name", b.name}, {"labels", b.labels}, {"size", b.size}, {"sha256", b.sha256}, {"assets", b.assets}});
    return json{{"id", id}, {"bundles", bundlesJson}}.dump(1);
}

std::vector<const BundleInfo*> Catalog::Matching(const std::vector<std::string>& keys) const {
    std::vector<const BundleInfo*> out;
    // Going through bundles rather than keys returns a bundle once even when several keys hit it,
    // and keeps catalog order.
    for (const auto& b : bundles) {
        bool match = std::any_of(keys.begin(), keys.end(), [&](const std::string& key) {
            return std::find(b.labels.begin(), b.labels.end(), key) != b.labels.end() ||
                   std::find(b.assets.begin(), b.assets.end(), key) != b.assets.end();
        });
        if (match) out.push_back(&b);
    }
    return out;
}

const BundleInfo* Catalog::BundleOf(std::string_view address) const {
    // Parse lets two bundles list the same address; the first in catalog order wins.
    for (const auto& b : bundles)
        if (std::find(b.assets.begin(), b.assets.end(), address) != b.assets.end()) return &b;
    return nullptr;
}

}  // namespace plat::assets
