// ParseHttpUrl (declared in HttpGet.h): shared by the desktop's HTTP client
// and the browser's fetch.

#include <cctype>

#include "platform/services/HttpGet.h"

namespace platform {

// Splits the text into scheme, host and path, writing to url only after the checks have passed, so
// a rejected text leaves it untouched.
bool ParseHttpUrl(std::string_view text, HttpUrl& url, std::string& error) {
    for (char c : text) {
        // The cast keeps bytes from 0x80 up from counting as negative, and so as control
        // characters, where char is signed.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            error = "the URL contains white space or control characters";
            return false;
        }
    }
    const std::size_t colon = text.find("://");
    if (colon == std::string_view::npos) {
        error = "not an http or https URL";
        return false;
    }
    std::string scheme(text.substr(0, colon));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") {
        error = "only http and https URLs are fetched, not '" + scheme + "'";
        return false;
    }
    const std::string_view rest = text.substr(colon + 3);
    // The host ends at the first of these characters, so an '@' later in the path or query is
    // accepted.
    const std::size_t slash = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, slash);
    if (host.empty()) {
        error = "the URL names no host";
        return false;
    }
    if (host.find('@') != std::string_view::npos) {
        error = "user information in URLs is not accepted";
        return false;
    }
    url.Scheme = scheme;
    url.HostPort = std::string(host);
    url.Path = "/";
    if (slash != std::string_view::npos) {
        std::string_view path = rest.substr(slash);
        path = path.substr(0, path.find('#'));
        // Drops the fragment and ensures a leading slash: "?x=1#top" gives "/?x=1", and "#top"
        // alone gives "/".
        url.Path = path.empty() || path[0] != '/' ? "/" + std::string(path) : std::string(path);
    }
    return true;
}

}  // namespace platform
