#include "ContentHost.h"

#include <fmt/format.h>
#include <httplib.h>

#include <stdexcept>
#include <thread>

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
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0) throw std::runtime_error("the content server found no free port");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~Impl() {
        server.stop();
        if (thread.joinable()) thread.join();
    }

    void Serve(const std::string& path, const std::string& body, const char* type) {
        server.Get(path,
                   [&body, type](const httplib::Request&, httplib::Response& res) { res.set_content(body, type); });
    }

    plat::assets::PublishedContent content;
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

ContentHost::ContentHost(const std::filesystem::path& folder) : impl_(std::make_unique<Impl>(folder)) {}

ContentHost::~ContentHost() = default;

int ContentHost::Port() const {
    return impl_->port;
}

std::string ContentHost::BaseUrl() const {
    return fmt::format("http://127.0.0.1:{}", impl_->port);
}
