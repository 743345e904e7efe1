/*
 * Turns the service enums into fixed English names, reads a dependency status back from its name,
 * and decides which addresses count as web pages. The functions keep no state, and the names are
 * string literals, so callers may hold the pointers for as long as they like. Dependency names
 * come from one table used in both directions, while the other enums go through switches.
 */
#include <array>
#include <cctype>

#include "engine/services/IAnalytics.h"
#include "engine/services/IBrowser.h"
#include "engine/services/IRemoteConfig.h"
#include "engine/services/IReview.h"

namespace engine {

namespace {

// Indexed by the numeric value of DependencyStatus, so the order must match the enum:
// UnavailableMissing is 3 and picks the fourth entry. A new status needs its name at the same
// position.
constexpr std::array<const char*, 8> DEPENDENCY_NAMES = {
    "Available",           "UnavailableDisabled",   "UnavailableInvalid",
    "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdateRequired",
    "UnavailableUpdating", "UnavailableOther",
};

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    const auto index = static_cast<std::size_t>(status);
    // A value outside the enum, for instance from a cast, gets the catch-all name instead of
    // reading past the table.
    return index < DEPENDENCY_NAMES.size() ? DEPENDENCY_NAMES[index] : "UnavailableOther";
}

bool ParseDependencyStatus(std::string_view name, DependencyStatus& status) {
    for (std::size_t i = 0; i < DEPENDENCY_NAMES.size(); ++i) {
        // The match is exact, including case. On a miss `status` keeps what the caller had in it.
        if (name == DEPENDENCY_NAMES[i]) {
            status = static_cast<DependencyStatus>(i);
            return true;
        }
    }
    return false;
}

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only for a value that is none of the enumerators.
    return "Complete";
}

const char* AdActionName(AdAction action) {
    switch (action) {
        case AdAction::Clicked:
            return "Clicked";
        case AdAction::Show:
            return "Show";
        case AdAction::FailedShow:
            return "FailedShow";
        case AdAction::RewardReceived:
            return "RewardReceived";
        case AdAction::Request:
            return "Request";
        case AdAction::Loaded:
            return "Loaded";
    }
    return "Show";
}

const char* AdTypeName(AdType type) {
    switch (type) {
        case AdType::Video:
            return "Video";
        case AdType::RewardedVideo:
            return "RewardedVideo";
        case AdType::Playable:
            return "Playable";
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::OfferWall:
            return "OfferWall";
        case AdType::Banner:
            return "Banner";
    }
    return "Interstitial";
}

const char* ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::NoReviewAvailable:
            return "NoReviewAvailable";
        case ReviewErrorCode::ServiceUnavailable:
            return "ServiceUnavailable";
        case ReviewErrorCode::ErrorLaunchingFlow:
            return "ErrorLaunchingFlow";
    }
    return "ServiceUnavailable";
}

bool IBrowser::IsWebAddress(std::string_view url) {
    std::string scheme;
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos) return false;
    for (char c : url.substr(0, colon))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return false;
    const std::string_view rest = url.substr(colon + 3);
    const std::size_t hostEnd = rest.find_first_of("/?#");
    if (rest.substr(0, hostEnd).empty()) return false;
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) return false;  // whitespace and control characters
    }
    return true;
}

}  // namespace engine
