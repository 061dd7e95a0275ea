/*
 * Runs loads by address as coroutines and keeps the tables of live objects, their holders and
 * tracked instances in step. StartLoad records the request and starts RunLoad, which waits out the
 * latency, has Resolve find or make the object, and passes the outcome to Complete, where both the
 * record and the handle are settled. An instantiation sits on top of a template load and holds it
 * until the instance goes. The shared state behind R() is used on the main thread; content files
 * are read on a worker.
 */
#include "platform/assets/AssetSystem.h"

#include <algorithm>

#include "platform/assets/Address.h"
#include "platform/assets/BundleCache.h"
#include "platform/assets/ContentFolder.h"
#include "platform/assets/Registry.h"
#include "platform/assets/RemoteContent.h"
#include "platform/async/Delay.h"
#include "platform/async/Workers.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"
#include "platform/storage/AppData.h"
#include "platform/time/Time.h"

namespace plat::assets {
namespace {

using detail::HandleCore;
using detail::R;

struct Resolved {
    std::shared_ptr<void> object;
    std::string problem;
};

// Loads carry an index instead of a reference, since requests can grow while they wait.
LoadRecord& RecordOf(uint64_t requestIndex) {
    return R().requests[requestIndex];
}

// An address's own latency replaces the default. With ms = 250 the wait is 250 ms of real time;
// with ms = -1 and frames = 2 it is two frames.
Task<> WaitLatency(const std::string& address) {
    auto latency = R().defaultLatency;
    if (auto it = R().latencies.find(address); it != R().latencies.end()) latency = it->second;
    auto wait = latency.ms >= 0 ? Delay(latency.ms, TimeBase::Real) : DelayFrame(latency.frames);
    co_await wait;
}

// A positive count is used up one load at a time: 2 fails the next two loads of the address and
// then stands at 0, which lets later ones through. A negative count is not lowered, so it fails
// each load.
bool TakeInjectedFailure(const std::string& address) {
    auto it = R().failures.find(address);
    if (it == R().failures.end() || it->second == 0) return false;
    if (it->second > 0) --it->second;
    return true;
}

Resolved Make(const AssetEntry& spec, AssetKind kind, const std::string& address) {
    Resolved r;
    r.object = MakeAsset(spec, kind, address, R().builders, r.problem);
    return r;
}

struct FileRead {
    AssetEntry spec;
    std::string problem;
};

Task<FileRead> ReadContentFile(std::filesystem::path path) {
    auto job = [path]() -> FileRead {
        try {
            auto bytes = BundleCache::ReadFile(path);
            if (!bytes) return {{}, "cannot read " + path.filename().string()};
            return {SpecFromFile(path.filename().string(), std::move(*bytes)), {}};
        } catch (const std::exception& e) {
            return {{}, e.what()};
        }
    };
    auto read = RunOnWorker(std::move(job));
    co_return co_await read;
}

// Where an address comes from, in order: live, registered, the remote catalog, content folders.
// Temporaries are kept out of co_await expressions: GCC 12 destroys some of them twice.
Task<Resolved> Resolve(std::string address, AssetKind kind) {
    // Tested before the live table, so an injected failure also hits an address whose asset is
    // already loaded.
    if (TakeInjectedFailure(address)) co_return Resolved{nullptr, "injected failure"};
    // The key includes the kind: an address loaded as a texture and as a sprite has two live
    // objects.
    if (auto it = R().live.find({address, kind}); it != R().live.end()) co_return Resolved{it->second.object, {}};
    if (auto it = R().memory.find(address); it != R().memory.end()) co_return Make(it->second, kind, address);

    auto catalogTask = detail::CatalogForLoads();
    if (auto catalog = co_await catalogTask) {
        // Once the catalog lists the address, its bundle is the only source left; a failed fetch
        // does not fall back to content folders.
        if (const auto* info = catalog->BundleOf(address)) {
            auto fetch = detail::FetchBundle(*info);
            auto fetched = co_await fetch;
            if (!fetched.bundle) co_return Resolved{nullptr, fetched.problem};
            const auto* spec = fetched.bundle->Find(address);
            if (!spec) co_return Resolved{nullptr, "not found in bundle " + info->name};
            co_return Make(*spec, kind, address);
        }
    }

    if (auto it = R().files.find(address); it != R().files.end()) {
        auto reading = ReadContentFile(it->second);
        auto read = co_await reading;
        if (!read.problem.empty()) co_return Resolved{nullptr, read.problem};
        co_return Make(read.spec, kind, address);
    }
    co_return Resolved{nullptr, "not found"};
}

void Complete(const std::shared_ptr<HandleCore>& core, size_t record, Resolved resolved) {
    auto& rec = RecordOf(record);
    rec.completedFrame = Time::FrameCount();
    rec.completionOrder = ++R().order;
    if (!resolved.object) {
        rec.status = Status::Failed;
        rec.reason = resolved.problem;
        core->Fail(std::make_exception_ptr(AssetLoadError(core->address, resolved.problem)));
        return;
    }
    auto& live = R().live[{core->address, core->kind}];
    // Two loads of one address can both get past the live check before either completes. The first
    // to complete sets the object; the second drops its own and shares that one, so both handles
    // see the same asset.
    if (!live.object) live.object = std::move(resolved.object);
    core->asset = live.object;
    if (!core->released) {
        live.holders.push_back({core->id, core});
        core->holdsReference = true;
    } else if (live.holders.empty()) {
        // Released while loading: no holder is added, and the entry goes unless another handle
        // holds it, so live keeps no entry without holders.
        R().live.erase({core->address, core->kind});
    }
    core->AdoptAsset();
    rec.status = Status::Succeeded;
    core->Finish(Status::Succeeded);
}

Task<> RunLoad(std::shared_ptr<HandleCore> core, size_t record) {
    Resolved resolved;
    try {
        auto latency = WaitLatency(core->address);
        co_await latency;
        auto resolving = Resolve(core->address, core->kind);
        resolved = co_await resolving;
    } catch (const std::exception& e) {
        resolved = {nullptr, e.what()};
    }
    Complete(core, record, std::move(resolved));
}

Task<> FailInvalid(std::shared_ptr<HandleCore> core, size_t record, std::string problem) {
    // Waits a frame so that a refused address, too, fails asynchronously, after the caller has its
    // handle.
    auto nextFrame = DelayFrame(1);
    co_await nextFrame;
    Complete(core, record, {nullptr, "invalid address: " + problem});
}

Task<> RunInstantiate(std::shared_ptr<detail::HandleState<GameObject>> h, Handle<Template> load, Ref<Transform> parent,
                      bool hasParent, bool worldSpace) {
    try {
        co_await load;
    } catch (...) {
        h->Fail(std::current_exception());
        co_return;
    }
    // A destroyed parent reads as empty, just like one never given; hasParent, taken before the
    // load began, tells the two apart and keeps the instance from landing at the scene root.
    if (hasParent && !parent) {
        AssetSystem::Release(load);
        h->Fail(std::make_exception_ptr(AssetLoadError(h->address, "the parent was destroyed")));
        co_return;
    }
    Ref<GameObject> instance;
    try {
        instance = Instantiate(*load.Result(), parent, worldSpace);
    } catch (const std::exception& e) {
        AssetSystem::Release(load);
        h->Fail(std::make_exception_ptr(AssetLoadError(h->address, std::string("instantiation failed: ") + e.what())));
        co_return;
    }
    uint64_t id = instance->InstanceId();
    R().instances[id] = {load.State()};
    // Looks the entry up by id when the object dies; finding none means the template has already
    // been handed back by ReleaseInstance.
    instance->AddDestroyedCallback([id] {
        auto it = R().instances.find(id);
        if (it == R().instances.end()) return;
        auto core = it->second.templateLoad;
        R().instances.erase(it);
        detail::ReleaseCore(core);
    });
    h->value = instance;
    h->Finish(Status::Succeeded);
}

}  // namespace

void AssetSystem::StartLoad(std::shared_ptr<HandleCore> core, std::string_view address, AssetKind kind) {
    auto& r = R();
    core->id = detail::NextHandleId();
    core->address = std::string(address);
    core->kind = kind;
    ++r.loadCounts[core->address];
    ++r.totalLoads;
    r.requests.push_back({core->address, kind, Time::FrameCount(), -1, ++r.order, 0, Status::None, {}});
    size_t record = r.requests.size() - 1;
    // The request is recorded and counted first, so refused addresses show in the totals and get a
    // failed record as well.
    if (auto problem = AddressProblem(address)) {
        log::Warning("assets: refused address (" + *problem + ")");
        FailInvalid(std::move(core), record, *problem).Forget();
        return;
    }
    RunLoad(std::move(core), record).Forget();
}

Handle<GameObject> AssetSystem::InstantiateAsync(std::string_view address, Ref<Transform> parent, bool worldSpace) {
    auto h = std::make_shared<detail::HandleState<GameObject>>();
    h->id = detail::NextHandleId();
    h->address = std::string(address);
    h->kind = AssetKind::Template;
    bool hasParent = static_cast<bool>(parent);
    RunInstantiate(h, Load<Template>(address), parent, hasParent, worldSpace).Forget();
    return Handle<GameObject>(h);
}

void AssetSystem::ReleaseCore(std::shared_ptr<HandleCore> core) {
    detail::ReleaseCore(core);
}

void AssetSystem::ReleaseObject(const void* asset) {
    auto& live = R().live;
    auto it =
        std::find_if(live.begin(), live.end(), [&](const auto& e) { return asset && e.second.object.get() == asset; });
    if (it == live.end()) {
        log::Warning("assets: release of an asset that holds no reference ignored");
        return;
    }
    // Holders are appended as loads complete, so the front is the oldest. They are weak: when its
    // handle state is gone, the reference is dropped here instead, and the entry goes with the
    // last one.
    if (auto core = it->second.holders.front().core.lock()) {
        detail::ReleaseCore(core);
        return;
    }
    it->second.holders.erase(it->second.holders.begin());
    if (it->second.holders.empty()) live.erase(it);
}

bool AssetSystem::ReleaseInstance(Ref<GameObject> instance) {
    if (!instance) return false;
    auto it = R().instances.find(instance->InstanceId());
    if (it == R().instances.end()) {
        log::Warning("assets: ReleaseInstance of " + instance->Name() + ", which was not instantiated by address");
        return false;
    }
    auto core = it->second.templateLoad;
    // The entry is erased before Destroy; otherwise the destroyed callback would find it and
    // release the template a second time.
    R().instances.erase(it);
    detail::ReleaseCore(core);
    Destroy(instance);
    return true;
}

}  // namespace plat::assets
