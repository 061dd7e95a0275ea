#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/Catalog.h"

namespace plat::assets {

// The download cache under the app's data folder: catalogs/ (catalog.json and catalog.hash) and
// bundles/ (<name>.bundle). Paths are taken on the main thread; the file work runs on workers.
struct BundleCache {
    static std::filesystem::path Root();  // <appdata>/asset-cache
    static std::filesystem::path CatalogsDir();
    static std::filesystem::path BundlesDir();

    // Worker side. The cached bytes of a bundle when its size and SHA-256 match the catalog's.
    static std::optional<std::string> ReadValid(const std::filesystem::path& dir, const BundleInfo& info);
    static bool IsValid(const std::filesystem::path& dir, const BundleInfo& info);

    // Worker side. Streams <baseUrl>/bundles/<name>.bundle into a part file of its own, checks
    // the size and the hash, then renames it into place, so a reader never sees half a bundle.
    // Progress reports bytes received. Returns the error, or "" on success; on failure the part
    // file is gone.
    static std::string Download(const std::string& baseUrl, const BundleInfo& info, const std::filesystem::path& dir,
                                const std::function<void(int64_t received)>& progress);

    // Makes the downloads in flight stop at their next chunk (the engine stops).
    static void CancelDownloads();

    // Worker side. Writes beside the file, then renames it over. Returns false on failure.
    static bool WriteAtomically(const std::filesystem::path& file, std::string_view bytes);
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);
};

}  // namespace plat::assets
