#pragma once
// MediationAdManager: the game's ad manager, bound to the ad-mediation SDK
// (engine::IAdNetwork, the simulated network on the desktop). It starts the
// SDK with the app's key, sets up interstitial, rewarded, banner and MREC
// ads once the SDK is ready, turns each SDK event into a call of the base's
// handler, offers the listener adders, and shows and hides the MREC for the
// result screens.
//
//   if (auto* ads = MediationAdManager::Instance()) {
//       ads->ShowBanner();
//       ads->AddOnInterstitialDismissedEventListener([](auto&, auto&) { ... }, this);
//       ads->ShowMRECAds();
//   }
//
// The SDK key, the two AdUnits sets and the MREC unit come from the run's
// settings (section `ads`) when the manager wakes; none is ever logged.
// Rewarded listeners filter by slot: an event reaches a listener of slot
// `index` only when the first position of the event's unit in
// RewardedAdUnitIds() is `index` (so with one unit at slots 0 and 1, slot 0
// hears everything). The banner failed/opened/closed adders drop their
// listener: the SDK has no such events. Without an SDK installed nothing is
// ever ready and every caller's fallback runs.

#include <string>

#include "game/ads/IAdManager.h"

namespace engine {
class IAdNetwork;
}

namespace zorvell {

class MediationAdManager final : public IAdManager<MediationAdManager> {
    ENGINE_COMPONENT(MediationAdManager)
public:
    MediationAdManager() = default;

    const AdUnits& AndroidAdUnits() const override { return androidAdUnits; }
    const AdUnits& IOSAdUnits() const override { return iOSAdUnits; }

    bool IsInterstitialReady() const override;
    bool IsRewardedAdReady(int index) const override;

    /// Shows the MREC ad (the result screens call it when they are shown).
    void ShowMRECAds();
    /// Hides the MREC ad.
    void HideMRECAds();

    void AddOnInterstitialLoadedEventListener(AdListener listener,
                                              const engine::Object* owner = nullptr) override;
    void AddOnInterstitialFailedEventListener(AdListener listener,
                                              const engine::Object* owner = nullptr) override;
    void AddOnInterstitialFailedToDisplayEventListener(AdListener listener,
                                                       const engine::Object* owner = nullptr) override;
    void AddOnInterstitialDismissedEventListener(AdListener listener,
                                                 const engine::Object* owner = nullptr) override;
    void AddOnRewardedAdLoadedEventListener(AdListener listener, int index,
                                            const engine::Object* owner = nullptr) override;
    void AddOnRewardedAdFailedEventListener(AdListener listener, int index,
                                            const engine::Object* owner = nullptr) override;
    void AddOnRewardedAdFailedToDisplayEventListener(AdListener listener, int index,
                                                     const engine::Object* owner = nullptr) override;
    void AddOnRewardedAdDisplayedEventListener(AdListener listener, int index,
                                               const engine::Object* owner = nullptr) override;
    void AddOnRewardedAdClickedEventListener(AdListener listener, int index,
                                             const engine::Object* owner = nullptr) override;
    void AddOnRewardedAdDismissedEventListener(AdListener listener, int index,
                                               const engine::Object* owner = nullptr) override;
    void AddOnRewardedAdReceivedRewardEventListener(AdListener listener, int index,
                                                    const engine::Object* owner = nullptr) override;
    void AddOnBannerAdLoadedEventListener(AdListener listener,
                                          const engine::Object* owner = nullptr) override;
    void AddOnBannerAdFailedToLoadEventListener(AdListener listener,
                                                const engine::Object* owner = nullptr) override;
    void AddOnBannerAdOpenedEventListener(AdListener listener,
                                          const engine::Object* owner = nullptr) override;
    void AddOnBannerAdClosedEventListener(AdListener listener,
                                          const engine::Object* owner = nullptr) override;

    /// Position of the first entry equal to `adUnitId` in RewardedAdUnitIds(), or −1.
    int SlotOf(const std::string& adUnitId) const;
    /// True once the SDK-initialised handler has run.
    bool IsReady() const { return _ready; }

protected:
    void Awake() override;

    void Initialize() override;
    void _ShowInterstitial() override;
    void _InitializeInterstitialAds() override;
    void _LoadInterstitial() override;
    void _InitializeRewardedAds() override;
    void _LoadRewardedAd(int index) override;
    void _LoadRewardedAd(const std::string& adUnitId) override;
    void ShowRewardedAd(int index) override;
    void ShowBannerAd() override;
    void _InitializeBannerAds() override;
    bool IsFullScreenAdOnScreen() const override;

private:
    engine::IAdNetwork* Sdk() const;
    /// Liveness test of `owner` for an SDK subscription (always alive without an owner).
    static std::function<bool()> AliveWhile(const engine::Object* owner);
    void OnSdkInitialized();
    void InitializeMRECAds();
    /// The rewarded identifier at slot `index` of RewardedAdUnitIds(), or empty outside the list.
    std::string RewardedIdAt(int index) const;

    AdUnits androidAdUnits;
    AdUnits iOSAdUnits;
    std::string mrecAdUnitId;
    std::string _sdkKey;
    bool _ready = false;
};

}  // namespace zorvell
