/*
 * Publishes a content folder, fixed legal pages and a small notice feed through an HTTP server
 * bound to 127.0.0.1. The constructor registers the routes that need no address, binds a port,
 * builds the news pages and feed with that port in their links, and only then starts the listening
 * thread. Handlers hold references to strings owned by Impl or by this namespace, so those strings
 * stay unchanged while the server runs. Destruction stops the server and joins its thread before
 * the strings go away.
 */
#include "ContentHost.h"

#include <fmt/format.h>
#include <httplib.h>

#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/assets/Catalog.h"
#include "platform/assets/ContentFolder.h"

namespace {

// The demo's own stand-in texts of the legal pages.
const std::string kTermsPage =
    "<!doctype html><html lang=\"ja\"><meta charset=\"utf-8\"><title>利用規約</title>"
    "<h1>利用規約</h1><p>Vandrelis デモ版の利用規約です。</p></html>\n";
const std::string kPrivacyPage =
    "<!doctype html><html lang=\"ja\"><meta charset=\"utf-8\"><title>プライバシーポリシー</title>"
    "<h1>プライバシーポリシー</h1><p>デモ版は個人情報を収集しません。</p></html>\n";
const std::string kCopyrightPage =
    "<!doctype html><html lang=\"ja\"><meta charset=\"utf-8\"><title>権利表記</title>"
    "<h1>権利表記</h1><p>Vandrelis デモ版</p></html>\n";

// A 2x2 RGBA thumbnail.
const std::string kThumbnail(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02"
    "\x08\x06\x00\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\x70\x68\x38\xf0\x1f"
    "\x84\x19\x60\x0c\x00\x54\xf4\x09\xfd\x0e\x22\xb6\x4f\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    74);

struct DemoNotice {
    const char* category;
    const char* title;
    const char* postDate;
    // When false, the feed carries an empty ThumbnailUrl; when true, the notice links to the one
    // shared image.
    bool thumbnail;
};

// The four shown categories and one the client skips, with both date forms it reads.
constexpr DemoNotice kNotices[] = {
    {"重要", "メンテナンスのお知らせ", "2026-12-01T02:00:00+09:00", false},
    {"イベント", "冬のイベント開催", "2026/12/10 15:00", true},
    {"キャンペーン", "表示されないお知らせ", "2026/12/11 12:00", false},
    {"不具合", "不具合のお詫び", "2026-12-12T09:30:00Z", false},
    {"アップデート", "バージョン 1.0.1 の配信", "2026/12/20 11:00:30", true},
};

// The title fills both the page title and the heading through {0}, and the category becomes the
// body text through {1}. Neither is HTML-escaped, so the table's texts must be plain.
std::string NoticePage(const DemoNotice& notice) {
    return fmt::format(
        "<!doctype html><html lang=\"ja\"><meta charset=\"utf-8\"><title>{0}</title><h1>{0}</h1>"
        "<p>{1}</p></html>\n",
        notice.title, notice.category);
}

}  // namespace

class ContentHost::Impl {
  public:
    explicit Impl(const std::filesystem::path& folder) : content(plat::assets::PublishFolder(folder)) {
        Serve("/catalog.json", content.catalogJson, "application/json");
        Serve("/catalog.hash", content.catalogHash, "text/plain");
        for (const auto& [name, bytes] : content.bundleFiles)
            Serve("/bundles/" + name + ".bundle", bytes, "application/json");
        Serve("/pages/terms.html", kTermsPage, "text/html; charset=utf-8");
        Serve("/pages/privacy.html", kPrivacyPage, "text/html; charset=utf-8");
        Serve("/pages/copyright.html", kCopyrightPage, "text/html; charset=utf-8");
        // Binding is separate from listening so that the chosen port is known before any notice
        // link is written.
        port = server.bind_to_any_port("127.0.0.1");
        // Throwing here comes before the thread exists, so unwinding has no running thread to deal
        // with.
        if (port <= 0) throw std::runtime_error("the content server found no free port");
        ServeNews(fmt::format("http://127.0.0.1:{}", port));
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    // Stopping makes listen_after_bind return, which lets the join finish. A std::thread destroyed
    // while still joinable would terminate the process.
    ~Impl() {
        server.stop();
        if (thread.joinable()) thread.join();
    }

    // The handler captures body by reference, so the caller must pass a string that outlives the
    // server; a temporary would dangle. The type pointer is copied, which suits the string
    // literals passed here.
    void Serve(const std::string& path, const std::string& body, const char* type) {
        server.Get(path,
                   [&body, type](const httplib::Request&, httplib::Response& res) { res.set_content(body, type); });
    }

    // The notice feed names its pages and thumbnails by absolute address, so it is made once the port is known.
    void ServeNews(const std::string& base) {
        auto feed = nlohmann::json::array();
        for (size_t i = 0; i < std::size(kNotices); ++i) {
            const auto& notice = kNotices[i];
            const auto page = fmt::format("/news/{}.html", i + 1);
            news.push_back(NoticePage(notice));
            feed.push_back({{"Title", notice.title},
                            {"PostDate", notice.postDate},
                            {"Url", base + page},
                            {"ThumbnailUrl", notice.thumbnail ? base + "/news/thumbnail.png" : ""},
                            {"Category", notice.category}});
        }
        newsFeed = feed.dump();
        // Routes are added in a second loop because push_back may reallocate news and move its
        // strings, which would break references taken earlier. Page numbers start at 1 in both
        // loops, so news[0] answers /news/1.html, the address in the first feed entry.
        for (size_t i = 0; i < news.size(); ++i)
            Serve(fmt::format("/news/{}.html", i + 1), news[i], "text/html; charset=utf-8");
        Serve("/news/thumbnail.png", kThumbnail, "image/png");
        Serve("/api/News/1", newsFeed, "application/json");
    }

    plat::assets::PublishedContent content;
    // Served by reference: filled before the server starts and never changed after.
    std::vector<std::string> news;
    std::string newsFeed;
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

ContentHost::ContentHost(const std::filesystem::path& folder) : impl_(std::make_unique<Impl>(folder)) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
ContentHost::~ContentHost() = default;

int ContentHost::Port() const {
    return impl_->port;
}

std::string ContentHost::BaseUrl() const {
    return fmt::format("http://127.0.0.1:{}", impl_->port);
}
