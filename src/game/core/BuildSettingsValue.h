#pragma once
// Product identity as the build knows it.

#include <string_view>

namespace zorvell {

/// Build-time constants of the product.
struct BuildSettingsValue {
    static constexpr std::string_view PRODUCT_NAME = "Zorvell";
    static constexpr std::string_view BUNDLE_VERSION = "0.2.6";
};

}  // namespace zorvell
