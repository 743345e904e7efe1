#pragma once
// The desktop stand-in of the ad-mediation SDK: a simulated network that
// serves its ads in the game's own window (headless frames too).
//
// Configured by the settings section `ads` (engine/run/AdSettings.h): the
// network's name, `initSeconds` from the start request to the initialised
// event, `loadSeconds` per load, `fillRate` (a load succeeds with this
// probability, drawn from the network's own generator seeded with `seed`,
// and otherwise fails with AdErrorCode::NO_FILL), `countdownSeconds` of a
// full-screen ad, and `testMode` (see AdSettings). All its timings count
// unscaled time: they run on while a full-screen ad holds the game.
//
// Views (platform/services/AdOverlay.h): an interstitial covers the screen
// and offers AdCloseButton once its countdown has run out; a rewarded ad
// offers AdCloseButton at once, grants its reward when the countdown runs
// out (closing earlier grants nothing), and hides on close. While either is
// up the engine's time scale is 0, restored on close. The banner strip and
// the MREC box show once created, shown and loaded.
//
// Events are queued and delivered in the driver's update pass, never inside
// the call that caused them. Run events: "ad-shown" and "ad-closed" with the
// kind (interstitial, rewarded, banner, mrec) and "ad-reward" (rewarded).
// Neither the key nor an ad unit is ever logged.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Services.h"
#include "engine/run/AdSettings.h"
#include "engine/services/IAdNetwork.h"
#include "platform/services/AdOverlay.h"
#include "platform/services/StandIns.h"

namespace platform {

class SimulatedAdNetwork final : public engine::IAdNetwork,
                                 public std::enable_shared_from_this<SimulatedAdNetwork> {
public:
    /// Seconds between two loads of a banner or MREC view that failed.
    static constexpr float VIEW_RETRY_SECONDS = 3.0f;

    explicit SimulatedAdNetwork(engine::AdSettings settings);

    engine::AdNetworkEvents& Events() override { return _events; }
    void SetSdkKey(const std::string& key) override { _sdkKey = key; }
    void InitializeSdk() override;
    bool IsInitialized() const override { return _initialized; }

    void LoadInterstitial(const std::string& adUnitId) override { Load(Kind::Interstitial, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const override {
        return IsReady(Kind::Interstitial, adUnitId);
    }
    void ShowInterstitial(const std::string& adUnitId) override {
        ShowFullScreen(Kind::Interstitial, adUnitId);
    }

    void LoadRewardedAd(const std::string& adUnitId) override { Load(Kind::Rewarded, adUnitId); }
    bool IsRewardedAdReady(const std::string& adUnitId) const override {
        return IsReady(Kind::Rewarded, adUnitId);
    }
    void ShowRewardedAd(const std::string& adUnitId) override { ShowFullScreen(Kind::Rewarded, adUnitId); }

    void CreateBanner(const std::string& adUnitId, engine::AdViewPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, const glm::vec4& color) override;
    void ShowBanner(const std::string& adUnitId) override;

    void CreateMRec(const std::string& adUnitId, engine::AdViewPosition position) override;
    void ShowMRec(const std::string& adUnitId) override;
    void HideMRec(const std::string& adUnitId) override;

    bool IsFullScreenAdShowing() const override { return _fullScreen.has_value(); }

    /// One frame of `seconds` unscaled time: timers run, then queued events are delivered.
    void Tick(float seconds);
    /// Closes the full-screen ad as its close button does.
    void CloseFullScreen();

    const engine::AdSettings& Settings() const { return _settings; }

private:
    enum class Kind { Interstitial, Rewarded, Banner, Mrec };
    static const char* KindName(Kind kind);

    struct Unit {
        bool loading = false;
        bool loaded = false;
        float remaining = 0.0f;
    };
    struct View {
        std::string adUnitId;
        bool created = false;
        bool shown = false;
        bool visible = false;  // what the screen shows now
        glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
    };
    struct FullScreen {
        Kind kind = Kind::Interstitial;
        std::string adUnitId;
        float elapsed = 0.0f;
        bool rewarded = false;
        float heldTimeScale = 1.0f;
    };

    void Load(Kind kind, const std::string& adUnitId);
    bool IsReady(Kind kind, const std::string& adUnitId) const;
    void ShowFullScreen(Kind kind, const std::string& adUnitId);
    void TickUnits(float seconds);
    void TickFullScreen(float seconds);
    void RefreshViews();
    void Queue(std::function<void()> event) { _queue.push_back(std::move(event)); }
    bool Fills();
    /// Builds the views in the running engine when they are missing.
    void EnsureOverlay();
    std::map<std::string, Unit>& UnitsOf(Kind kind);
    const std::map<std::string, Unit>& UnitsOf(Kind kind) const;

    engine::AdSettings _settings;
    engine::AdNetworkEvents _events;
    std::string _sdkKey;
    bool _initializing = false;
    bool _initialized = false;
    float _initRemaining = 0.0f;

    std::map<std::string, Unit> _interstitials;
    std::map<std::string, Unit> _rewarded;
    View _banner;
    View _mrec;
    Unit _bannerLoad;
    Unit _mrecLoad;
    std::optional<FullScreen> _fullScreen;

    std::vector<std::function<void()>> _queue;
    std::mt19937_64 _random;
    AdOverlay _overlay;
};

/// Registers a SimulatedAdNetwork built from the `ads` settings as the engine's IAdNetwork.
void RegisterSimulatedAdNetwork(engine::Services& services, const StandInContext& context);

}  // namespace platform
