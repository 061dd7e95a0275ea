/*
 * Checks remote content end to end, with a test server publishing bundles and a catalog, and
 * AssetSystem measuring, fetching, verifying and caching them. The fixture publishes three bundles
 * and points Content at the server; tests then change what the server answers, start a request and
 * run frames until it settles. Files in the cache directory, request counts on the server and the
 * remaining download size show what was really transferred. State lasts within a test: a bundle
 * cached by one step is not fetched again by the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/AssetSystem.h"
#include "platform/assets/Bundle.h"
#include "platform/assets/Content.h"
#include "platform/assets/ContentFolder.h"
#include "platform/storage/Sha256.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/content/ContentFixture.h"
#include "tests/support/content/ContentServer.h"

using namespace plat;
using namespace plat::assets;
using plat::testing::ContentServer;
using plat::testing::FailureReason;
namespace fs = std::filesystem;

namespace {

// Fills the buffer with a repeatable pattern, so a test can rebuild the same bytes and compare
// them. The first values are 7, 138 and 18 (269 % 251). It repeats every 251 bytes, which does not
// line up with power-of-two block sizes, so a lost or shifted block would show.
std::string Movie(size_t bytes) {
    std::string out(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<char>((i * 131 + 7) % 251);
    return out;
}

class Download : public plat::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // ui and movies carry the label "default", event a label of its own, so sizes and
        // downloads asked for by "default" must leave event out.
        content_ = Publish("vandrelis-test",
                           {{Bundle("ui").Atlas("UnitIconAtlas", {"UnitIcon_101"}).Text("Notice", "[]"), {"default"}},
                            {Bundle("movies").Bytes("SkillMovie_1", Movie(300 * 1024)), {"default"}},
                            {Bundle("event").Text("EventData", "{}"), {"event"}}});
        plat::testing::PublishCatalog(Server(), content_);
        // Set after the catalog is published, so the server can already answer once Content knows
        // its address.
        Content().SetRemoteUrl(Server().BaseUrl());
    }

    ContentServer& Server() { return Extension<ContentServer>(); }
    // The size of the published bundle file, not of the assets in it. An unknown bundle name
    // throws from at().
    int64_t SizeOf(const std::string& bundle) const {
        return static_cast<int64_t>(content_.bundleFiles.at(bundle).size());
    }
    fs::path BundlesDir() const { return AppDataDir() / "asset-cache" / "bundles"; }
    // An absent directory counts as an empty cache. Names are sorted because directory_iterator
    // gives no fixed order and the tests compare whole lists.
    std::vector<std::string> CachedFiles() const {
        std::vector<std::string> out;
        if (!fs::exists(BundlesDir())) return out;
        for (const auto& e : fs::directory_iterator(BundlesDir())) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    template <class T>
    void Settle(const Handle<T>& h) {
        ASSERT_TRUE(RunUntil([&] { return h.IsDone(); }, 1000));
    }

    PublishedContent content_;
};

TEST_F(Download, ALabelDownloadReportsIncreasingProgressAndCompletes) {
    auto size = AssetSystem::GetDownloadSize({"default"});
    Settle(size);
    EXPECT_EQ(size.Result(), SizeOf("ui") + SizeOf("movies"));

    // The server stops after 128 KiB of the second bundle until released; meanwhile frames run.
    Server().HoldAfter("/bundles/movies.bundle", 128 * 1024);
    auto download = AssetSystem::DownloadDependencies("default");
    double total = static_cast<double>(SizeOf("ui") + SizeOf("movies"));
    // The share expected at the pause: ui is complete and 128 KiB of movies have arrived, divided
    // by the size of both bundles. Progress thus counts bytes over the whole label and not
    // finished bundles.
    float atHold = static_cast<float>(static_cast<double>(SizeOf("ui") + 128 * 1024) / total);
    std::vector<float> seen;
    // Switched on just while the server holds back the rest, as the download cannot finish then
    // and the frames must go on without it.
    FreeRunExternal(true);
    // The condition also samples the progress each time it is checked, which builds the series
    // that is tested for order below.
    ASSERT_TRUE(RunUntil([&] {
        seen.push_back(download.PercentComplete());
        return download.PercentComplete() >= atHold;
    }));
    EXPECT_FALSE(download.IsDone());
    EXPECT_FLOAT_EQ(download.PercentComplete(), atHold);
    Server().Release();
    FreeRunExternal(false);
    ASSERT_TRUE(RunUntil([&] {
        seen.push_back(download.PercentComplete());
        return download.IsDone();
    }));

    EXPECT_EQ(download.GetStatus(), Status::Succeeded);
    EXPECT_EQ(download.PercentComplete(), 1.0f);
    // At least one sample lies strictly between 0 and 1, so progress did not simply jump from
    // nothing to done.
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 1; }), 0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "progress never goes back";
    EXPECT_EQ(CachedFiles(), (std::vector<std::string>{"movies.bundle", "ui.bundle"}));
    for (const auto& e : fs::directory_iterator(BundlesDir()))
        EXPECT_EQ(e.status().permissions(), fs::perms(0600)) << "a downloaded bundle is the player's own";

    auto after = AssetSystem::GetDownloadSize({"default"});
    Settle(after);
    // With both bundles cached, nothing is left to fetch for the label.
    EXPECT_EQ(after.Result(), 0);

    // With the server gone, a load that still tried to fetch would fail; comparing all 300 KiB
    // also proves that the cached bundle is intact.
    Server().Stop();  // the label now loads from the cache
    auto movie = AssetSystem::Load<TextAsset>("SkillMovie_1");
    Settle(movie);
    ASSERT_EQ(movie.GetStatus(), Status::Succeeded);
    EXPECT_EQ(movie.Result()->Text(), Movie(300 * 1024));
}

TEST_F(Download, ABadHashA500OrATruncatedBundleFailsAndLeavesNoPartialFile) {
    std::string tampered = content_.bundleFiles.at("movies");
    // Changes one byte in the middle and leaves the size as it was, so a length check would pass
    // and the hash has to catch it.
    tampered[tampered.size() / 2] ^= 0x5A;
    struct Case {
        const char* name;
        std::function<void(ContentServer&)> serve;
        std::string error;
    };
    // Each case replaces what the server answers for movies and leaves ui alone. The truncated
    // answer stops after 100,000 bytes and is reported as a read failure, before its contents
    // could be compared with the hash.
    const std::vector<Case> cases = {
        {"bad hash", [&](ContentServer& s) { s.Serve("/bundles/movies.bundle", tampered); }, "SHA-256 mismatch"},
        {"server error", [](ContentServer& s) { s.ServeStatus("/bundles/movies.bundle", 500); }, "HTTP 500"},
        {"truncated", [&](ContentServer& s) { s.ServeTruncated("/bundles/movies.bundle", tampered, 100'000); },
         "read failed or timed out"},
        {"missing", [](ContentServer& s) { s.Remove("/bundles/movies.bundle"); }, "HTTP 404"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve(Server());
        auto download = AssetSystem::DownloadDependencies("default");
        Settle(download);
        EXPECT_EQ(download.GetStatus(), Status::Failed);
        EXPECT_EQ(FailureReason(download.OperationException()), "download failed: movies: " + c.error);
        // ui arrives in the first round and stays cached although the download as a whole failed.
        // Later rounds find it there, and movies must leave no file behind, not even a partial
        // one.
        EXPECT_EQ(CachedFiles(), std::vector<std::string>{"ui.bundle"}) << "no partial file";
    }
    auto size = AssetSystem::GetDownloadSize({"default"});
    Settle(size);
    // The good bundle no longer counts, so a retry would have to fetch movies alone.
    EXPECT_EQ(size.Result(), SizeOf("movies"));
}

TEST_F(Download, CatalogUpdatesCompareTheRemoteHashWithTheCachedCatalog) {
    // Runs one update check to its end and returns the ids it reports. The calls build on each
    // other, because a check also stores the catalog it found, and the next one compares with
    // that.
    auto check = [&] {
        auto h = AssetSystem::CheckForCatalogUpdates();
        Settle(h);
        EXPECT_EQ(h.GetStatus(), Status::Succeeded);
        return h.Result();
    };
    using Ids = std::vector<std::string>;
    EXPECT_EQ(check(), Ids{"vandrelis-test"}) << "nothing cached yet";
    EXPECT_EQ(check(), Ids{}) << "the check cached the catalog it found";

    auto changed = Publish("vandrelis-test-2", {{Bundle("ui").Text("Notice", "[1]"), {"default"}}});
    // Replaces the published catalog with one of different contents and id, so its hash no longer
    // matches the cached one.
    plat::testing::PublishCatalog(Server(), changed);
    EXPECT_EQ(check(), Ids{"vandrelis-test-2"});

    // Removes the catalogs alone. The server still publishes the same one as in the check before,
    // so the report comes from the empty cache and not from a change on the server.
    fs::remove_all(AppDataDir() / "asset-cache" / "catalogs");
    EXPECT_EQ(check(), Ids{"vandrelis-test-2"}) << "a deleted cache counts as different";

    Content().SetRemoteUrl("");
    EXPECT_EQ(check(), Ids{}) << "no remote content, nothing to update";
}

TEST_F(Download, LoadingAnAddressOfAnUncachedRemoteBundleDownloadsItFirst) {
    // Both loads start before either is settled, with neither catalog nor bundle in the cache.
    // They need the same bundle, so the counts below prove that they share one catalog fetch and
    // one bundle download.
    auto first = AssetSystem::Load<SpriteAtlas>("UnitIconAtlas");
    auto second = AssetSystem::Load<TextAsset>("Notice");
    Settle(first);
    Settle(second);
    ASSERT_EQ(first.GetStatus(), Status::Succeeded);
    EXPECT_TRUE(first.Result()->GetSprite("UnitIcon_101"));
    EXPECT_EQ(second.Result()->Text(), "[]");
    EXPECT_EQ(Server().RequestCount("/catalog.json"), 1) << "loads wait for one catalog fetch";
    EXPECT_EQ(Server().RequestCount("/bundles/ui.bundle"), 1);
    // movies has the same label but was not asked for by address, so it is not downloaded.
    EXPECT_EQ(CachedFiles(), std::vector<std::string>{"ui.bundle"});

    // The catalog is known by now, so an address it does not list fails with the same reason as an
    // unknown local one.
    auto missing = AssetSystem::Load<TextAsset>("NotInAnyBundle");
    Settle(missing);
    EXPECT_EQ(FailureReason(missing.OperationException()), "not found");
}

TEST_F(Download, ACatalogThatNamesFilesOutsideTheCacheIsRefused) {
    // The bundle name climbs two directories up, which would place its file outside the bundles
    // directory if it were used as a file name.
    const std::string evil = R"({"id":"x","bundles":[{"name":"../../save","labels":["default"],"size":1,)"
                             R"("sha256":"0000000000000000000000000000000000000000000000000000000000000000",)"
                             R"("assets":["UnitIconAtlas"]}]})";
    Server().Serve("/catalog.json", evil);
    // The published hash matches this catalog, so the refusal has to come from reading its
    // contents and not from a hash mismatch.
    Server().Serve("/catalog.hash", storage::Sha256::Hex(evil));
    auto size = AssetSystem::GetDownloadSize({"default"});
    Settle(size);
    EXPECT_EQ(size.GetStatus(), Status::Failed);
    EXPECT_NE(FailureReason(size.OperationException()).find("broken catalog"), std::string::npos);
    // A refused catalog adds no addresses: the asset it lists is unknown, and nothing has been
    // written to the cache.
    auto load = AssetSystem::Load<SpriteAtlas>("UnitIconAtlas");
    Settle(load);
    EXPECT_EQ(FailureReason(load.OperationException()), "not found");
    EXPECT_TRUE(CachedFiles().empty());
}

TEST_F(Download, TheSampleContentFolderDownloadsAndLoadsFromTheCache) {
    // Published under a path prefix beside the catalog from SetUp, so this also covers a remote
    // URL that is not the server's root.
    plat::testing::PublishCatalog(Server(), PublishFolder("assets"), "/cdn");
    Content().SetRemoteUrl(Server().Url("/cdn"));
    auto size = AssetSystem::GetDownloadSize({"default"});
    Settle(size);
    EXPECT_GT(size.Result(), 0);
    auto download = AssetSystem::DownloadDependencies("default", true);
    Settle(download);
    ASSERT_EQ(download.GetStatus(), Status::Succeeded);
    auto units = AssetSystem::Load<TextAsset>("UnitData");
    Settle(units);
    // UnitData is in none of the bundles from SetUp, so this success shows that the sample
    // folder's catalog is the one in use.
    ASSERT_EQ(units.GetStatus(), Status::Succeeded);
    EXPECT_EQ(units.Result()->Text().front(), '[');
}

}  // namespace
