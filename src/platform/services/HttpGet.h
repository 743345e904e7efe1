#pragma once
// One blocking HTTP GET for a worker thread, with what outside input needs:
// http and https URLs only, connect and read timeouts, a cap on the body,
// and cancellation from another thread.
//
//   platform::HttpUrl url;
//   if (!platform::ParseHttpUrl(text, url, error)) ...
//   platform::HttpGetResult got = platform::HttpGet(url, 5.0, 64 * 1024, stopToken);
//   if (got.Ok) use(got.Body); else log(got.Error);

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/StdCompat.h"

namespace platform {

/// A checked URL: "http" or "https", "host[:port]", and a path starting with "/".
struct HttpUrl {
    std::string Scheme;
    std::string HostPort;
    std::string Path = "/";
};

/// Accepts only "http://host[:port][/path]" and "https://…" (no user
/// information, no white space or control characters); false and `error` otherwise.
bool ParseHttpUrl(std::string_view text, HttpUrl& url, std::string& error);

struct HttpGetResult {
    /// True for a 200 answer whose body fits the cap.
    bool Ok = false;
    /// HTTP status, 0 when none arrived.
    int Status = 0;
    std::string Body;
    /// Why it failed ("HTTP 500", "Read", "body over 65536 bytes", "cancelled"...).
    std::string Error;
};

/// GETs `url`; `timeoutSeconds` bounds the connection and each read. A stop
/// request on `stop` aborts the request at once.
HttpGetResult HttpGet(const HttpUrl& url, double timeoutSeconds, std::size_t maxBodyBytes,
                      std::stop_token stop);

}  // namespace platform
