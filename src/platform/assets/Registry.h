#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/AssetEntry.h"
#include "platform/assets/Bundle.h"
#include "platform/assets/Catalog.h"
#include "platform/assets/Content.h"
#include "platform/assets/Handle.h"
#include "platform/assets/RemoteContent.h"
#include "platform/async/Task.h"

// The state behind Content, AssetSystem and Resources (internal to the assets library). Main
// thread only; reset when the engine stops.
namespace plat::assets::detail {

struct Latency {
    int frames = 1;
    int ms = -1;  // real time, when set
};

struct Holder {
    uint64_t id = 0;
    std::weak_ptr<HandleCore> core;
};

struct LiveAsset {
    std::shared_ptr<void> object;
    std::vector<Holder> holders;  // one per handle that holds a reference, oldest first
};

struct ResourceEntry {
    AssetEntry spec{};
    std::filesystem::path file{};                       // a content-folder resource, read on first use
    bool fixed = false;                                 // a registered object: `made` holds it for good
    std::map<AssetKind, std::shared_ptr<void>> made{};  // what loads hand out, by kind
};

struct Instance {
    std::shared_ptr<HandleCore> templateLoad;
};

struct RemoteState {
    std::string baseUrl;
    std::shared_ptr<const Catalog> catalog;
    std::string catalogHash;
    bool attempted = false;
    std::optional<Task<std::shared_ptr<const Catalog>>> firstFetch;
    std::map<std::string, std::pair<std::string, std::shared_ptr<const Bundle>>> bundles;  // name -> (sha, parsed)
    std::map<std::string, Task<BundleFetch>> fetching;                                     // reads in flight
};

struct Registry {
    std::map<std::string, AssetEntry, std::less<>> memory;
    std::map<std::string, std::filesystem::path, std::less<>> files;
    std::map<std::string, ResourceEntry, std::less<>> resources;
    TemplateBuilders builders;

    std::map<std::string, int, std::less<>> failures;  // loads left to fail; -1 for all
    std::map<std::string, Latency, std::less<>> latencies;
    Latency defaultLatency;

    std::map<std::pair<std::string, AssetKind>, LiveAsset> live;
    std::map<uint64_t, Instance> instances;  // by object instance id

    std::map<std::string, int, std::less<>> loadCounts;
    int totalLoads = 0;
    std::vector<LoadRecord> requests;
    int order = 0;
    uint64_t nextHandle = 0;

    RemoteState remote;
};

Registry& R();
void ResetRegistry();

// Handle bookkeeping shared by the load paths.
uint64_t NextHandleId();
void ReleaseCore(const std::shared_ptr<HandleCore>& core);
int LiveHandleCount();

}  // namespace plat::assets::detail
