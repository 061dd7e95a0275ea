/*
 * Runs HTTP requests on worker threads and brings their results back to the main thread. Send
 * checks the address and queues a job; the job calls Fetch, which makes one FetchOnce exchange per
 * hop and works out redirects, and Complete then posts the response. A Carrier holds a request's
 * state along that path. Network and address failures travel in Response::error.
 */
#include "platform/http/HttpClient.h"

#include <fmt/format.h>
#include <httplib.h>

#include <charconv>
#include <memory>
#include <optional>

#include "platform/async/CompletionSource.h"
#include "platform/async/ExternalOp.h"
#include "platform/async/MainThread.h"
#include "platform/async/Workers.h"
#include "platform/log/Log.h"

namespace plat::http {
namespace {

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The whole value must be a number: "12, 12" or one too big for 64 bits counts as not announced,
// and the limit then rests on the bytes received.
std::optional<uint64_t> ContentLength(const httplib::Response& res) {
    if (!res.has_header("Content-Length")) return std::nullopt;
    auto text = res.get_header_value("Content-Length");
    uint64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string DescribeError(httplib::Error e) {
    switch (e) {
        case httplib::Error::Connection:
            return "connection failed";
        case httplib::Error::ConnectionTimeout:
            return "connect timed out";
        case httplib::Error::Read:
            return "read failed or timed out";
        case httplib::Error::Write:
            return "write failed";
        case httplib::Error::SSLConnection:
            return "TLS connection failed";
        case httplib::Error::SSLLoadingCerts:
            return "TLS certificates could not be loaded";
        case httplib::Error::SSLServerVerification:
            return "TLS server verification failed";
        default:
            return "request failed (" + httplib::to_string(e) + ")";
    }
}

// One exchange with one server, no redirects followed.
void FetchOnce(const Url& url, const Request& request, const Options& options, Response& out) {
    httplib::Client client(url.Origin());
    client.set_connection_timeout(options.connectTimeout);
    client.set_read_timeout(options.readTimeout);
    client.set_write_timeout(options.readTimeout);
    // Fetch follows redirects itself, so that each new address goes through ResolveLocation first.
    client.set_follow_location(false);
    client.set_keep_alive(false);
    client.enable_server_certificate_verification(true);

    httplib::Request req;
    req.method = request.method;
    req.path = url.target;
    for (const auto& [name, value] : options.headers) req.headers.emplace(name, value);
    if (!request.contentType.empty()) req.headers.emplace("Content-Type", request.contentType);
    req.body = request.body;

    // Starts afresh on each hop, or the headers of a redirect would mix with those of the final
    // answer.
    out = Response{};
    out.url = url.Origin() + url.target;
    bool tooLarge = false;
    bool aborted = false;
    bool streaming = false;
    uint64_t received = 0;
    // Runs when the headers are in and before the body, so a body announced as too large is turned
    // down without reading it.
    req.response_handler = [&](const httplib::Response& res) {
        out.status = res.status;
        for (const auto& [name, value] : res.headers) out.headers.emplace_back(name, value);
        if (auto length = ContentLength(res); length && *length > options.maxBodyBytes) {
            tooLarge = true;
            return false;
        }
        // Other answers are gathered in out.body, which keeps the text of a 404 page out of the
        // sink's data.
        streaming = options.sink && res.status >= 200 && res.status < 300;
        return true;
    };
    req.content_receiver = [&](const char* data, size_t n, uint64_t, uint64_t total) {
        // Counts what really arrives, so the limit holds without a Content-Length too. With a
        // limit of 100 and 90 received, a chunk of 10 passes and one of 11 is refused whole.
        if (received + n > options.maxBodyBytes) {
            tooLarge = true;
            return false;
        }
        received += n;
        if (streaming) {
            if (!options.sink(std::string_view(data, n))) {
                aborted = true;
                return false;
            }
        } else {
            out.body.append(data, n);
        }
        if (options.progress) options.progress(received, total);
        return true;
    };

    auto result = client.send(req);
    // The flags come first: when a handler returns false, httplib reports a failure of its own
    // that would hide the real reason.
    if (tooLarge)
        out.error = fmt::format("the body exceeds {} bytes", options.maxBodyBytes);
    else if (aborted)
        out.error = "aborted by the receiver";
    else if (!result)
        out.error = DescribeError(result.error());
    // No partial body is handed out, though status and headers stay. Chunks a sink has already
    // taken are not called back.
    if (!out.error.empty()) out.body.clear();
}

std::string RefusedError(std::string_view url) {
    auto scheme = SchemeOf(url);
    return "refused address (scheme \"" + scheme + "\"): only http and https are allowed";
}

struct Carrier {
    Request request;
    Options options;
    Response response;
    CompletionSource<Response> done;
};

// The response is moved out on the main thread, so the worker must not touch the carrier after
// this call.
void Complete(std::shared_ptr<Carrier> carrier) {
    MainThread::Post([c = std::move(carrier)] { c->done.TrySetResult(std::move(c->response)); });
}

}  // namespace

// Blocks through all hops and returns the last answer, or the first error met.
Response Fetch(const Request& request, const Options& options) {
    Response out;
    auto url = ParseUrl(request.url);
    if (!url) {
        out.error = RefusedError(request.url);
        return out;
    }
    Request current = request;
    for (int hop = 0;; ++hop) {
        FetchOnce(*url, current, options, out);
        if (!out.error.empty() || !options.followRedirects || !IsRedirect(out.status)) return out;
        auto location = out.Header("Location");
        // A redirect status without a Location is returned as an ordinary answer.
        if (location.empty()) return out;
        // hop equals the redirects followed so far. A limit of 10 allows eleven exchanges, and a
        // limit of 0 makes the first redirect an error.
        if (hop >= options.maxRedirects) {
            out.error = "too many redirects";
            return out;
        }
        // Relative locations are resolved against the address of this hop, not the one first asked
        // for.
        auto next = ResolveLocation(*url, location);
        if (!next) {
            out.error = "redirect to a refused address";
            out.body.clear();
            return out;
        }
        // 307 and 308 repeat the request as it was. After 301, 302 or 303 a POST becomes a GET
        // without body or content type, while a HEAD stays a HEAD.
        bool keepsMethod = out.status == 307 || out.status == 308;
        if (!keepsMethod && current.method != "HEAD") {
            current.method = "GET";
            current.body.clear();
            current.contentType.clear();
        }
        url = std::move(next);
    }
}

Task<Response> Send(Request request, Options options) {
    auto carrier = std::make_shared<Carrier>();
    carrier->request = std::move(request);
    carrier->options = std::move(options);
    // Taken now because both paths below move the carrier away.
    auto task = carrier->done.GetTask();
    auto url = ParseUrl(carrier->request.url);
    if (!url) {
        log::Warning("http: " + RefusedError(carrier->request.url));
        carrier->response.error = RefusedError(carrier->request.url);
        // A refused address also completes by way of the main thread, so callers see the same
        // order of events as for a real request.
        Complete(std::move(carrier));
        return task;
    }
    auto op = std::make_shared<ExternalOp>("http " + carrier->request.method + " " + url->ForLog());
    // The lambda is mutable so that it can give up what it captured. It lets go of op only after
    // the completion is posted, which keeps the operation open until its result is queued.
    Workers::Submit([carrier = std::move(carrier), op]() mutable {
        carrier->response = Fetch(carrier->request, carrier->options);
        Complete(std::move(carrier));
        op.reset();
    });
    return task;
}

Task<Response> Get(std::string url, Options options) {
    Request request;
    request.url = std::move(url);
    return Send(std::move(request), std::move(options));
}

Task<Response> Post(std::string url, std::string body, std::string contentType, Options options) {
    Request request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = std::move(body);
    request.contentType = std::move(contentType);
    return Send(std::move(request), std::move(options));
}

}  // namespace plat::http
