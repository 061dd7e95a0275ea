#include "platform/assets/RemoteContent.h"

#include <cctype>
#include <optional>

#include "platform/assets/BundleCache.h"
#include "platform/assets/ContentFormatError.h"
#include "platform/assets/Registry.h"
#include "platform/assets/Sha256.h"
#include "platform/async/Workers.h"
#include "platform/http/HttpClient.h"

namespace plat::assets::detail {
namespace {

namespace fs = std::filesystem;

struct CachedCatalog {
    std::shared_ptr<const Catalog> catalog;
    std::string hash;
};

std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t start = 0;
    while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
    return s.substr(start);
}

std::string Describe(const http::Response& r) {
    return r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error;
}

// Worker side: the cached catalog when its two files agree and it parses.
std::optional<CachedCatalog> ReadCachedCatalog(const fs::path& dir) {
    auto json = BundleCache::ReadFile(dir / "catalog.json");
    auto hash = BundleCache::ReadFile(dir / "catalog.hash");
    if (!json || !hash || Sha256::Hex(*json) != Trim(*hash)) return std::nullopt;
    try {
        return CachedCatalog{std::make_shared<const Catalog>(Catalog::Parse(*json)), Trim(*hash)};
    } catch (const ContentFormatError&) {
        return std::nullopt;
    }
}

void Adopt(std::shared_ptr<const Catalog> catalog, std::string hash) {
    auto& remote = R().remote;
    remote.catalog = std::move(catalog);
    remote.catalogHash = std::move(hash);
}

Task<std::shared_ptr<const Catalog>> Fetch(std::string base) {
    auto dir = BundleCache::CatalogsDir();
    auto hashReply = co_await http::Get(base + "/catalog.hash");
    std::string remoteHash = hashReply.IsSuccess() ? Trim(hashReply.body) : "";
    if (!remoteHash.empty() && R().remote.catalog && R().remote.catalogHash == remoteHash) co_return R().remote.catalog;

    auto cached = co_await RunOnWorker([dir] { return ReadCachedCatalog(dir); });
    if (cached && (remoteHash.empty() || cached->hash == remoteHash)) {
        if (!remoteHash.empty() || !R().remote.catalog) Adopt(cached->catalog, cached->hash);
        co_return R().remote.catalog;
    }
    if (remoteHash.empty()) {
        if (R().remote.catalog) co_return R().remote.catalog;
        throw AssetLoadError("catalog.hash", "download failed: " + Describe(hashReply));
    }

    auto jsonReply = co_await http::Get(base + "/catalog.json");
    if (!jsonReply.IsSuccess()) throw AssetLoadError("catalog.json", "download failed: " + Describe(jsonReply));
    if (Sha256::Hex(jsonReply.body) != remoteHash)
        throw AssetLoadError("catalog.json", "download failed: the catalog does not match catalog.hash");
    std::shared_ptr<const Catalog> catalog;
    try {
        catalog = std::make_shared<const Catalog>(Catalog::Parse(jsonReply.body));
    } catch (const ContentFormatError& e) {
        throw AssetLoadError("catalog.json", std::string("broken catalog: ") + e.what());
    }
    co_await RunOnWorker([dir, json = std::move(jsonReply.body), remoteHash] {
        BundleCache::WriteAtomically(dir / "catalog.json", json);
        BundleCache::WriteAtomically(dir / "catalog.hash", remoteHash);
    });
    Adopt(catalog, remoteHash);
    co_return catalog;
}

}  // namespace

Task<std::shared_ptr<const Catalog>> RefreshCatalog() {
    auto base = R().remote.baseUrl;
    if (base.empty()) co_return nullptr;
    co_return co_await Fetch(base);
}

Task<std::shared_ptr<const Catalog>> CatalogForLoads() {
    auto& remote = R().remote;
    if (remote.baseUrl.empty()) co_return nullptr;
    if (remote.catalog || remote.attempted) co_return remote.catalog;
    if (!remote.firstFetch) remote.firstFetch = Fetch(remote.baseUrl);
    auto fetch = *remote.firstFetch;
    try {
        co_await fetch;
    } catch (const AssetLoadError&) {
    }
    R().remote.attempted = true;
    R().remote.firstFetch.reset();
    co_return R().remote.catalog;
}

Task<BundleFetch> FetchBundle(BundleInfo info) {
    auto& bundles = R().remote.bundles;
    if (auto it = bundles.find(info.name); it != bundles.end() && it->second.first == info.sha256)
        co_return BundleFetch{it->second.second, {}};
    auto base = R().remote.baseUrl;
    auto dir = BundleCache::BundlesDir();
    auto fetched = co_await RunOnWorker([base, info, dir]() -> BundleFetch {
        auto bytes = BundleCache::ReadValid(dir, info);
        if (!bytes) {
            auto error = BundleCache::Download(base, info, dir, nullptr);
            if (!error.empty()) return {nullptr, "download failed: " + info.name + ": " + error};
            bytes = BundleCache::ReadValid(dir, info);
            if (!bytes) return {nullptr, "download failed: " + info.name + ": not readable after download"};
        }
        try {
            return {std::make_shared<const Bundle>(Bundle::Parse(*bytes)), {}};
        } catch (const ContentFormatError& e) {
            return {nullptr, "broken bundle " + info.name + ": " + e.what()};
        }
    });
    if (fetched.bundle) R().remote.bundles.insert_or_assign(info.name, std::pair{info.sha256, fetched.bundle});
    co_return fetched;
}

void ForgetBundle(const std::string& name) { R().remote.bundles.erase(name); }

}  // namespace plat::assets::detail
