#pragma once
// IAdManager<T>: the generic base of the game's one ad manager (T is the
// concrete manager, MediationAdManager). It knows which ads are configured
// (AdUnits), runs every show request with a fallback action for when no ad
// can be shown, keeps IsShowingVideoAd true while a full-screen ad is on
// screen, and reloads after every load failure, display failure and
// dismissal. The binding to an SDK implements the abstract operations and
// feeds the SDK's events into the handlers.
//
//   if (auto* ads = MediationAdManager::Instance())
//       ads->ShowInterstitial([this] { Init(); }, [] {});   // Init at once when none is ready
//
// Life cycle: at its first frame the manager starts the SDK (Initialize),
// moves its object to the scene that survives loads and logs "Start
// IAdManager". Once the SDK is ready the binding calls, in order,
// InitializeInterstitialAds, InitializeRewardedAds, InitializeBannerAds.
// Every accessor reads AndroidAdUnits(); IOSAdUnits() is kept for the other
// mobile platform.
//
// Reloads: an interstitial load failure loads again 3 s later (the delayed
// call "LoadInterstitial"); a rewarded load failure starts the reload
// sequence with 3 s, a display failure or dismissal with 0 (still a later
// frame, never inside the SDK's callback). Retries never stop. Game time.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Sequence.h"
#include "engine/log/Log.h"
#include "game/ads/AdListener.h"
#include "game/ads/AdUnits.h"
#include "game/core/SingletonComponent.h"

namespace zorvell {

template <class T>
class IAdManager : public SingletonComponent<T> {
public:
    /// Seconds before a failed load is tried again (game time).
    static constexpr float RELOAD_DELAY = 3.0f;
    /// Name of the delayed call that reloads the interstitial.
    static constexpr const char* LOAD_INTERSTITIAL = "LoadInterstitial";

    virtual const AdUnits& AndroidAdUnits() const = 0;
    virtual const AdUnits& IOSAdUnits() const = 0;

    const AdUnits::Id& InterstitialAdUnitId() const { return AndroidAdUnits().Interstitial(); }
    const std::vector<AdUnits::Id>& RewardedAdUnitIds() const { return AndroidAdUnits().Rewards(); }
    const AdUnits::Id& BannerAdUnitId() const { return AndroidAdUnits().Banner(); }
    bool HasInterstitial() const { return AndroidAdUnits().HasInterstitial(); }
    bool HasBanner() const { return AndroidAdUnits().HasBanner(); }
    bool HasRewared(int index) const { return AndroidAdUnits().HasRewared(index); }
    /// True from a show request handed to the SDK until that ad is dismissed, fails to display or rewards.
    bool IsShowingVideoAd() const { return _IsShowingVideoAd; }

    virtual bool IsInterstitialReady() const = 0;
    virtual bool IsRewardedAdReady(int index) const = 0;

    /// Shows the interstitial, or runs `actionIfAdNotInited` at once when none
    /// is configured or ready. `actionForDebug` is accepted and not run.
    void ShowInterstitial(const std::function<void()>& actionIfAdNotInited,
                          const std::function<void()>& /*actionForDebug*/) {
        if (!HasInterstitial() || !IsInterstitialReady()) {
            if (actionIfAdNotInited) actionIfAdNotInited();
            return;
        }
        _IsShowingVideoAd = true;
        _ShowInterstitial();
    }
    /// Shows the rewarded ad of slot `index`, or runs `actionIfAdNotInited` at once when it is not ready.
    void ShowReward(const std::function<void()>& actionIfAdNotInited,
                    const std::function<void()>& /*actionForDebug*/, int index) {
        if (!IsRewardedAdReady(index)) {
            if (actionIfAdNotInited) actionIfAdNotInited();
            return;
        }
        _IsShowingVideoAd = true;
        ShowRewardedAd(index);
    }
    /// Shows the banner and shows it again whenever a banner load completes
    /// (each call adds one more banner-loaded listener).
    void ShowBanner() {
        engine::Log::Info("ShowBanner");
        if (!HasBanner()) return;
        ShowBannerAd();
        const engine::Ref<IAdManager> self(this);
        AddOnBannerAdLoadedEventListener(
            [self](const AdSender&, const AdArgs&) {
                if (IAdManager* manager = self.Get()) manager->ShowBannerAd();
            },
            this);
    }

    // Listener adders. With an `owner`, the listener ends with it.
    virtual void AddOnInterstitialLoadedEventListener(AdListener listener,
                                                      const engine::Object* owner = nullptr) = 0;
    virtual void AddOnInterstitialFailedEventListener(AdListener listener,
                                                      const engine::Object* owner = nullptr) = 0;
    virtual void AddOnInterstitialFailedToDisplayEventListener(AdListener listener,
                                                               const engine::Object* owner = nullptr) = 0;
    virtual void AddOnInterstitialDismissedEventListener(AdListener listener,
                                                         const engine::Object* owner = nullptr) = 0;
    virtual void AddOnRewardedAdLoadedEventListener(AdListener listener, int index,
                                                    const engine::Object* owner = nullptr) = 0;
    virtual void AddOnRewardedAdFailedEventListener(AdListener listener, int index,
                                                    const engine::Object* owner = nullptr) = 0;
    virtual void AddOnRewardedAdFailedToDisplayEventListener(AdListener listener, int index,
                                                             const engine::Object* owner = nullptr) = 0;
    virtual void AddOnRewardedAdDisplayedEventListener(AdListener listener, int index,
                                                       const engine::Object* owner = nullptr) = 0;
    virtual void AddOnRewardedAdClickedEventListener(AdListener listener, int index,
                                                     const engine::Object* owner = nullptr) = 0;
    virtual void AddOnRewardedAdDismissedEventListener(AdListener listener, int index,
                                                       const engine::Object* owner = nullptr) = 0;
    virtual void AddOnRewardedAdReceivedRewardEventListener(AdListener listener, int index,
                                                            const engine::Object* owner = nullptr) = 0;
    virtual void AddOnBannerAdLoadedEventListener(AdListener listener,
                                                  const engine::Object* owner = nullptr) = 0;
    virtual void AddOnBannerAdFailedToLoadEventListener(AdListener listener,
                                                        const engine::Object* owner = nullptr) = 0;
    virtual void AddOnBannerAdOpenedEventListener(AdListener listener,
                                                  const engine::Object* owner = nullptr) = 0;
    virtual void AddOnBannerAdClosedEventListener(AdListener listener,
                                                  const engine::Object* owner = nullptr) = 0;

