/*
 * Holds the one Registry of the assets library and the bookkeeping that ties handles to live
 * assets. State is reached through R(), and ReleaseCore removes a handle from its asset's holders,
 * dropping the live entry along with the last one.
 */
#include "platform/assets/Registry.h"

#include <algorithm>
#include <cassert>

#include "platform/assets/BundleCache.h"
#include "platform/async/MainThread.h"
#include "platform/log/Log.h"

namespace plat::assets::detail {

Registry& R() {
    assert(MainThread::IsCurrent() && "assets are used on the main thread");
    static Registry registry;
    return registry;
}

// Replacing the whole Registry also restarts handle ids, so the next one is 1.
void ResetRegistry() {
    BundleCache::CancelDownloads();
    R() = Registry{};
}

uint64_t NextHandleId() {
    return ++R().nextHandle;
}

int LiveHandleCount() {
    int n = 0;
    for (const auto& [key, live] : R().live) n += static_cast<int>(live.holders.size());
    return n;
}

void ReleaseCore(const std::shared_ptr<HandleCore>& core) {
    if (!core) return;
    if (core->released) {
        log::Warning("assets: extra release of " +
                     (core->address.empty() ? std::string("an operation") : core->address) + " ignored");
        return;
    }
    // Marked even when the handle holds no reference, so that a second release is noticed.
    core->released = true;
    if (!core->holdsReference) return;
    core->holdsReference = false;
    auto it = R().live.find({core->address, core->kind});
    if (it == R().live.end()) return;
    auto& holders = it->second.holders;
    std::erase_if(holders, [&](const Holder& h) { return h.id == core->id; });
    // Frees the registry's own pointer to the asset; other shared owners keep the object alive.
    if (holders.empty()) R().live.erase(it);
}

}  // namespace plat::assets::detail
