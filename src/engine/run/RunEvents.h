#pragma once
// The run-event sink: the game posts named moments of play (a level loaded,
// the goal reached, the player dead, a board cut ...) with the game time, the
// level in play and its stage name. Input scripts wait for them and the run
// report lists them, so a headless run can tell what happened.
//
//   // game code, anywhere on the main thread:
//   engine::RunEvents::Post(engine::RunEvents::GOAL, level, stageName);
//
//   // the app (or a test) installs one sink per engine:
//   engine.GetServices().Register<engine::RunEvents>(std::make_shared<engine::RunEvents>());
//
// Posting with no sink installed does nothing. Times are game time (the
// engine's scaled time, or the fixed step's own time inside a step), so the
// same script gives the same events on every headless run.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

/// One posted event.
struct RunEvent {
    /// Event name ("goal", "cut" ...).
    std::string Name;
    /// Game time of the post, seconds.
    float Time = 0.0f;
    /// Level in play (1 for the first level; 0 when the game has none yet).
    int Level = 0;
    /// Stage name of that level ("Stage_007"; empty when none).
    std::string Stage;
    /// What kind of thing the event is about ("interstitial", "rewarded", "banner", "mrec"); empty when none.
    std::string Kind{};
    bool operator==(const RunEvent&) const = default;
};

/// Ordered record of the run's events; one per engine, kept in its Services.
class RunEvents {
public:
    static constexpr const char* LEVEL_LOADED = "level-loaded";
    static constexpr const char* GOAL = "goal";
    static constexpr const char* DEAD = "dead";
    /// The player fell through the bottom line.
    static constexpr const char* FELL = "fell";
    static constexpr const char* CLEAR_SCREEN = "clear-screen";
    static constexpr const char* FAIL_SCREEN = "fail-screen";
    /// A board was cut (one per board).
    static constexpr const char* CUT = "cut";
    /// An ad came on screen (with its kind).
    static constexpr const char* AD_SHOWN = "ad-shown";
    /// An ad left the screen (with its kind).
    static constexpr const char* AD_CLOSED = "ad-closed";
    /// A rewarded ad was watched to the end (kind "rewarded").
    static constexpr const char* AD_REWARD = "ad-reward";
    /// The skin award panel opened.
    static constexpr const char* AWARD_PANEL = "award-panel";
    /// A skin was granted (kind: the skin's id).
    static constexpr const char* SKIN_UNLOCKED = "skin-unlocked";
    /// The consent screen came up and holds the game.
    static constexpr const char* CONSENT_SHOWN = "consent-shown";
    /// The player accepted on the consent screen.
    static constexpr const char* CONSENT_ACCEPTED = "consent-accepted";
    /// The rating dialog came on screen.
    static constexpr const char* RATING_DIALOG = "rating-dialog";
    /// One reminder notification was scheduled.
    static constexpr const char* NOTIFICATION_SCHEDULED = "notification-scheduled";

    /// Every event name the game posts, in the order above.
    static const std::vector<std::string>& Names();

    /// The sink of the running engine, or null when none is installed.
    static RunEvents* Current();
    /// Posts to the current sink at the current game time; nothing without a sink.
    static void Post(std::string_view name, int level, std::string_view stage);
    /// Posts an event of `kind` for the level and stage the run last heard of.
    static void PostKind(std::string_view name, std::string_view kind);

    /// Records an event; `time` in game seconds.
    void Add(std::string_view name, float time, int level, std::string_view stage);
    /// Records an event at `engine`'s current game time.
    void Add(const Engine& engine, std::string_view name, int level, std::string_view stage);
    /// Records an event with a kind.
    void Add(std::string_view name, float time, int level, std::string_view stage, std::string_view kind);

    /// Every event so far, in posting order.
    const std::vector<RunEvent>& Events() const { return _events; }
    /// Number of events named `name`.
    std::size_t Count(std::string_view name) const;
    /// Index of the first event named `name` at or after index `from`, or Events().size().
    std::size_t Find(std::string_view name, std::size_t from = 0) const;
    /// Level and stage of the latest event (the level in play as far as the run knows).
    int Level() const { return _events.empty() ? 0 : _events.back().Level; }
    std::string Stage() const { return _events.empty() ? std::string() : _events.back().Stage; }

private:
    std::vector<RunEvent> _events;
};

}  // namespace engine
