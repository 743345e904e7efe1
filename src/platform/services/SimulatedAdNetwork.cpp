/*
 * Simulates an ad network with countdown timers driven by one per-frame Tick. Requests such as
 * InitializeSdk, Load and CreateBanner only record state and start a timer; Tick runs the timers
 * down and then delivers the outcomes from _queue, so a handler runs after the request that caused
 * it has returned. A full-screen ad has to be initialised for, loaded and then shown, and a view
 * has to be created before it can be shown. The overlay closes the circle: its callbacks call Tick
 * and CloseFullScreen.
 */
#include "platform/services/SimulatedAdNetwork.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/run/RunEvents.h"

namespace platform {

namespace {

// Loads and timers due within this much of the frame's time complete in that frame.
constexpr float TIME_EPSILON = 1e-5f;

}  // namespace

// The seed is read from the member, since the parameter has been moved from by then; this relies
// on _settings being declared before _random.
SimulatedAdNetwork::SimulatedAdNetwork(engine::AdSettings settings)
    : _settings(std::move(settings)), _random(_settings.Seed) {}

const char* SimulatedAdNetwork::KindName(Kind kind) {
    switch (kind) {
        case Kind::Interstitial:
            return "interstitial";
        case Kind::Rewarded:
            return "rewarded";
        case Kind::Banner:
            return "banner";
        case Kind::Mrec:
            return "mrec";
    }
    return "";
}

// Any kind but Rewarded gets the interstitial map, so pass only the two full-screen kinds. Banner
// and MREC keep their load state in _bannerLoad and _mrecLoad.
std::map<std::string, SimulatedAdNetwork::Unit>& SimulatedAdNetwork::UnitsOf(Kind kind) {
    return kind == Kind::Rewarded ? _rewarded : _interstitials;
}

const std::map<std::string, SimulatedAdNetwork::Unit>& SimulatedAdNetwork::UnitsOf(Kind kind) const {
    return kind == Kind::Rewarded ? _rewarded : _interstitials;
}

// The callbacks hold a weak pointer because this object owns the overlay, and a shared one would
// form a cycle. They do nothing unless a shared_ptr owns the network, since weak_from_this is
// otherwise empty. With no current engine nothing is built.
void SimulatedAdNetwork::EnsureOverlay() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return;
    const std::weak_ptr<SimulatedAdNetwork> weak = weak_from_this();
    AdOverlay::Actions actions;
    actions.Tick = [weak](float seconds) {
        if (auto self = weak.lock()) self->Tick(seconds);
    };
    actions.Close = [weak] {
        if (auto self = weak.lock()) self->CloseFullScreen();
    };
    actions.Click = [weak] {
        auto self = weak.lock();
        if (!self || !self->_fullScreen || self->_fullScreen->kind != Kind::Rewarded) return;
        // The id is copied because the ad may be closed before the queued event runs.
        const std::string id = self->_fullScreen->adUnitId;
        self->Queue([self, id] { self->_events.RewardedClicked.Raise(id); });
    };
    if (!_overlay.Ensure(*engine, actions)) RefreshViews();
}

void SimulatedAdNetwork::InitializeSdk() {
    EnsureOverlay();
    // A repeated start is ignored, so SdkInitialized is raised once. A start without a key sets
    // neither flag, so it can be tried again after SetSdkKey.
    if (_initialized || _initializing) return;
    if (_sdkKey.empty()) {
        engine::Log::Error(
            "ads: no SDK key is set (settings section 'ads', key 'sdkKey'); the ad network does not start");
        return;
    }
    _initializing = true;
    _initRemaining = _settings.InitSeconds;
    engine::Log::Info("ads: starting {}{}",
                      _settings.NetworkName.empty() ? "the ad network" : _settings.NetworkName,
                      _settings.TestMode ? " in test mode" : "");
}

// Decides whether a load succeeds. Rates at or beyond the ends return without a draw and leave the
// generator's sequence untouched. With a rate of 0.3, a draw of 0.25 fills and a draw of 0.3 does
// not.
bool SimulatedAdNetwork::Fills() {
    if (_settings.FillRate >= 1.0f) return true;
    if (_settings.FillRate <= 0.0f) return false;
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(_random) < _settings.FillRate;
}

