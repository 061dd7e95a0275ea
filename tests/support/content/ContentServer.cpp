/*
 * Runs an HTTP server on its own thread for tests and answers requests from a table of prepared
 * replies. Serve and its variants fill routes_; a request goes through Answer, which logs it,
 * waits out a hold, looks up its path and leaves the body to Provide, chunk by chunk. The test's
 * thread and the server's threads share the table, the log and the hold state under mutex_, and
 * changed_ wakes whoever waits on them. Stop has to wake the held answers before it joins the
 * thread.
 */
#include "tests/support/content/ContentServer.h"

#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace plat::testing {
namespace {

// Upper bound for one Provide call. A long body thus returns to Provide repeatedly, and a hold set
// during the transfer still takes effect.
constexpr size_t kChunk = 16 * 1024;

}  // namespace

class ContentServer::Impl {
  public:
    Impl() {
        // The pattern takes every path, so routes_ alone decides what exists and unknown paths are
        // logged too.
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
        server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Thrown before the thread starts, so there is nothing to join when construction fails.
        if (port_ <= 0) throw std::runtime_error("the content server cannot bind 127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only takes effect once the accept loop runs.
        while (!server_.is_running()) std::this_thread::yield();
    }

    ~Impl() { Stop(); }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            // A later call finds the work done, as when the destructor follows an explicit Stop.
            if (stopped_) return;
            stopped_ = true;
            holding_ = false;
            holdPath_.clear();
        }
        // Held answers occupy server threads, which listen_after_bind waits for before it returns.
        // Without this wake-up the join below would hang. The lock is already released, since
        // those answers need it to leave WaitWhile.
        changed_.notify_all();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    void Serve(std::string path, Reply reply) {
        std::lock_guard lock(mutex_);
        // A new object replaces the old one instead of changing it, so a body being sent keeps the
        // reply it began with.
        routes_[std::move(path)] = std::make_shared<const Reply>(std::move(reply));
    }
    void Remove(const std::string& path) {
        std::lock_guard lock(mutex_);
        routes_.erase(path);
    }

    void Hold() {
        std::lock_guard lock(mutex_);
        // Stays false after Stop, so a late Hold cannot block anything.
        holding_ = !stopped_;
    }
    void HoldAfter(std::string path, size_t bytes) {
        std::lock_guard lock(mutex_);
        if (stopped_) return;
        // There is one body hold at a time: a second call replaces both path and count. An empty
        // path stands for no hold.
        holdPath_ = std::move(path);
        holdBytes_ = bytes;
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            holding_ = false;
            holdPath_.clear();
        }
        changed_.notify_all();
    }
    int Waiting() const {
        std::lock_guard lock(mutex_);
        return waiting_;
    }
    bool WaitForWaiting(int n, std::chrono::milliseconds timeout) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return waiting_ >= n; });
    }
    bool WaitForRequests(size_t n, std::chrono::milliseconds timeout) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return log_.size() >= n; });
    }

    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex_);
        return log_;
    }

    std::vector<std::string> Bodies() const {
        std::lock_guard lock(mutex_);
        return bodies_;
    }

    int port_ = 0;

  private:
    // Blocks while the condition holds and the server runs; false once it stops.
    bool WaitWhile(std::unique_lock<std::mutex>& lock, const std::function<bool()>& held) {
        if (!held() || stopped_) return !stopped_;
        // Counted only when it really has to wait, and announced at once so that WaitForWaiting
        // sees it. The wait gives up the lock, which lets Release, Stop and other requests in.
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return stopped_ || !held(); });
        --waiting_;
        changed_.notify_all();
        return !stopped_;
    }

    void Answer(const httplib::Request& req, httplib::Response& res) {
        std::shared_ptr<const Reply> reply;
        {
            std::unique_lock lock(mutex_);
            // Logged before the hold, so WaitForRequests also counts held requests. Both lists
            // grow under one lock, which keeps their indexes matched.
            log_.push_back(req.method + " " + req.path);
            bodies_.push_back(req.body);
            changed_.notify_all();
            if (!WaitWhile(lock, [this] { return holding_; })) {
                res.status = 503;
                return;
            }
            // Looked up after the hold: a Serve or Remove made while the request waits decides its
            // answer.
            auto it = routes_.find(req.path);
            if (it != routes_.end()) reply = it->second;
        }
        if (!reply) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        res.status = reply->status;
        for (const auto& [name, value] : reply->headers) res.set_header(name, value);
        // Status and headers are the whole answer here, as for a redirect.
        if (reply->body.empty() && reply->sendBytes == std::string::npos) return;
        std::string path = req.path;
        // httplib calls the provider after Answer has returned, so the lambda owns what it needs:
        // a share of the reply, which outlives a Remove, and a copy of the path.
        res.set_content_provider(reply->body.size(), reply->contentType,
                                 [this, reply, path](size_t offset, size_t length, httplib::DataSink& sink) {
                                     return Provide(*reply, path, offset, length, sink);
                                 });
    }

    // Writes the next chunk, cut at the hold and at the truncation point.
    bool Provide(const Reply& reply, const std::string& path, size_t offset, size_t length, httplib::DataSink& sink) {
        // Returning false makes httplib drop the connection short of the announced length. With
        // 40000 of 100000 bytes to send, the chunks end at 16384, 32768 and 40000, and the call at
        // offset 40000 lands here.
        if (offset >= reply.sendBytes) return false;
        size_t end = std::min({offset + length, offset + kChunk, reply.sendBytes});
        {
            std::unique_lock lock(mutex_);
            if (!WaitWhile(lock, [&] { return holdPath_ == path && offset >= holdBytes_; })) return false;
            // Ends this chunk exactly at the hold so that the next call waits there. With a hold
            // at 20000, the chunk from 16384 stops at 20000 instead of 32768.
            if (holdPath_ == path && offset < holdBytes_) end = std::min(end, holdBytes_);
        }
        // Written without the lock, so a slow client does not block other requests or the test.
        return sink.write(reply.body.data() + offset, end - offset);
    }

    httplib::Server server_;
    std::thread thread_;
    mutable std::mutex mutex_;
    // Shared by held answers, WaitForWaiting and WaitForRequests, each with its own condition,
    // hence notify_all throughout.
    mutable std::condition_variable changed_;
    std::map<std::string, std::shared_ptr<const Reply>> routes_;
    std::vector<std::string> log_;
    std::vector<std::string> bodies_;
    bool holding_ = false;
    std::string holdPath_;
    size_t holdBytes_ = 0;
    int waiting_ = 0;
    bool stopped_ = false;
};

