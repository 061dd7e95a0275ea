#include "ContentHost.h"

#include <fmt/format.h>
#include <httplib.h>

#include <stdexcept>
#include <thread>

#include "platform/assets/Catalog.h"
#include "platform/assets/ContentFolder.h"

class ContentHost::Impl {
  public:
    explicit Impl(const std::filesystem::path& folder) : content(plat::assets::PublishFolder(folder)) {
        Serve("/catalog.json", content.catalogJson, "application/json");
        Serve("/catalog.hash", content.catalogHash, "text/plain");
        for (const auto& [name, bytes] : content.bundleFiles)
            Serve("/bundles/" + name + ".bundle", bytes, "application/json");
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
