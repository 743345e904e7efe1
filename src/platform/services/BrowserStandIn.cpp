/*
 * Checks an address, then logs it in a headless run or passes it to a replaceable opener function.
 */
#include "platform/services/BrowserStandIn.h"

#include <SDL.h>

#include "engine/log/Log.h"

namespace platform {

namespace {

/// The address as it can be logged: control characters shown as '?', cut at 200 bytes.
std::string Printable(const std::string& url) {
    // A 250-byte address becomes its first 200 bytes plus "...". The unsigned cast below matters
    // where char is signed: bytes from 0x80 up would be negative there and turn into '?'.
    std::string shown = url.substr(0, 200);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return url.size() > 200 ? shown + "..." : shown;
}

}  // namespace

BrowserStandIn::BrowserStandIn(bool headless, std::function<int(const std::string&)> open)
    : _headless(headless), _open(std::move(open)) {
    if (!_open) _open = [](const std::string& url) { return SDL_OpenURL(url.c_str()); };
}

// The address check comes before the headless test, so a headless run refuses the same addresses
// as a windowed one.
void BrowserStandIn::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        engine::Log::Warning("browser: refused to open '{}': only http and https addresses are opened",
                             Printable(url));
        return;
    }
    if (_headless) {
        engine::Log::Info("browser: open {}", url);
        return;
    }
    engine::Log::Info("browser: opening {}", url);
    if (_open(url) != 0) engine::Log::Warning("browser: could not open {} ({})", url, SDL_GetError());
}

void RegisterBrowserStandIn(engine::Services& services, const StandInContext& context) {
    services.Register<engine::IBrowser>(std::make_shared<BrowserStandIn>(context.Headless));
}

}  // namespace platform
