#pragma once
// The ad-mediation SDK as the game sees it: a key, start-up, interstitial,
// rewarded, banner and medium-rectangle (MREC) ads, and their events.
//
//   auto* sdk = engine.GetServices().Get<engine::IAdNetwork>();
//   sdk->Events().SdkInitialized.Subscribe([] { ... });
//   sdk->SetSdkKey(key);
//   sdk->InitializeSdk();                       // SdkInitialized follows on a later frame
//   sdk->Events().InterstitialHidden.Subscribe([](const std::string& id) { ... });
//   sdk->LoadInterstitial(id);                  // InterstitialLoaded or InterstitialLoadFailed later
//   if (sdk->IsInterstitialReady(id)) sdk->ShowInterstitial(id);
//
// Contract:
// - Every event is multicast: each Subscribe adds one handler, called in
//   subscription order. A handler given an `alive` test is dropped once the
//   test fails (its owner is gone) and is never called after that.
// - Events are delivered on the frame loop (the main thread), never inside
//   the call that caused them: a load, show or close reports on a later
//   update. Events exist from the start, before the SDK is initialised.
// - Is-ready answers true only for a loaded ad that has not been shown.
// - Showing while a full-screen ad is up fails with a display failure of
//   the new request; the ad on screen stays.
// - Interstitials and rewarded ads cover the whole game; while one is up the
//   game's time is held (as a phone holds the app behind an ad).
// The desktop implementation is platform/services/SimulatedAdNetwork.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// Where a banner or MREC view sits on the screen.
enum class AdViewPosition { BottomCenter, Centered };

/// The reward a rewarded ad grants when watched to the end.
struct AdReward {
    std::string Label;
    std::int32_t Amount = 0;
    bool operator==(const AdReward&) const = default;
};

/// Error codes of failed loads and displays.
struct AdErrorCode {
    /// The network had no ad to fill the request.
    static constexpr std::int32_t NO_FILL = 204;
    /// The unit is not known to the network (empty or unconfigured).
    static constexpr std::int32_t INVALID_AD_UNIT = -5603;
    /// Shown before the SDK was initialised or before a load completed.
    static constexpr std::int32_t NOT_READY = -24;
    /// Another full-screen ad is already on screen.
    static constexpr std::int32_t FULLSCREEN_AD_ALREADY_SHOWING = -23;
};

/// One multicast SDK event.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(const Args&...)>;

    /// Adds a handler; with `alive`, the handler is dropped once `alive()` is false.
    void Subscribe(Handler handler, std::function<bool()> alive = {}) {
        _entries.push_back({std::move(handler), std::move(alive)});
    }
    /// Calls every live handler in subscription order (handlers added meanwhile wait for the next event).
    void Raise(const Args&... args) {
        std::erase_if(_entries, [](const Entry& e) { return e.alive && !e.alive(); });
        const std::vector<Entry> entries = _entries;
        for (const Entry& entry : entries)
            if (!entry.alive || entry.alive()) entry.handler(args...);
    }
    /// Handlers currently subscribed (dead ones included until the next Raise).
    std::size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        Handler handler;
        std::function<bool()> alive;
    };
    std::vector<Entry> _entries;
};

/// Every event of the SDK. Identifiers are ad-unit identifiers.
struct AdNetworkEvents {
    AdEvent<> SdkInitialized;

    AdEvent<std::string> InterstitialLoaded;
    AdEvent<std::string, std::int32_t> InterstitialLoadFailed;
    AdEvent<std::string, std::int32_t> InterstitialDisplayFailed;
    AdEvent<std::string> InterstitialDisplayed;
    AdEvent<std::string> InterstitialHidden;

    AdEvent<std::string> RewardedLoaded;
    AdEvent<std::string, std::int32_t> RewardedLoadFailed;
    AdEvent<std::string, std::int32_t> RewardedDisplayFailed;
    AdEvent<std::string> RewardedDisplayed;
    AdEvent<std::string> RewardedClicked;
    AdEvent<std::string> RewardedHidden;
    AdEvent<std::string, AdReward> RewardedReceivedReward;

    AdEvent<std::string> BannerLoaded;
    AdEvent<std::string> MrecLoaded;
};

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;

    virtual AdNetworkEvents& Events() = 0;

    /// The key of the app's account; needed before InitializeSdk.
    virtual void SetSdkKey(const std::string& key) = 0;
    /// Starts the SDK; SdkInitialized follows once it is ready.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    /// Creates the banner view (hidden); it loads by itself and reports BannerLoaded.
    virtual void CreateBanner(const std::string& adUnitId, AdViewPosition position) = 0;
    /// RGBA 0–1.
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, const glm::vec4& color) = 0;
    /// Shows the banner view; before CreateBanner it has no effect.
    virtual void ShowBanner(const std::string& adUnitId) = 0;

    /// Creates the MREC view (hidden); it loads by itself and reports MrecLoaded.
    virtual void CreateMRec(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void ShowMRec(const std::string& adUnitId) = 0;
    virtual void HideMRec(const std::string& adUnitId) = 0;

    /// True while an interstitial or rewarded ad covers the game.
    virtual bool IsFullScreenAdShowing() const = 0;
};

}  // namespace engine
