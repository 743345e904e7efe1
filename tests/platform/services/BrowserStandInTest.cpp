// The browser stand-in opens http and https addresses only, and headless
// runs open nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/BrowserStandIn.h"

namespace platform {
namespace {

// One address and whether OpenURL should hand it to the opener.
struct UrlCase {
    const char* url;
    bool opens;
};

class BrowserStandInUrls : public ::testing::TestWithParam<UrlCase> {};

TEST_P(BrowserStandInUrls, OpensOnlyWebAddresses) {
    std::vector<std::string> opened;
    // This callback takes the place of the real opener: it records the address and returns 0, so
    // no browser starts during the test.
    BrowserStandIn browser(/*headless=*/false, [&](const std::string& url) {
        opened.push_back(url);
        return 0;
    });
    browser.OpenURL(GetParam().url);
    // Comparing the count also catches an accepted address being opened twice.
    EXPECT_EQ(opened.size(), GetParam().opens ? 1u : 0u) << GetParam().url;
}

// The scheme matches in either case, but a scheme with no host is refused. A space or a newline
// refuses an address that is otherwise well formed, and so does a missing scheme.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserStandInUrls,
    ::testing::Values(UrlCase{"https://zorvell.example.com/terms", true}, UrlCase{"HTTP://example.com", true},
                      UrlCase{"http://example.com/a?b=c#d", true}, UrlCase{"file:///etc/passwd", false},
                      UrlCase{"javascript:alert(1)", false}, UrlCase{"https://", false},
                      UrlCase{"https://example.com/a b", false}, UrlCase{"https://example.com/\n--x", false},
                      UrlCase{"ftp://example.com", false}, UrlCase{"", false},
                      UrlCase{"example.com; rm -rf ~", false}));

TEST(BrowserStandIn, AHeadlessRunOpensNothing) {
    int opened = 0;
    // The comma expression counts the call and still returns 0 as the opener's result.
    BrowserStandIn browser(/*headless=*/true, [&](const std::string&) { return ++opened, 0; });
    browser.OpenURL("https://zorvell.example.com/privacy");
    EXPECT_EQ(opened, 0);
}

}  // namespace
}  // namespace platform
