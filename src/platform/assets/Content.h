#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetEntry.h"
#include "platform/assets/AssetKind.h"
#include "platform/assets/Handle.h"

namespace plat::assets {

// One load request as the registry saw it: orders count requests and completions on one scale,
// so a test sees which loads were asked for before the first one completed.
struct LoadRecord {
    std::string address;
    AssetKind kind = AssetKind::Text;
    int64_t requestedFrame = 0;
    int64_t completedFrame = -1;
    int requestOrder = 0;
    int completionOrder = 0;  // 0 while pending
    Status status = Status::None;
    std::string reason;  // of a failure
};

// The content the game can load, filled by game code at start-up and by test fixtures: addressed
// assets, resources by path (a separate namespace), template builders, content folders, the remote
// content URL, injected faults and the counters. Main thread only; emptied when the engine stops.
class Content {
  public:
    static Content& Instance();

    // Addressed assets; a later registration of an address replaces the earlier one.
    void RegisterTemplate(Template t);  // under its own name, also as a builder for bundles
    void RegisterTemplate(std::string address, Template t);
    void RegisterAtlas(std::string address, std::vector<std::string> spriteNames, int width = 128, int height = 128);
    // An atlas that several folders fill: the sprites join those already registered under the address
    // (a name already there keeps its first size); without an atlas there, as RegisterAtlas.
    void AddAtlasSprites(const std::string& address, std::vector<std::string> spriteNames, int width = 128,
                         int height = 128);
    void RegisterSprite(std::string address, int width, int height);
    void RegisterTexture(std::string address, int width, int height);
    void RegisterClip(std::string address, float length);
    void RegisterAnimationClip(std::string address, float length, WrapMode wrap = WrapMode::Once,
                               std::vector<AnimationEvent> events = {});
    void RegisterText(std::string address, std::string text);
    void RegisterBytes(std::string address, std::string bytes);
    void Register(std::string address, AssetEntry spec);
    // A builder that bundles name in their template entries, without an address of its own.
    void RegisterBuilder(Template t);

    // A content folder laid out as assets/README.md describes; its files load from disk.
    // A folder that cannot be read is logged and skipped.
    void AddContentDir(const std::filesystem::path& dir);
    // The base address of catalog.json, catalog.hash and bundles/ (empty: no remote content).
    void SetRemoteUrl(std::string baseUrl);
    const std::string& RemoteUrl() const;

    // Resources by path ("Scene/…", "Prefab/…", "Sound/BGM/…"), loaded synchronously.
    template <Asset T>
    void RegisterResource(std::string path, std::shared_ptr<T> asset) {
        RegisterResourceObject(std::move(path), AssetTraits<T>::kind, std::move(asset));
    }
    void RegisterResource(std::string path, Template t);
    void RegisterResourceSpec(std::string path, AssetEntry spec);

    // Faults: the next `times` loads of the address fail (-1: all of them); a latency in frames or
    // in real milliseconds before a load of the address resolves (default: one frame).
    void InjectFailure(std::string address, int times = 1);
    void SetLatency(std::string address, int frames);
    void SetLatency(std::string address, std::chrono::milliseconds ms);
    void SetDefaultLatency(int frames);

    // Counters. LoadCount counts requests (loads and instantiations) of an address, or of all.
    int LoadCount(std::string_view address) const;
    int LoadCount() const;
    // References held by handles and tracked instances that have not been released.
    int LiveHandles() const;
    // Instances made by InstantiateAsync that are neither released nor destroyed.
    int LiveInstances() const;
    // Whether an address has a live (loaded and not unloaded) asset.
    bool IsLoaded(std::string_view address) const;
    const std::vector<LoadRecord>& Requests() const;

    // The engine's settings: a fresh registry with the content folder (if any) and the remote URL.
    void Configure(const std::filesystem::path& contentDir, std::string remoteUrl);
    // Back to empty (the engine's stop).
    void Reset();

  private:
    void RegisterResourceObject(std::string path, AssetKind kind, std::shared_ptr<void> asset);
};

}  // namespace plat::assets
