#pragma once

#include <string>

#include "platform/async/Task.h"
#include "platform/http/Request.h"
#include "platform/http/Response.h"
#include "platform/http/Url.h"

namespace plat::http {

// Each request runs on a worker with a client of its own, under an ExternalOp; its completion is
// posted to the main thread and resumes the awaiter there in a later frame. Nothing is logged
// beyond a warning for a refused address (by scheme only), so addresses and bodies with secrets
// stay out of the log.
Task<Response> Send(Request request, Options options = {});
Task<Response> Get(std::string url, Options options = {});
Task<Response> Post(std::string url, std::string body, std::string contentType, Options options = {});

// The same request, run on the calling thread until it ends (workers only: downloads that stream).
Response Fetch(const Request& request, const Options& options);

}  // namespace plat::http