// Starts a timed load that TickUnits finishes. Failures known at once are queued too, so the
// caller gets them as events like any other outcome.
void SimulatedAdNetwork::Load(Kind kind, const std::string& adUnitId) {
    EnsureOverlay();
    const auto fail = [this, kind, adUnitId](std::int32_t code) {
        Queue([this, kind, adUnitId, code] {
            if (kind == Kind::Rewarded)
                _events.RewardedLoadFailed.Raise(adUnitId, code);
            else
                _events.InterstitialLoadFailed.Raise(adUnitId, code);
        });
    };
    if (!_initialized) return fail(engine::AdErrorCode::NOT_READY);
    if (adUnitId.empty()) return fail(engine::AdErrorCode::INVALID_AD_UNIT);
    // The first load of an ad unit creates its entry here; no registration is needed.
    Unit& unit = UnitsOf(kind)[adUnitId];
    if (unit.loading) return;  // one load per unit at a time; the running one answers
    unit.loading = true;
    unit.remaining = _settings.LoadSeconds;
}

// Uses find so that asking about an unknown unit adds no entry to the map.
bool SimulatedAdNetwork::IsReady(Kind kind, const std::string& adUnitId) const {
    const auto& units = UnitsOf(kind);
    const auto it = units.find(adUnitId);
    return _initialized && it != units.end() && it->second.loaded;
}

// Checks that the ad may be shown, uses up the loaded ad, stops game time, fills the overlay and
// queues the displayed event. Both refusals come before any state changes, so a failed request
// costs no loaded ad.
void SimulatedAdNetwork::ShowFullScreen(Kind kind, const std::string& adUnitId) {
    EnsureOverlay();
    const auto failDisplay = [this, kind, adUnitId](std::int32_t code) {
        Queue([this, kind, adUnitId, code] {
            if (kind == Kind::Rewarded)
                _events.RewardedDisplayFailed.Raise(adUnitId, code);
            else
                _events.InterstitialDisplayFailed.Raise(adUnitId, code);
        });
    };
    // The ad on screen stays; the new request fails.
    if (_fullScreen) return failDisplay(engine::AdErrorCode::FULLSCREEN_AD_ALREADY_SHOWING);
    if (!IsReady(kind, adUnitId)) return failDisplay(engine::AdErrorCode::NOT_READY);

    UnitsOf(kind)[adUnitId].loaded = false;  // an ad is shown once; the caller loads the next
    FullScreen shown;
    shown.kind = kind;
    shown.adUnitId = adUnitId;
    if (engine::Engine* engine = engine::Engine::TryCurrent()) {
        // Keeps the scale the game had, not 1: a game running at 0.5 goes to 0 and returns to 0.5
        // on close. Without an engine the default of 1 stays.
        shown.heldTimeScale = engine->Time().timeScale;
        engine->SetTimeScale(0.0f);  // the game stops behind the ad, as on a phone
    }
    _fullScreen = shown;

    const std::string name = _settings.NetworkName.empty() ? std::string("Ad") : _settings.NetworkName;
    const std::string title = _settings.TestMode ? "Test Ad" : name;
    if (kind == Kind::Rewarded) {
        _overlay.ShowFullScreen(title, "Watch to the end\nfor your reward");
        _overlay.SetCloseButton(true, "Close");
    } else {
        _overlay.ShowFullScreen(title, _settings.TestMode ? name : "Thanks for playing");
        _overlay.SetCloseButton(false, "Close");
    }
    // A step of zero seconds writes the first countdown text now instead of a frame later. It
    // needs _fullScreen to be set already.
    TickFullScreen(0.0f);
    engine::RunEvents::PostKind(engine::RunEvents::AD_SHOWN, KindName(kind));
    Queue([this, kind, adUnitId] {
        if (kind == Kind::Rewarded)
            _events.RewardedDisplayed.Raise(adUnitId);
        else
            _events.InterstitialDisplayed.Raise(adUnitId);
    });
}

