#pragma once

#include <filesystem>
#include <memory>
#include <string>

// The demo run's content server: a content folder published over HTTP on 127.0.0.1 (an ephemeral port):
// catalog.json, catalog.hash and bundles/<name>.bundle, as the client's content check reads them, and the
// legal pages the client's web view shows (pages/terms.html, pages/privacy.html, pages/copyright.html), and
// the home screen's notices: the feed api/News/1, its pages news/<n>.html and news/thumbnail.png.
class ContentHost {
  public:
    // Publishes the folder and starts serving; throws when the folder cannot be read or no port is free.
    explicit ContentHost(const std::filesystem::path& folder);
    ~ContentHost();
    ContentHost(const ContentHost&) = delete;
    ContentHost& operator=(const ContentHost&) = delete;

    int Port() const;
    std::string BaseUrl() const;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};
