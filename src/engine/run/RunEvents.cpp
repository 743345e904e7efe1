/*
 * Finds the running engine's sink and appends events to one growing list, which can then be
 * searched and counted by name. The static posting calls look the sink up each time and do nothing
 * without one. The Add overloads all end in the five-argument form, the one place that stores an
 * event.
 */
#include "engine/run/RunEvents.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

const std::vector<std::string>& RunEvents::Names() {
    static const std::vector<std::string> NAMES{LEVEL_LOADED,  GOAL,
                                                DEAD,          FELL,
                                                CLEAR_SCREEN,  FAIL_SCREEN,
                                                CUT,           AD_SHOWN,
                                                AD_CLOSED,     AD_REWARD,
                                                AWARD_PANEL,   SKIN_UNLOCKED,
                                                CONSENT_SHOWN, CONSENT_ACCEPTED,
                                                RATING_DIALOG, NOTIFICATION_SCHEDULED};
    return NAMES;
}

RunEvents* RunEvents::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetServices().Get<RunEvents>() : nullptr;
}

void RunEvents::Post(std::string_view name, int level, std::string_view stage) {
    // Engine::Current() is reached only once a sink was found, which already needs a running
    // engine.
    if (RunEvents* sink = Current()) sink->Add(Engine::Current(), name, level, stage);
}

void RunEvents::PostKind(std::string_view name, std::string_view kind) {
    RunEvents* sink = Current();
    if (!sink) return;
    // Level and stage are taken from the latest event, so a post into an empty sink gets level 0
    // and an empty stage.
    const int level = sink->Level();
    const std::string stage = sink->Stage();
    sink->Add(name, Engine::Current().Time().time, level, stage, kind);
}

void RunEvents::Add(std::string_view name, float time, int level, std::string_view stage) {
    Add(name, time, level, stage, {});
}

void RunEvents::Add(std::string_view name, float time, int level, std::string_view stage,
                    std::string_view kind) {
    // The views are copied into strings, so callers may pass temporary text.
    _events.push_back(RunEvent{std::string(name), time, level, std::string(stage), std::string(kind)});
}

void RunEvents::Add(const Engine& engine, std::string_view name, int level, std::string_view stage) {
    Add(name, engine.Time().time, level, stage);
}

std::size_t RunEvents::Count(std::string_view name) const {
    return static_cast<std::size_t>(
        std::count_if(_events.begin(), _events.end(), [&](const RunEvent& e) { return e.Name == name; }));
}

std::size_t RunEvents::Find(std::string_view name, std::size_t from) const {
    // A start past the end skips the loop: with 3 events and `from` 5 the result is 3, the same as
    // for no match.
    for (std::size_t i = from; i < _events.size(); ++i)
        if (_events[i].Name == name) return i;
    return _events.size();
}

}  // namespace engine
