/*
 * Turns a resource path into an object and keeps that object for later loads. A load checks the
 * path, finds its entry in the shared registry and returns the object already made for the asked
 * kind; failing that, it reads the description and builds one. The unload pass walks the same
 * entries.
 */
#include "platform/assets/Resources.h"

#include "platform/assets/Address.h"
#include "platform/assets/BundleCache.h"
#include "platform/assets/ContentFolder.h"
#include "platform/assets/Registry.h"
#include "platform/async/Delay.h"
#include "platform/log/Log.h"

namespace plat::assets {
namespace {

using detail::R;

// The description of a resource file, read now; nothing (logged) when it cannot be read.
std::optional<AssetEntry> ReadSpec(const detail::ResourceEntry& entry, std::string_view path) {
    if (entry.file.empty()) return entry.spec;
    auto bytes = BundleCache::ReadFile(entry.file);
    if (!bytes) {
        log::Warning("assets: resource " + std::string(path) + " cannot be read");
        return std::nullopt;
    }
    try {
        return SpecFromFile(entry.file.filename().string(), std::move(*bytes));
    } catch (const std::exception& e) {
        log::Warning("assets: resource " + std::string(path) + " is broken: " + e.what());
        return std::nullopt;
    }
}

}  // namespace

std::shared_ptr<void> Resources::LoadUntyped(std::string_view path, AssetKind kind) {
    if (auto problem = AddressProblem(path)) {
        log::Warning("assets: refused resource path (" + *problem + ")");
        return nullptr;
    }
    auto it = R().resources.find(path);
    if (it == R().resources.end()) return nullptr;
    auto& entry = it->second;
    if (auto made = entry.made.find(kind); made != entry.made.end()) return made->second;
    // A fixed entry serves only what is already in made; the unload pass spares it, since a load
    // could not build it again.
    if (entry.fixed) return nullptr;
    auto spec = ReadSpec(entry, path);
    if (!spec) return nullptr;
    std::string problem;
    auto object = MakeAsset(*spec, kind, path, R().builders, problem);
    // A failed build is not kept, so the next load tries again.
    if (object) entry.made[kind] = object;
    return object;
}

Task<> Resources::UnloadUnusedAssets() {
    // A count of 1 is the entry's own reference; one outside holder makes it 2 and the object
    // stays.
    for (auto& [path, entry] : R().resources)
        if (!entry.fixed) std::erase_if(entry.made, [](const auto& m) { return m.second.use_count() == 1; });
    auto nextFrame = NextFrame();
    co_await nextFrame;
}

}  // namespace plat::assets
