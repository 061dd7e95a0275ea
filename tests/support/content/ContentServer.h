#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace plat::testing {

// An HTTP server on 127.0.0.1 (an ephemeral port) for catalogs, bundles, the news list, images
// and pages, with failure replies and hooks. It carries bytes only: what a path answers is set by
// the test (PublishCatalog fills it with a content catalog). Thread-safe. As a fixture extension
// (`Extension<ContentServer>()`) it stops before the engine does, so no worker waits on a hold.
class ContentServer : public FixtureExtension {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/octet-stream";
        // Fewer bytes than the announced length, then the connection closes (a truncated body).
        size_t sendBytes = std::string::npos;
        std::vector<std::pair<std::string, std::string>> headers;
    };

    ContentServer();
    ~ContentServer() override;
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    int Port() const;
    std::string BaseUrl() const;                   // "http://127.0.0.1:<port>"
    std::string Url(std::string_view path) const;  // BaseUrl() + path

    // Paths match exactly (the query is not part of them); an unknown path answers 404.
    void Serve(std::string path, Reply reply);
    void Serve(std::string path, std::string body, std::string contentType = "text/plain; charset=utf-8");
    void ServeStatus(std::string path, int status, std::string body = {});
    void ServeTruncated(std::string path, std::string body, size_t sentBytes);
    void ServeRedirect(std::string path, std::string location, int status = 302);
    void Remove(const std::string& path);

    // Every answer waits until Release().
    void Hold();
    // The body of path stops after `bytes` bytes until Release() (a download half done).
    void HoldAfter(std::string path, size_t bytes);
    void Release();
    // Answers that wait on a hold now.
    int Waiting() const;
    bool WaitForWaiting(int n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // "GET /catalog.json" for each request so far, in arrival order.
    std::vector<std::string> Requests() const;
    std::vector<std::string> Bodies() const;  // the request bodies, in the same order
    int RequestCount(std::string_view path) const;
    bool WaitForRequests(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Releases every hold and closes the port; in-flight answers end at once.
    void Stop();
    void BeforeStop() override { Stop(); }

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat::testing
