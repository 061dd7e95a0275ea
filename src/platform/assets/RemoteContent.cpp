/*
 * Supplies the remote catalog and its bundles from memory, then the disk cache, then the network.
 * Fetch lets the server's catalog.hash decide whether a copy is current and downloads the catalog
 * only when neither memory nor disk matches. RefreshCatalog asks the server on each call, while
 * CatalogForLoads settles for the first attempt. FetchBundle returns a parsed bundle or joins a
 * read in flight. File work and bundle parsing run on workers, and registry state is used outside
 * those jobs because R() asserts the main thread.
 */
#include "platform/assets/RemoteContent.h"

#include <cctype>
#include <optional>

#include "platform/assets/BundleCache.h"
#include "platform/assets/ContentFormatError.h"
#include "platform/assets/Registry.h"
#include "platform/async/Workers.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/Sha256.h"

namespace plat::assets::detail {
namespace {

namespace fs = std::filesystem;

struct CachedCatalog {
    std::shared_ptr<const Catalog> catalog;
    std::string hash;
};

// Worker side: the cached catalog when its two files agree and it parses.
std::optional<CachedCatalog> ReadCachedCatalog(const fs::path& dir) {
    auto json = BundleCache::ReadFile(dir / "catalog.json");
    auto hash = BundleCache::ReadFile(dir / "catalog.hash");
    // The two files are written one after the other, so a stop in between leaves a pair that
    // disagrees; that counts as no cache.
    if (!json || !hash || storage::Sha256::Hex(*json) != HashText(*hash)) return std::nullopt;
    try {
        return CachedCatalog{std::make_shared<const Catalog>(Catalog::Parse(*json)), HashText(*hash)};
    } catch (const ContentFormatError&) {
        return std::nullopt;
    }
}

// Catalog and hash change together, because Fetch takes the stored hash as proof of which catalog
// is in memory.
void Adopt(std::shared_ptr<const Catalog> catalog, std::string hash) {
    auto& remote = R().remote;
    remote.catalog = std::move(catalog);
    remote.catalogHash = std::move(hash);
}

// Temporaries are kept out of co_await expressions: GCC 12 destroys some of them twice.
Task<std::shared_ptr<const Catalog>> Fetch(std::string base) {
    auto dir = BundleCache::CatalogsDir();
    auto hashRequest = http::Get(base + "/catalog.hash");
    auto hashReply = co_await hashRequest;
    // From here on an empty hash means the server gave no usable answer; a reply of blanks alone
    // counts the same.
    std::string remoteHash = hashReply.IsSuccess() ? HashText(hashReply.body) : "";
    if (!remoteHash.empty() && R().remote.catalog && R().remote.catalogHash == remoteHash) co_return R().remote.catalog;

    auto readJob = [dir] { return ReadCachedCatalog(dir); };
    auto reading = RunOnWorker(std::move(readJob));
    auto cached = co_await reading;
    // The disk copy serves in two cases: it matches the server's hash, or there is no server hash
    // to compare with.
    if (cached && (remoteHash.empty() || cached->hash == remoteHash)) {
        // Without a server hash, a catalog already in memory is kept in preference to the one on
        // disk.
        if (!remoteHash.empty() || !R().remote.catalog) Adopt(cached->catalog, cached->hash);
        co_return R().remote.catalog;
    }
    if (remoteHash.empty()) {
        if (R().remote.catalog) co_return R().remote.catalog;
        throw AssetLoadError("catalog.hash", "download failed: " + hashReply.Problem());
    }

    auto jsonRequest = http::Get(base + "/catalog.json");
    auto jsonReply = co_await jsonRequest;
    if (!jsonReply.IsSuccess()) throw AssetLoadError("catalog.json", "download failed: " + jsonReply.Problem());
    // Hash and catalog come from separate requests, so content published between them shows up
    // here as a mismatch and nothing is stored.
    if (storage::Sha256::Hex(jsonReply.body) != remoteHash)
        throw AssetLoadError("catalog.json", "download failed: the catalog does not match catalog.hash");
    std::shared_ptr<const Catalog> catalog;
    // The error is translated because CatalogForLoads catches AssetLoadError only.
    try {
        catalog = std::make_shared<const Catalog>(Catalog::Parse(jsonReply.body));
    } catch (const ContentFormatError& e) {
        throw AssetLoadError("catalog.json", std::string("broken catalog: ") + e.what());
    }
    // The body is moved into the job, so it must be hashed and parsed before this point. The hash
    // is written last: a stop before it leaves the old hash beside the new catalog, which
    // ReadCachedCatalog rejects.
    auto writeJob = [dir, json = std::move(jsonReply.body), remoteHash] {
        BundleCache::WriteAtomically(dir / "catalog.json", json);
        BundleCache::WriteAtomically(dir / "catalog.hash", remoteHash);
    };
    auto writing = RunOnWorker(std::move(writeJob));
    co_await writing;
    Adopt(catalog, remoteHash);
    co_return catalog;
}

}  // namespace

// Lets a hash file that ends in a newline equal the bare digest: "ab12\n" becomes "ab12". The cast
// is needed because isspace is undefined for negative char values.
std::string HashText(std::string_view text) {
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    return std::string(text);
}

// Gives null when no base URL is set. A failed fetch reaches the caller, unlike in
// CatalogForLoads.
Task<std::shared_ptr<const Catalog>> RefreshCatalog() {
    auto base = R().remote.baseUrl;
    if (base.empty()) co_return nullptr;
    auto fetch = Fetch(base);
    co_return co_await fetch;
}

Task<std::shared_ptr<const Catalog>> CatalogForLoads() {
    auto& remote = R().remote;
    if (remote.baseUrl.empty()) co_return nullptr;
    if (remote.catalog || remote.attempted) co_return remote.catalog;
    // Loads that arrive during the first fetch find this task and wait on it, so only one request
    // is made.
    if (!remote.firstFetch) remote.firstFetch = Fetch(remote.baseUrl);
    // A copy is awaited because the first waiter to resume resets firstFetch.
    auto fetch = *remote.firstFetch;
    try {
        co_await fetch;
    } catch (const AssetLoadError&) {
    }
    // Set after a failure as well: later loads then go on with whatever catalog there is, possibly
    // null, and do not ask the server again.
    R().remote.attempted = true;
    R().remote.firstFetch.reset();
    co_return R().remote.catalog;
}

namespace {

Task<BundleFetch> ReadOrDownload(BundleInfo info) {
    auto base = R().remote.baseUrl;
    auto dir = BundleCache::BundlesDir();
    // Runs on a worker, so it captures copies and leaves R() alone. Failed downloads and broken
    // bundles come back as text beside a null bundle.
    auto job = [base, info, dir]() -> BundleFetch {
        auto bytes = BundleCache::ReadValid(dir, info);
        if (!bytes) {
            auto error = BundleCache::Download(base, info, dir, nullptr);
            if (!error.empty()) return {nullptr, "download failed: " + info.name + ": " + error};
            // The fresh download goes through the same ReadValid as a cached file before it is
            // parsed.
            bytes = BundleCache::ReadValid(dir, info);
            if (!bytes) return {nullptr, "download failed: " + info.name + ": not readable after download"};
        }
        try {
            return {std::make_shared<const Bundle>(Bundle::Parse(*bytes)), {}};
        } catch (const ContentFormatError& e) {
            return {nullptr, "broken bundle " + info.name + ": " + e.what()};
        }
    };
    auto fetching = RunOnWorker(std::move(job));
    auto fetched = co_await fetching;
    // Removed on a reported failure too, so a later FetchBundle can try again.
    R().remote.fetching.erase(info.name);
    // Stored with its sha256, so once the catalog lists another hash for this name the old bundle
    // no longer matches in FetchBundle.
    if (fetched.bundle) R().remote.bundles.insert_or_assign(info.name, std::pair{info.sha256, fetched.bundle});
    co_return fetched;
}

}  // namespace

// Loads of several addresses of one bundle share one read or download.
Task<BundleFetch> FetchBundle(BundleInfo info) {
    auto& remote = R().remote;
    if (auto it = remote.bundles.find(info.name); it != remote.bundles.end() && it->second.first == info.sha256)
        co_return BundleFetch{it->second.second, {}};
    auto it = remote.fetching.find(info.name);
    if (it == remote.fetching.end()) it = remote.fetching.emplace(info.name, ReadOrDownload(info)).first;
    // The copy is needed because ReadOrDownload erases its map entry before it finishes, which
    // would leave the iterator dangling.
    auto shared = it->second;
    co_return co_await shared;
}

// Drops only the parsed bundle in memory. The file on disk stays, and a read in flight stores the
// bundle again when it succeeds.
void ForgetBundle(const std::string& name) {
    R().remote.bundles.erase(name);
}

}  // namespace plat::assets::detail
