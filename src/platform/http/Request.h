#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/http/Response.h"

namespace plat::http {

inline constexpr size_t kDefaultMaxBodyBytes = size_t{16} << 20;

struct Options {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds readTimeout{30'000};
    bool followRedirects = true;
    int maxRedirects = 10;
    size_t maxBodyBytes = kDefaultMaxBodyBytes;
    Headers headers;
    // Worker side. With a sink, a 2xx body goes to it in chunks instead of Response::body; the
    // sink returns false to abort. Progress reports bytes so far and the announced total (0 if none).
    std::function<bool(std::string_view chunk)> sink;
    std::function<void(uint64_t received, uint64_t total)> progress;
};

struct Request {
    std::string method = "GET";
    std::string url;
    std::string body;
    std::string contentType;
};

}  // namespace plat::http
