/*
 * Binds the ad manager base to whatever ad network the engine's services hold. Awake reads
 * identifiers and key from the settings, Initialize starts the network, and its readiness event
 * leads to OnSdkInitialized, which subscribes the handlers and starts the first loads. From then
 * on the network's events drive the base handlers, which clear the showing flag and schedule
 * reloads that come back through the load methods here. Events carry identifiers while callers use
 * slot numbers, so SlotOf and RewardedIdAt translate between the two. Subscriptions end with their
 * owner through the condition built by AliveWhile.
 */
#include "game/ads/MediationAdManager.h"

#include "engine/run/AdSettings.h"
#include "engine/services/IAdNetwork.h"

namespace zorvell {

namespace {
const glm::vec4 BANNER_BACKGROUND{0.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

// Settings are read here because Initialize, run later from Start, already needs the key. If the
// base Awake leaves this component no longer alive, the rest is skipped.
void MediationAdManager::Awake() {
    IAdManager<MediationAdManager>::Awake();
    if (!IsAlive()) return;
    const engine::AdSettings settings = engine::AdSettings::Current();
    androidAdUnits = AdUnits::From(settings.AndroidUnits);
    iOSAdUnits = AdUnits::From(settings.IosUnits);
    mrecAdUnitId = settings.MrecUnit;
    _sdkKey = settings.SdkKey;
}

// Looked up again on every use and never cached. The result is null without a current engine or an
// installed network, so each caller tests it.
engine::IAdNetwork* MediationAdManager::Sdk() const {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->GetServices().Get<engine::IAdNetwork>() : nullptr;
}

// Builds the condition that is handed over with a subscription. It holds only a weak reference to
// the owner's anchor, so it neither keeps the owner alive nor touches it after destruction: an
// expired anchor and a cleared target both give false. A null owner gives an empty function,
// meaning no lifetime condition.
std::function<bool()> MediationAdManager::AliveWhile(const engine::Object* owner) {
    if (!owner) return {};
    return [anchor = std::weak_ptr<engine::Anchor>(owner->GetAnchor())] {
        const auto cell = anchor.lock();
        return cell && cell->target != nullptr;
    };
}

void MediationAdManager::Initialize() {
    engine::IAdNetwork* sdk = Sdk();
    if (!sdk) {
        engine::Log::Info(
            "MediationAdManager: no ad network is installed; every ad request runs its fallback");
        // _ready stays false on this path, so both readiness queries answer false and show
        // requests take their fallback.
        return;
    }
    // Subscribing comes before InitializeSdk so that a readiness event raised during that call is
    // not missed. The key is set before the start for the same reason of order.
    sdk->Events().SdkInitialized.Subscribe([this] { OnSdkInitialized(); }, AliveWhile(this));
    sdk->SetSdkKey(_sdkKey);
    sdk->InitializeSdk();
}

void MediationAdManager::OnSdkInitialized() {
    // A second pass would subscribe every handler again, and each event would then be handled
    // twice.
    if (_ready) return;  // the SDK reports readiness once
    // Until this is set, IsInterstitialReady and IsRewardedAdReady answer false whatever the
    // network says.
    _ready = true;
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    InitializeMRECAds();
}

// Asked by the display-failure handlers of the base to decide whether the showing flag stays set;
// without a network the answer is false.
bool MediationAdManager::IsFullScreenAdOnScreen() const {
    const engine::IAdNetwork* sdk = Sdk();
    return sdk && sdk->IsFullScreenAdShowing();
}

// --- interstitial ---

void MediationAdManager::_InitializeInterstitialAds() {
    engine::IAdNetwork* sdk = Sdk();
    if (!sdk) return;
    auto& events = sdk->Events();
    // The handlers below capture a plain `this`, so this condition is what stops them once the
    // component is destroyed. The base calls this method before the first load, so the events of
    // that load already find their handlers.
    const auto alive = AliveWhile(this);
    events.InterstitialLoaded.Subscribe(
        [this](const std::string& id) { OnInterstitialLoadedEvent(id, NO_ARGS); }, alive);
    // The error code converts to the integer alternative of AdArgs. The base handler ignores it
    // and schedules a new load after 3 seconds.
    events.InterstitialLoadFailed.Subscribe(
        [this](const std::string& id, const std::int32_t& code) { OnInterstitialFailedEvent(id, code); },
        alive);
    events.InterstitialDisplayFailed.Subscribe(
        [this](const std::string& id, const std::int32_t& code) {
            OnInterstitialFailedToDisplayEvent(id, code);
        },
        alive);
    // Closing the ad clears the showing flag and at once requests the next interstitial.
    events.InterstitialHidden.Subscribe(
        [this](const std::string& id) { OnInterstitialDismissedEvent(id, NO_ARGS); }, alive);
}

void MediationAdManager::_LoadInterstitial() {
    if (engine::IAdNetwork* sdk = Sdk()) sdk->LoadInterstitial(InterstitialAdUnitId().value_or(""));
}

// False before the network is ready or without one, which makes ShowInterstitial in the base run
// its fallback.
bool MediationAdManager::IsInterstitialReady() const {
    const engine::IAdNetwork* sdk = Sdk();
    return _ready && sdk && sdk->IsInterstitialReady(InterstitialAdUnitId().value_or(""));
}

// The base has checked readiness and set the showing flag before this call; the flag is cleared
// later by the display-failure or dismissal event.
void MediationAdManager::_ShowInterstitial() {
    if (engine::IAdNetwork* sdk = Sdk()) sdk->ShowInterstitial(InterstitialAdUnitId().value_or(""));
}

// --- rewarded ---

void MediationAdManager::_InitializeRewardedAds() {
    engine::IAdNetwork* sdk = Sdk();
    if (!sdk) return;
    auto& events = sdk->Events();
    // One subscription per event serves all rewarded slots. The handlers pass the identifier on,
    // and the base reloads exactly that unit: a failed load of slot 2 waits 3 seconds and then
    // loads slot 2's identifier only.
    const auto alive = AliveWhile(this);
    events.RewardedLoaded.Subscribe([this](const std::string& id) { OnRewardedAdLoadedEvent(id, NO_ARGS); },
                                    alive);
    events.RewardedLoadFailed.Subscribe(
        [this](const std::string& id, const std::int32_t& code) { OnRewardedAdFailedEvent(id, code); },
        alive);
    events.RewardedDisplayFailed.Subscribe(
        [this](const std::string& id, const std::int32_t& code) {
            OnRewardedAdFailedToDisplayEvent(id, code);
        },
        alive);
    events.RewardedDisplayed.Subscribe(
        [this](const std::string& id) { OnRewardedAdDisplayedEvent(id, NO_ARGS); }, alive);
    events.RewardedClicked.Subscribe([this](const std::string& id) { OnRewardedAdClickedEvent(id, NO_ARGS); },
                                     alive);
    events.RewardedHidden.Subscribe(
        [this](const std::string& id) { OnRewardedAdDismissedEvent(id, NO_ARGS); }, alive);
    // This handler only clears the showing flag. The reload is left to the hidden event above, so
    // one viewing does not start two reloads.
    events.RewardedReceivedReward.Subscribe(
        [this](const std::string& id, const engine::AdReward& reward) {
            OnRewardedAdReceivedRewardEvent(id, reward);
        },
        alive);
}

// An index out of range and an absent entry give the same empty result, so callers that must tell
// them apart check the range themselves.
std::string MediationAdManager::RewardedIdAt(int index) const {
    const auto& ids = RewardedAdUnitIds();
    if (index < 0 || static_cast<std::size_t>(index) >= ids.size()) return {};
    return ids[static_cast<std::size_t>(index)].value_or("");
}

// Linear search that skips absent entries. With the identifiers a, absent, b, the event identifier
// b gives 2 and an unknown one gives -1. If two slots share an identifier, the lower slot is
// returned.
int MediationAdManager::SlotOf(const std::string& adUnitId) const {
    const auto& ids = RewardedAdUnitIds();
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (ids[i] && *ids[i] == adUnitId) return static_cast<int>(i);
    return -1;
}

// Used for the first load of each configured slot. An index outside the list is ignored.
void MediationAdManager::_LoadRewardedAd(int index) {
    const auto& ids = RewardedAdUnitIds();
    if (index < 0 || static_cast<std::size_t>(index) >= ids.size()) return;
    if (engine::IAdNetwork* sdk = Sdk()) sdk->LoadRewardedAd(RewardedIdAt(index));
}

// Used by the delayed reloads, which know the unit only by the identifier its event carried.
void MediationAdManager::_LoadRewardedAd(const std::string& adUnitId) {
    if (engine::IAdNetwork* sdk = Sdk()) sdk->LoadRewardedAd(adUnitId);
}

bool MediationAdManager::IsRewardedAdReady(int index) const {
    const auto& ids = RewardedAdUnitIds();
    // An invalid slot counts as not ready, so ShowReward runs its fallback and never sets the
    // showing flag for it.
    if (index < 0 || static_cast<std::size_t>(index) >= ids.size()) return false;
    const engine::IAdNetwork* sdk = Sdk();
    return _ready && sdk && sdk->IsRewardedAdReady(RewardedIdAt(index));
}

// Only the range is checked here; readiness is the caller's duty and ShowReward tests it first.
void MediationAdManager::ShowRewardedAd(int index) {
    const auto& ids = RewardedAdUnitIds();
    if (index < 0 || static_cast<std::size_t>(index) >= ids.size()) return;
    if (engine::IAdNetwork* sdk = Sdk()) sdk->ShowRewardedAd(RewardedIdAt(index));
}

// --- banner and MREC ---

void MediationAdManager::_InitializeBannerAds() {
    engine::IAdNetwork* sdk = Sdk();
    if (!sdk) return;
    // Creation, colour and the later show request must all use this same identifier, because it is
    // how the network is told which banner is meant.
    const std::string id = BannerAdUnitId().value_or("");
    sdk->CreateBanner(id, engine::AdViewPosition::BottomCenter);
    sdk->SetBannerBackgroundColor(id, BANNER_BACKGROUND);
}

// Runs for the direct request and again after each later banner load, through the listener that
// ShowBanner adds in the base.
void MediationAdManager::ShowBannerAd() {
    if (!HasBanner()) return;
    if (engine::IAdNetwork* sdk = Sdk()) sdk->ShowBanner(BannerAdUnitId().value_or(""));
}

// Last step of OnSdkInitialized. It creates the view in the centre; ShowMRECAds and HideMRECAds
// then address it by the same identifier.
void MediationAdManager::InitializeMRECAds() {
    if (engine::IAdNetwork* sdk = Sdk()) sdk->CreateMRec(mrecAdUnitId, engine::AdViewPosition::Centered);
}

void MediationAdManager::ShowMRECAds() {
    if (engine::IAdNetwork* sdk = Sdk()) sdk->ShowMRec(mrecAdUnitId);
}

void MediationAdManager::HideMRECAds() {
    if (engine::IAdNetwork* sdk = Sdk()) sdk->HideMRec(mrecAdUnitId);
}

// --- listener adders ---

namespace {

// An SDK handler that passes (id, absent) to `listener`.
auto Plain(AdListener listener) {
    // The trailing parameter pack accepts and drops any payload, so the wrapper fits events with
    // or without one.
    return [listener = std::move(listener)](const std::string& id, const auto&...) { listener(id, NO_ARGS); };
}

}  // namespace

void MediationAdManager::AddOnInterstitialLoadedEventListener(AdListener listener,
                                                              const engine::Object* owner) {
    // Without a network the listener is dropped, not kept for later; this holds for every adder
    // here that subscribes. Readiness is not required, so listeners may be added before the
    // network reports it.
    if (engine::IAdNetwork* sdk = Sdk())
        sdk->Events().InterstitialLoaded.Subscribe(Plain(std::move(listener)), AliveWhile(owner));
}

void MediationAdManager::AddOnInterstitialFailedEventListener(AdListener listener,
                                                              const engine::Object* owner) {
    // Here the listener receives the error code as its args, unlike the rewarded failure adders,
    // which pass the slot.
    if (engine::IAdNetwork* sdk = Sdk())
        sdk->Events().InterstitialLoadFailed.Subscribe(
            [listener = std::move(listener)](const std::string& id, const std::int32_t& code) {
                listener(id, AdArgs{code});
            },
            AliveWhile(owner));
}

void MediationAdManager::AddOnInterstitialFailedToDisplayEventListener(AdListener listener,
                                                                       const engine::Object* owner) {
    if (engine::IAdNetwork* sdk = Sdk())
        sdk->Events().InterstitialDisplayFailed.Subscribe(
            [listener = std::move(listener)](const std::string& id, const std::int32_t& code) {
                listener(id, AdArgs{code});
            },
            AliveWhile(owner));
}

void MediationAdManager::AddOnInterstitialDismissedEventListener(AdListener listener,
                                                                 const engine::Object* owner) {
    if (engine::IAdNetwork* sdk = Sdk())
        sdk->Events().InterstitialHidden.Subscribe(Plain(std::move(listener)), AliveWhile(owner));
}

namespace {

// An SDK handler that calls `listener` with (id, slot) only for events of slot `index`.
template <class... Rest>
auto ForSlot(const MediationAdManager* manager, AdListener listener, int index) {
    // The subscription's lifetime follows the listener's owner, which may outlive the manager or
    // be null. The manager is therefore held through a Ref and checked on each event.
    const engine::Ref<const MediationAdManager> self(manager);
    // Rest must match the event's payload types: none for events with only an identifier, a 32-bit
    // integer for the failure events.
    return [self, listener = std::move(listener), index](const std::string& id, const Rest&...) {
        const MediationAdManager* live = self.Get();
        if (!live) return;
        const int slot = live->SlotOf(id);
        // With the identifiers a and b and a listener for slot 1, an event for b calls it with 1
        // and an event for a is skipped.
        if (slot == index) listener(id, AdArgs{static_cast<std::int32_t>(slot)});
    };
}

}  // namespace

void MediationAdManager::AddOnRewardedAdLoadedEventListener(AdListener listener, int index,
                                                            const engine::Object* owner) {
    if (engine::IAdNetwork* sdk = Sdk())
        sdk->Events().RewardedLoaded.Subscribe(ForSlot<>(this, std::move(listener), index),
                                               AliveWhile(owner));
}

void MediationAdManager::AddOnRewardedAdFailedEventListener(AdListener listener, int index,
                                                            const engine::Object* owner) {
    // The error code is accepted only to match the event's signature; the listener gets the slot
    // number in its place.
    if (engine::IAdNetwork* sdk = Sdk())
        sdk->Events().RewardedLoadFailed.Subscribe(ForSlot<std::int32_t>(this, std::move(listener), index),
                                                   AliveWhile(owner));
}

void MediationAdManager::AddOnRewardedAdFailedToDisplayEventListener(AdListener listener, int index,
                                                                     const engine::Object* owner) {
    if (engine::IAdNetwork* sdk = Sdk())
        sdk->Events().RewardedDisplayFailed.Subscribe(ForSlot<std::int32_t>(this, std::move(listener), index),
                                                      AliveWhile(owner));
}

void MediationAdManager::AddOnRewardedAdDisplayedEventListener(AdListener listener, int index,
                                                               const engine::Object* owner) {
    if (engine::IAdNetwork* sdk = Sdk())
        sdk->Events().RewardedDisplayed.Subscribe(ForSlot<>(this, std::move(listener), index),
                                                  AliveWhile(owner));
}

void MediationAdManager::AddOnRewardedAdClickedEventListener(AdListener listener, int index,
                                                             const engine::Object* owner) {
    if (engine::IAdNetwork* sdk = Sdk())
        sdk->Events().RewardedClicked.Subscribe(ForSlot<>(this, std::move(listener), index),
                                                AliveWhile(owner));
}

void MediationAdManager::AddOnRewardedAdDismissedEventListener(AdListener listener, int index,
                                                               const engine::Object* owner) {
    if (engine::IAdNetwork* sdk = Sdk())
        sdk->Events().RewardedHidden.Subscribe(ForSlot<>(this, std::move(listener), index),
                                               AliveWhile(owner));
}

void MediationAdManager::AddOnRewardedAdReceivedRewardEventListener(AdListener listener, int index,
                                                                    const engine::Object* owner) {
    engine::IAdNetwork* sdk = Sdk();
    if (!sdk) return;
    // ForSlot cannot be used because it discards the payload, so the same manager check and slot
    // filter are repeated here.
    const engine::Ref<const MediationAdManager> self(this);
    // The reward record is passed, not the slot.
    sdk->Events().RewardedReceivedReward.Subscribe(
        [self, listener = std::move(listener), index](const std::string& id, const engine::AdReward& reward) {
            const MediationAdManager* live = self.Get();
            if (live && live->SlotOf(id) == index) listener(id, AdArgs{reward});
        },
        AliveWhile(owner));
}

void MediationAdManager::AddOnBannerAdLoadedEventListener(AdListener listener, const engine::Object* owner) {
    // ShowBanner in the base subscribes through this adder with the manager itself as owner.
    if (engine::IAdNetwork* sdk = Sdk())
        sdk->Events().BannerLoaded.Subscribe(Plain(std::move(listener)), AliveWhile(owner));
}

// The SDK reports no banner load failure, opening or closing: these listeners are never called.
void MediationAdManager::AddOnBannerAdFailedToLoadEventListener(AdListener, const engine::Object*) {}
void MediationAdManager::AddOnBannerAdOpenedEventListener(AdListener, const engine::Object*) {}
void MediationAdManager::AddOnBannerAdClosedEventListener(AdListener, const engine::Object*) {}

}  // namespace zorvell
