/*
 * Performs one blocking GET and reports the outcome in a result struct instead of throwing
 * standard exceptions. Two callbacks steer the transfer: one judges the status before the body
 * arrives, the other collects the body up to a cap. Either may abort the request, so the cause is
 * worked out afterwards from what they recorded.
 */
#include "platform/services/HttpGet.h"

#include <fmt/format.h>
#include <httplib.h>

#include <chrono>
#include <cmath>

namespace platform {

HttpGetResult HttpGet(const HttpUrl& url, double timeoutSeconds, std::size_t maxBodyBytes,
                      std::stop_token stop) {
    HttpGetResult result;
    if (stop.stop_requested()) {
        result.Error = "cancelled";
        return result;
    }
    try {
        httplib::Client client(url.Scheme + "://" + url.HostPort);
        if (!client.is_valid()) {
            result.Error = "cannot make a client for " + url.Scheme + "://" + url.HostPort;
            return result;
        }
        // A zero, negative, infinite or NaN timeout becomes 5 seconds.
        const double seconds = std::isfinite(timeoutSeconds) && timeoutSeconds > 0.0 ? timeoutSeconds : 5.0;
        const auto timeout =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<double>(seconds));
        client.set_connection_timeout(timeout);
        client.set_read_timeout(timeout);
        client.set_write_timeout(timeout);
        // A redirect is not followed but ends as an error such as "HTTP 302", so the request stays
        // with the URL the caller passed.
        client.set_follow_location(false);
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
        client.enable_server_certificate_verification(true);
#endif
        // Declared after the client, so it is destroyed first and cannot call stop on a dead
        // client.
        std::stop_callback abort(stop, [&client] { client.stop(); });
        bool overCap = false;
        httplib::Result got = client.Get(
            url.Path,
            [&](const httplib::Response& response) {
                result.Status = response.status;
                return response.status == 200;
            },
            [&](const char* data, std::size_t length) {
                // Checked before appending: with a cap of 65536, 65000 bytes plus 536 are
                // accepted, plus 537 abort.
                if (result.Body.size() + length > maxBodyBytes) {
                    overCap = true;
                    return false;
                }
                result.Body.append(data, length);
                return true;
            });
        // The order matters: an abort by a callback also makes got an error, so the specific
        // causes are tested before the library's general one.
        if (stop.stop_requested()) {
            result.Error = "cancelled";
        } else if (overCap) {
            result.Error = fmt::format("body over {} bytes", maxBodyBytes);
        } else if (result.Status != 0 && result.Status != 200) {
            result.Error = fmt::format("HTTP {}", result.Status);
        } else if (!got) {
            result.Error = httplib::to_string(got.error());
        } else {
            result.Ok = true;
        }
    } catch (const std::exception& e) {
        result.Error = e.what();
    }
    if (!result.Ok) result.Body.clear();
    return result;
}

}  // namespace platform
