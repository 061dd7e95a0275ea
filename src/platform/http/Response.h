#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat::http {

using Headers = std::vector<std::pair<std::string, std::string>>;

// The first value of a header, names compared without case; "" when absent.
std::string_view HeaderValue(const Headers& headers, std::string_view name);

// What a request came to. Failures are values: `error` is set when no complete answer arrived
// (refused address, network failure, timeout, oversized body, redirect to another scheme);
// otherwise `status` is the server's, 4xx and 5xx included.
struct Response {
    int status = 0;
    std::string body;
    Headers headers;
    std::string error;
    std::string url;  // the address that answered, after redirects

    bool IsSuccess() const { return error.empty() && status >= 200 && status < 300; }
    // Why a request did not succeed, for a message: the error, or "HTTP <status>" for an answer.
    std::string Problem() const { return error.empty() ? "HTTP " + std::to_string(status) : error; }
    std::string_view Header(std::string_view name) const { return HeaderValue(headers, name); }
};

}  // namespace plat::http