ContentServer::ContentServer() : impl_(std::make_unique<Impl>()) {}
// Defaulted here because unique_ptr needs the complete Impl to destroy it.
ContentServer::~ContentServer() = default;

int ContentServer::Port() const {
    return impl_->port_;
}
std::string ContentServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port_);
}
std::string ContentServer::Url(std::string_view path) const {
    return BaseUrl() + std::string(path);
}

void ContentServer::Serve(std::string path, Reply reply) {
    impl_->Serve(std::move(path), std::move(reply));
}
void ContentServer::Serve(std::string path, std::string body, std::string contentType) {
    Reply reply;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    impl_->Serve(std::move(path), std::move(reply));
}
void ContentServer::ServeStatus(std::string path, int status, std::string body) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = "text/plain";
    impl_->Serve(std::move(path), std::move(reply));
}
void ContentServer::ServeTruncated(std::string path, std::string body, size_t sentBytes) {
    Reply reply;
    reply.body = std::move(body);
    reply.sendBytes = sentBytes;
    impl_->Serve(std::move(path), std::move(reply));
}
void ContentServer::ServeRedirect(std::string path, std::string location, int status) {
    Reply reply;
    reply.status = status;
    reply.headers.emplace_back("Location", std::move(location));
    impl_->Serve(std::move(path), std::move(reply));
}
void ContentServer::Remove(const std::string& path) {
    impl_->Remove(path);
}

void ContentServer::Hold() {
    impl_->Hold();
}
void ContentServer::HoldAfter(std::string path, size_t bytes) {
    impl_->HoldAfter(std::move(path), bytes);
}
void ContentServer::Release() {
    impl_->Release();
}
int ContentServer::Waiting() const {
    return impl_->Waiting();
}
bool ContentServer::WaitForWaiting(int n, std::chrono::milliseconds timeout) const {
    return impl_->WaitForWaiting(n, timeout);
}

std::vector<std::string> ContentServer::Requests() const {
    return impl_->Requests();
}
std::vector<std::string> ContentServer::Bodies() const {
    return impl_->Bodies();
}
int ContentServer::RequestCount(std::string_view path) const {
    auto log = impl_->Requests();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
        // The method holds no space, so the first one ends it: "GET /a" has it at 3 and the path
        // starts at 4. Requests of all methods count.
        auto space = line.find(' ');
        return std::string_view(line).substr(space + 1) == path;
    }));
}
bool ContentServer::WaitForRequests(size_t n, std::chrono::milliseconds timeout) const {
    return impl_->WaitForRequests(n, timeout);
}

void ContentServer::Stop() {
    impl_->Stop();
}

}  // namespace plat::testing
