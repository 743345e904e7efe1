#pragma once
// The system's web browser.
//
//   if (auto* browser = services.Get<engine::IBrowser>()) browser->OpenURL("https://example.com/terms");
//
// Only http and https addresses are opened; anything else is refused with a
// log line. Nothing is returned: the caller never learns whether a page opened.

#include <string>
#include <string_view>

namespace engine {

class IBrowser {
public:
    virtual ~IBrowser() = default;
    virtual void OpenURL(const std::string& url) = 0;

    /// True for an absolute http or https address with a host and no
    /// whitespace or control characters.
    static bool IsWebAddress(std::string_view url);
};

}  // namespace engine
