#pragma once
// The system's web browser on the desktop: SDL_OpenURL (which hands the
// address to the desktop's opener directly, never through a shell) for http
// and https addresses only. Anything else is refused with a warning line.
// In a headless run nothing opens; the address is logged instead.

#include <functional>
#include <string>

#include "engine/services/IBrowser.h"
#include "platform/services/StandIns.h"

namespace platform {

class BrowserStandIn final : public engine::IBrowser {
public:
    /// `open` opens a checked address and returns 0 on success (SDL_OpenURL by default).
    explicit BrowserStandIn(bool headless, std::function<int(const std::string&)> open = {});

    void OpenURL(const std::string& url) override;

private:
    bool _headless;
    std::function<int(const std::string&)> _open;
};

void RegisterBrowserStandIn(engine::Services& services, const StandInContext& context);

}  // namespace platform
