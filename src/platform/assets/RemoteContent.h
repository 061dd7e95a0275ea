#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/Bundle.h"
#include "platform/assets/Catalog.h"
#include "platform/async/Task.h"

// The remote catalog and its bundles (internal to the assets library).
namespace plat::assets::detail {

struct BundleFetch {
    std::shared_ptr<const Bundle> bundle;
    std::string problem;
};

// The hash in a catalog.hash file or reply, without the white space around it.
std::string HashText(std::string_view text);

// The catalog that loads resolve against: fetched once on the first load that needs it (later loads
// wait for that fetch), or null without a remote URL or when neither the remote nor the cache gave one.
Task<std::shared_ptr<const Catalog>> CatalogForLoads();
// Compares the remote hash with the catalog in use and fetches the catalog when it differs;
// offline, the catalog in use or the cached one serves. Throws AssetLoadError when none is at hand.
// Null without a remote URL.
Task<std::shared_ptr<const Catalog>> RefreshCatalog();
// A parsed bundle: kept in memory, read from the cache when its hash matches, downloaded otherwise.
Task<BundleFetch> FetchBundle(BundleInfo info);
// Forgets the parsed copy of a bundle (after a new download).
void ForgetBundle(const std::string& name);

}  // namespace plat::assets::detail