    virtual void OnBannerAdLoadedEvent(const AdSender&, const AdArgs&) {}
    virtual void OnBannerAdFailedToLoadEvent(const AdSender&, const AdArgs&) {}
    virtual void OnBannerAdOpenedEvent(const AdSender&, const AdArgs&) {}
    virtual void OnBannerAdClosedEvent(const AdSender&, const AdArgs&) {}

protected:
    IAdManager() = default;

    void Start() override {
        Initialize();
        this->GetEngine().DontDestroyOnLoad(this->GetGameObject());
        engine::Log::Info("Start IAdManager");
    }

    virtual void Initialize() = 0;
    virtual void _ShowInterstitial() = 0;
    virtual void _InitializeInterstitialAds() = 0;
    virtual void _LoadInterstitial() = 0;
    virtual void _InitializeRewardedAds() = 0;
    virtual void _LoadRewardedAd(int index) = 0;
    virtual void _LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(int index) = 0;
    virtual void ShowBannerAd() = 0;
    virtual void _InitializeBannerAds() = 0;
    /// True while the SDK still has a full-screen ad on screen (a failed
    /// second request must not clear the flag of the ad that stays).
    virtual bool IsFullScreenAdOnScreen() const { return false; }

    void InitializeInterstitialAds() {
        if (!HasInterstitial()) return;
        _InitializeInterstitialAds();
        LoadInterstitial();
    }
    void LoadInterstitial() {
        if (HasInterstitial()) _LoadInterstitial();
    }
    void InitializeRewardedAds() {
        if (RewardedAdUnitIds().empty()) return;
        _InitializeRewardedAds();
        LoadRewardedAd();
    }
    /// Loads every configured rewarded slot, in slot order.
    void LoadRewardedAd() {
        const int count = static_cast<int>(RewardedAdUnitIds().size());
        for (int index = 0; index < count; ++index)
            if (HasRewared(index)) _LoadRewardedAd(index);
    }
    void InitializeBannerAds() {
        if (!HasBanner()) return;
        _InitializeBannerAds();
        engine::Log::Info("InitializeBannerAds");
    }

    virtual void OnInterstitialLoadedEvent(const AdSender&, const AdArgs&) {}
    virtual void OnInterstitialFailedEvent(const AdSender&, const AdArgs&) {
        this->Invoke(LOAD_INTERSTITIAL, RELOAD_DELAY, [this] { LoadInterstitial(); });
    }
    virtual void OnInterstitialFailedToDisplayEvent(const AdSender&, const AdArgs&) {
        _IsShowingVideoAd = IsFullScreenAdOnScreen();
        LoadInterstitial();
    }
    virtual void OnInterstitialDismissedEvent(const AdSender&, const AdArgs&) {
        _IsShowingVideoAd = false;
        LoadInterstitial();
    }
    virtual void OnRewardedAdLoadedEvent(const AdSender&, const AdArgs&) {}
    virtual void OnRewardedAdFailedEvent(const AdSender& adUnitId, const AdArgs&) {
        this->StartSequence(LoadRewardedAdEnum(adUnitId, RELOAD_DELAY));
    }
    virtual void OnRewardedAdFailedToDisplayEvent(const AdSender& adUnitId, const AdArgs&) {
        _IsShowingVideoAd = IsFullScreenAdOnScreen();
        this->StartSequence(LoadRewardedAdEnum(adUnitId, 0.0f));
    }
    virtual void OnRewardedAdDisplayedEvent(const AdSender&, const AdArgs&) {}
    virtual void OnRewardedAdClickedEvent(const AdSender&, const AdArgs&) {}
    virtual void OnRewardedAdDismissedEvent(const AdSender& adUnitId, const AdArgs&) {
        _IsShowingVideoAd = false;
        this->StartSequence(LoadRewardedAdEnum(adUnitId, 0.0f));
    }
    /// The dismissal that follows reloads.
    virtual void OnRewardedAdReceivedRewardEvent(const AdSender&, const AdArgs&) {
        _IsShowingVideoAd = false;
    }

    /// Waits `delay` seconds of game time (0: the next frame), then loads the unit by its identifier.
    engine::Sequence LoadRewardedAdEnum(std::string adUnitId, float delay) {
        co_await engine::Seconds{delay};
        _LoadRewardedAd(adUnitId);
    }

    bool _IsShowingVideoAd = false;
};

}  // namespace zorvell
