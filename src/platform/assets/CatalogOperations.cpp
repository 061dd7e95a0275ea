// The catalog side of AssetSystem: update check, download size and label downloads.
#include <algorithm>

#include "platform/assets/AssetSystem.h"
#include "platform/assets/BundleCache.h"
#include "platform/assets/Registry.h"
#include "platform/assets/RemoteContent.h"
#include "platform/async/Delay.h"
#include "platform/async/MainThread.h"
#include "platform/async/Workers.h"
#include "platform/http/HttpClient.h"

namespace plat::assets {
namespace {

using detail::R;

// Spaces out the progress posts, so that many small chunks do not flood the main thread.
constexpr int64_t kProgressStep = 64 * 1024;

// Operations use the same handle state as asset loads, so the operation's name goes into the
// address field.
template <class T>
std::shared_ptr<detail::HandleState<T>> NewOperation(std::string name) {
    auto h = std::make_shared<detail::HandleState<T>>();
    h->id = detail::NextHandleId();
    h->address = std::move(name);
    return h;
}

// Matching returns pointers into the catalog. Copies can go to a worker and outlast a catalog
// refresh.
std::vector<BundleInfo> Copy(const std::vector<const BundleInfo*>& infos) {
    std::vector<BundleInfo> out;
    for (const auto* i : infos) out.push_back(*i);
    return out;
}

// Picks out the bundles without a valid cached file. The folder is resolved before the job starts,
// and the check runs on a worker because it hashes whole files.
Task<std::vector<BundleInfo>> NotCached(std::vector<BundleInfo> infos) {
    auto dir = BundleCache::BundlesDir();
    auto job = [dir, infos] {
        std::vector<BundleInfo> out;
        for (const auto& i : infos)
            if (!BundleCache::IsValid(dir, i)) out.push_back(i);
        return out;
    };
    auto check = RunOnWorker(std::move(job));
    co_return co_await check;
}

// Temporaries are kept out of co_await expressions: GCC 12 destroys some of them twice.
Task<> RunCheck(std::shared_ptr<detail::HandleState<std::vector<std::string>>> h) {
    // Waiting a frame keeps the operation from finishing inside the call that started it, even
    // when there is nothing else to wait for.
    auto nextFrame = NextFrame();
    co_await nextFrame;
    // A copy, because SetRemoteUrl may change the registry's URL while this coroutine is
    // suspended.
    auto base = R().remote.baseUrl;
    // Without a remote URL the check succeeds with an empty list, meaning no updates.
    if (base.empty()) {
        h->Finish(Status::Succeeded);
        co_return;
    }
    auto hashRequest = http::Get(base + "/catalog.hash");
    auto hash = co_await hashRequest;
    if (!hash.IsSuccess()) {
        h->Fail(std::make_exception_ptr(AssetLoadError("catalog.hash", "download failed: " + hash.Problem())));
        co_return;
    }
    auto dir = BundleCache::CatalogsDir();
    auto readJob = [dir] { return BundleCache::ReadFile(dir / "catalog.hash"); };
    auto reading = RunOnWorker(std::move(readJob));
    auto cached = co_await reading;
    // A missing cached hash counts as an update, so a first run fetches the catalog too.
    if (!cached || detail::HashText(*cached) != detail::HashText(hash.body)) {
        std::shared_ptr<const Catalog> latest;
        try {
            auto refresh = detail::RefreshCatalog();
            latest = co_await refresh;
        } catch (...) {
            h->Fail(std::current_exception());
            co_return;
        }
        // The list is the signal: one entry means the catalog changed. The fallback text keeps it
        // non-empty when the refresh yields no catalog.
        h->value.push_back(latest ? latest->id : "catalog");
    }
    h->Finish(Status::Succeeded);
}

// Adds up the sizes of matching bundles that still have to be fetched. If bundles of 300 and 200
// bytes match and the first is validly cached, the result is 200. Without a catalog the result
// stays as it was and the operation succeeds.
Task<> RunSize(std::shared_ptr<detail::HandleState<int64_t>> h, std::vector<std::string> keys) {
    auto nextFrame = NextFrame();
    co_await nextFrame;
    try {
        auto refresh = detail::RefreshCatalog();
        auto catalog = co_await refresh;
        if (catalog) {
            auto check = NotCached(Copy(catalog->Matching(keys)));
            for (const auto& info : co_await check) h->value += info.size;
        }
    } catch (...) {
        h->Fail(std::current_exception());
        co_return;
    }
    h->Finish(Status::Succeeded);
}

// Progress is posted from the worker each time another 64 KiB has arrived.
Task<std::string> DownloadOne(std::shared_ptr<detail::HandleCore> h, BundleInfo info, int64_t before, int64_t total) {
    auto base = R().remote.baseUrl;
    auto dir = BundleCache::BundlesDir();
    auto job = [h, info, before, total, base, dir] {
        int64_t posted = 0;
        return BundleCache::Download(base, info, dir, [&](int64_t received) {
            // Compares whole steps, not distances. At 60000 bytes both sides are 0 and nothing is
            // posted; at 70000 the step is 1, so a post goes out, and the next waits for 131072. A
            // bundle under one step posts nothing here and shows up only when RunDownload counts
            // it as done.
            if (received / kProgressStep == posted / kProgressStep) return;
            posted = received;
            // A fraction of the whole set, not of this bundle: with 100 bytes done before, 50
            // received and a total of 200, it is 0.75.
            float percent = static_cast<float>(static_cast<double>(before + received) / static_cast<double>(total));
            MainThread::Post([h, percent] {
                // A post may run late, after the operation has ended or a higher value was set;
                // these two guards keep progress from moving backwards.
                if (!h->IsDone()) h->percent = std::max(h->percent, percent);
            });
        });
    };
    auto download = RunOnWorker(std::move(job));
    co_return co_await download;
}

Task<> RunDownload(std::shared_ptr<detail::HandleState<void>> h, std::string key, bool autoRelease) {
    auto nextFrame = NextFrame();
    co_await nextFrame;
    try {
        auto refresh = detail::RefreshCatalog();
        auto catalog = co_await refresh;
        std::vector<BundleInfo> needed;
        if (catalog) {
            std::vector<std::string> keys(1, key);
            auto check = NotCached(Copy(catalog->Matching(keys)));
            needed = co_await check;
        }
        // The total is known before the first download, so progress covers all needed bundles.
        // With nothing to fetch, the loop is skipped and the operation succeeds.
        int64_t total = 0;
        for (const auto& i : needed) total += i.size;
        int64_t done = 0;
        for (const auto& info : needed) {
            auto downloading = DownloadOne(h, info, done, total);
            auto error = co_await downloading;
            // The first failure ends the run. Bundles already moved into the cache stay there, so
            // a retry fetches only the rest.
            if (!error.empty()) throw AssetLoadError(key, "download failed: " + info.name + ": " + error);
            detail::ForgetBundle(info.name);
            done += info.size;
            // A catalog may list bundles of size zero, so the total can be zero here and must not
            // be divided by.
            if (total > 0) h->percent = std::max(h->percent, static_cast<float>(static_cast<double>(done) / total));
        }
    } catch (...) {
        h->Fail(std::current_exception());
        if (autoRelease) detail::ReleaseCore(h);
        co_return;
    }
    h->Finish(Status::Succeeded);
    // As on the failure path, the final status is set before the reference is given up.
    if (autoRelease) detail::ReleaseCore(h);
}

Task<> RunInitialize(std::shared_ptr<detail::HandleState<void>> h) {
    auto nextFrame = NextFrame();
    co_await nextFrame;
    auto catalog = detail::CatalogForLoads();
    // The result is dropped; awaiting it only holds back completion until the catalog step is
    // over.
    co_await catalog;
    h->Finish(Status::Succeeded);
}

}  // namespace

Handle<void> AssetSystem::InitializeAsync() {
    auto h = NewOperation<void>("initialize");
    // The coroutine holds its own shared pointer to the state, so it can carry on after the caller
    // drops the returned handle.
    RunInitialize(h).Forget();
    return Handle<void>(h);
}

Handle<std::vector<std::string>> AssetSystem::CheckForCatalogUpdates() {
    auto h = NewOperation<std::vector<std::string>>("catalog");
    RunCheck(h).Forget();
    return Handle<std::vector<std::string>>(h);
}

Handle<int64_t> AssetSystem::GetDownloadSize(std::vector<std::string> keys) {
    auto h = NewOperation<int64_t>("download size");
    RunSize(h, std::move(keys)).Forget();
    return Handle<int64_t>(h);
}

Handle<void> AssetSystem::DownloadDependencies(std::string key, bool autoRelease) {
    // The key is copied here because the next statement moves it away.
    auto h = NewOperation<void>(key);
    RunDownload(h, std::move(key), autoRelease).Forget();
    return Handle<void>(h);
}

std::filesystem::path AssetSystem::CatalogCacheFolder() {
    return BundleCache::CatalogsDir();
}

}  // namespace plat::assets