// Does nothing when no ad is up. The countdown test mirrors the one in TickFullScreen: with 5
// seconds to wait, a close at 4.5 is ignored and one at 5 goes through.
void SimulatedAdNetwork::CloseFullScreen() {
    if (!_fullScreen) return;
    // Only an interstitial whose countdown has run out can be closed; a rewarded ad at any time.
    if (_fullScreen->kind == Kind::Interstitial &&
        _fullScreen->elapsed + TIME_EPSILON < _settings.CountdownSeconds)
        return;
    // Copied first, because the reset below destroys the ad whose kind, id and time scale are
    // still needed.
    const FullScreen closed = *_fullScreen;
    _fullScreen.reset();
    _overlay.HideFullScreen();
    if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->SetTimeScale(closed.heldTimeScale);
    engine::RunEvents::PostKind(engine::RunEvents::AD_CLOSED, KindName(closed.kind));
    const std::string id = closed.adUnitId;
    Queue([this, kind = closed.kind, id] {
        if (kind == Kind::Rewarded)
            _events.RewardedHidden.Raise(id);
        else
            _events.InterstitialHidden.Raise(id);
    });
}

// There is one banner: creating another replaces the id and restarts the load, while the shown
// flag and background colour carry over. The position is ignored.
void SimulatedAdNetwork::CreateBanner(const std::string& adUnitId, engine::AdViewPosition /*position*/) {
    EnsureOverlay();
    _banner.adUnitId = adUnitId;
    _banner.created = true;
    // Loading, not yet loaded, with the full load time left; no separate load call is needed.
    _bannerLoad = Unit{true, false, _settings.LoadSeconds};
}

void SimulatedAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, const glm::vec4& color) {
    if (_banner.created && adUnitId == _banner.adUnitId) _banner.background = color;
    RefreshViews();
}

// Records the wish to show. If the load is still running, the banner appears when its loaded event
// refreshes the views. A call before CreateBanner is dropped, not remembered.
void SimulatedAdNetwork::ShowBanner(const std::string& adUnitId) {
    if (!_banner.created || adUnitId != _banner.adUnitId) return;  // no view to show yet
    _banner.shown = true;
    RefreshViews();
}

void SimulatedAdNetwork::CreateMRec(const std::string& adUnitId, engine::AdViewPosition /*position*/) {
    EnsureOverlay();
    _mrec.adUnitId = adUnitId;
    _mrec.created = true;
    _mrecLoad = Unit{true, false, _settings.LoadSeconds};
}

void SimulatedAdNetwork::ShowMRec(const std::string& adUnitId) {
    if (!_mrec.created || adUnitId != _mrec.adUnitId) return;
    _mrec.shown = true;
    RefreshViews();
}

// The loaded state is kept, so a later ShowMRec brings the view back without a new load.
void SimulatedAdNetwork::HideMRec(const std::string& adUnitId) {
    if (!_mrec.created || adUnitId != _mrec.adUnitId) return;
    _mrec.shown = false;
    RefreshViews();
}

// Works out visibility from the created, shown and loaded flags and passes it to the overlay, so
// call it after changing any of them.
void SimulatedAdNetwork::RefreshViews() {
    const std::string name = _settings.NetworkName.empty() ? std::string("Ad") : _settings.NetworkName;
    const auto update = [&](View& view, const Unit& load, Kind kind) {
        const bool visible = view.created && view.shown && load.loaded;
        const std::string label = _settings.TestMode ? "Test Ad · " + name : name;
        if (kind == Kind::Banner)
            _overlay.SetBanner(visible, label, view.background);
        else
            _overlay.SetMrec(visible, label);
        // Run events mark changes only: two refreshes of a visible banner post one AD_SHOWN.
        if (visible == view.visible) return;
        view.visible = visible;
        engine::RunEvents::PostKind(visible ? engine::RunEvents::AD_SHOWN : engine::RunEvents::AD_CLOSED,
                                    KindName(kind));
    };
    update(_banner, _bannerLoad, Kind::Banner);
    update(_mrec, _mrecLoad, Kind::Mrec);
}

void SimulatedAdNetwork::TickUnits(float seconds) {
    for (Kind kind : {Kind::Interstitial, Kind::Rewarded}) {
        for (auto& [id, unit] : UnitsOf(kind)) {
            if (!unit.loading) continue;
            unit.remaining -= seconds;
            // The tolerance keeps float rounding from delaying a load by a frame: 0.000005 seconds
            // left counts as due.
            if (unit.remaining > TIME_EPSILON) continue;
            unit.loading = false;
            const bool filled = Fills();
            unit.loaded = filled;
            // The init-capture copies the id into the event, which runs after this loop has ended.
            Queue([this, kind, id = id, filled] {
                if (kind == Kind::Rewarded) {
                    if (filled)
                        _events.RewardedLoaded.Raise(id);
                    else
                        _events.RewardedLoadFailed.Raise(id, engine::AdErrorCode::NO_FILL);
                } else {
                    if (filled)
                        _events.InterstitialLoaded.Raise(id);
                    else
                        _events.InterstitialLoadFailed.Raise(id, engine::AdErrorCode::NO_FILL);
                }
            });
        }
    }
    // Banner and MREC views load by themselves and try again after a failure.
    for (Kind kind : {Kind::Banner, Kind::Mrec}) {
        Unit& load = kind == Kind::Banner ? _bannerLoad : _mrecLoad;
        const View& view = kind == Kind::Banner ? _banner : _mrec;
        if (!view.created || !load.loading) continue;
        load.remaining -= seconds;
        if (load.remaining > TIME_EPSILON) continue;
        if (!Fills()) {
            // The view stays in its loading state with a fresh timer, and no event is raised. A
            // load time of 1 second retries after 3, one of 5 seconds after 5.
            load.remaining = std::max(_settings.LoadSeconds, VIEW_RETRY_SECONDS);
            continue;
        }
        load.loading = false;
        load.loaded = true;
        const std::string id = view.adUnitId;
        // Refreshing first means the view's state is up to date when the loaded handlers run.
        Queue([this, kind, id] {
            RefreshViews();
            if (kind == Kind::Banner)
                _events.BannerLoaded.Raise(id);
            else
                _events.MrecLoaded.Raise(id);
        });
    }
}

// Advances the ad on screen and updates its text and close button. An interstitial only becomes
// closable at the end; a rewarded ad also grants its reward there.
void SimulatedAdNetwork::TickFullScreen(float seconds) {
    if (!_fullScreen) return;
    FullScreen& ad = *_fullScreen;
    ad.elapsed += seconds;
    const float left = _settings.CountdownSeconds - ad.elapsed;
    const bool done = left <= TIME_EPSILON;
    if (ad.kind == Kind::Interstitial) {
        // Rounding up shows 5 for 4.2 seconds left and 1 for 0.3, so the text does not reach 0
        // while the ad is still held.
        _overlay.SetCountdown(
            done ? "" : fmt::format("You can close this ad in {}", static_cast<int>(std::ceil(left))));
        if (done) _overlay.SetCloseButton(true, "Close  \u2715");
        return;
    }
    if (!done) {
        _overlay.SetCountdown(fmt::format("Reward in {}", static_cast<int>(std::ceil(left))));
        return;
    }
    // Later ticks reach this point too while the ad stays open; the flag keeps the reward to one
    // per showing.
    if (ad.rewarded) return;
    ad.rewarded = true;
    _overlay.SetCountdown("Reward granted");
    _overlay.SetCloseButton(true, "Close  \u2715");
    engine::RunEvents::PostKind(engine::RunEvents::AD_REWARD, KindName(Kind::Rewarded));
    const engine::AdReward reward{_settings.RewardLabel, _settings.RewardAmount};
    Queue([this, id = ad.adUnitId, reward] { _events.RewardedReceivedReward.Raise(id, reward); });
}

// A negative, infinite or NaN step counts as zero, since NaN would spoil each running timer;
// queued events are still delivered. Timers run before delivery, so a load that ends in this frame
// is reported in this frame.
void SimulatedAdNetwork::Tick(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    if (_initializing) {
        _initRemaining -= seconds;
        if (_initRemaining <= TIME_EPSILON) {
            // The flags change before the event is queued, so a handler can start loading right
            // away.
            _initializing = false;
            _initialized = true;
            engine::Log::Info("ads: the ad network is ready");
            Queue([this] { _events.SdkInitialized.Raise(); });
        }
    }
    TickUnits(seconds);
    TickFullScreen(seconds);
    // Events raised by handlers (a reload) wait for the next tick.
    std::vector<std::function<void()>> due;
    // Swapping also keeps the loop below valid, as a handler may append to _queue while it runs.
    due.swap(_queue);
    for (const auto& event : due) event();
}

void RegisterSimulatedAdNetwork(engine::Services& services, const StandInContext& context) {
    static const engine::Settings EMPTY;
    // Shared ownership is required here, because EnsureOverlay calls weak_from_this.
    auto network = std::make_shared<SimulatedAdNetwork>(
        engine::AdSettings::Of(context.Settings ? *context.Settings : EMPTY));
    services.Register<engine::IAdNetwork>(network);
}

}  // namespace platform
