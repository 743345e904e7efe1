/*
 * Samples the characters of the current stage and writes them as CSV rows. AfterFrame drives it
 * all: it counts new cut events, decides whether the frame gets a row, and collects samples
 * through Characters. The first row written fixes the columns through WriteHeader, and later rows
 * are matched to them by name. The state helpers test death first, then falling, then the
 * character's own motion.
 */
#include "host/CharacterTrace.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/run/RunEvents.h"
#include "game/characters/Player.h"
#include "game/characters/Walker.h"
#include "game/core/Stage.h"
#include "game/core/StageManager.h"
#include "game/hazards/Agent.h"
#include "game/hazards/Animal.h"

namespace host {

namespace {

// `object`'s path below `root` ("Ledge/Wolf"); its own name when `root` is not above it.
std::string PathUnder(const engine::GameObject& object, const engine::GameObject& root) {
    // Built from the object upward: "Wolf" becomes "Ledge/Wolf", and the walk stops at root
    // without adding its name. If the walk runs off the top, the partial path is dropped.
    std::string path = object.Name();
    for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
        if (&t->GetGameObject() == &root) return path;
        path = t->GetGameObject().Name() + "/" + path;
    }
    return object.Name();
}

// A CSV cell: quoted when it holds a comma, a quote or a line break.
std::string Cell(const std::string& text) {
    // Inside a quoted cell each quote is doubled, so a"b is written as "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The comparison is strict: a vertical speed of -1.0 is not falling, -1.1 is. An object with no
// body never counts as falling.
bool Falling(const engine::GameObject& object) {
    const engine::RigidBody* body = object.GetComponentInParent<engine::RigidBody>();
    return body && body->Velocity().y < -CharacterTrace::FALL_SPEED;
}

std::string PlayerState(const zorvell::Player& player) {
    if (player.IsDead().Value()) return "dead";
    if (Falling(player.GetGameObject())) return "falling";
    const zorvell::Walker* walker = player.GetGameObject().GetComponent<zorvell::Walker>();
    // A player without a Walker is reported as walking.
    return walker && !walker->IsWalking() ? "standing" : "walking";
}

std::string AgentState(const zorvell::Agent& agent) {
    if (agent.IsDead()) return "dead";
    if (Falling(agent.GetGameObject())) return "falling";
    return agent.Motion() == zorvell::Agent::AgentMotion::Fire ? "fire" : "idle";
}

std::string AnimalState(const zorvell::Animal& animal) {
    if (animal.IsDead()) return "dead";
    if (Falling(animal.GetGameObject())) return "falling";
    switch (animal.Motion()) {
        case zorvell::Animal::AnimalMotion::Chase:
            return "chase";
        case zorvell::Animal::AnimalMotion::Biting:
            return "biting";
        default:
            return "idle";
    }
}

}  // namespace

// Raising the interval to at least 1 keeps the modulo in AfterFrame from dividing by zero.
CharacterTrace::CharacterTrace(std::ostream& out, int every) : _out(out), _every(std::max(1, every)) {}

// The order of the three loops sets the column order. It also decides which of two characters with
// the same path is shown, because AfterFrame takes the first match.
std::vector<CharacterTrace::Sample> CharacterTrace::Characters(const engine::GameObject& root) {
    std::vector<Sample> samples;
    auto add = [&](const engine::Component& character, std::string state) {
        const glm::vec3 position = character.GetGameObject().GetTransform().Position();
        samples.push_back(
            {PathUnder(character.GetGameObject(), root), position.x, position.y, std::move(state)});
    };
    for (const zorvell::Player* player : root.GetComponentsInChildren<zorvell::Player>())
        add(*player, PlayerState(*player));
    for (const zorvell::Agent* agent : root.GetComponentsInChildren<zorvell::Agent>())
        add(*agent, AgentState(*agent));
    for (const zorvell::Animal* animal : root.GetComponentsInChildren<zorvell::Animal>())
        add(*animal, AnimalState(*animal));
    return samples;
}

void CharacterTrace::WriteHeader(const std::vector<Sample>& characters) {
    _out << "frame,time,level,cuts";
    for (const Sample& character : characters) {
        // Two characters of one path keep one column set: the first one's.
        if (std::find(_columns.begin(), _columns.end(), character.Name) != _columns.end()) continue;
        // The raw name is stored and only the output is quoted, so later lookups compare unescaped
        // names.
        _columns.push_back(character.Name);
        for (const char* field : {".x", ".y", ".state"}) _out << ',' << Cell(character.Name + field);
    }
    _out << '\n';
    _headerWritten = true;
}

void CharacterTrace::AfterFrame(const engine::Engine& engine, const engine::RunEvents& events) {
    int cuts = 0;
    // _eventsSeen is a cursor into the event list and moves on even when no row is written. A cut
    // is therefore counted in one call only, and the count belongs to a single frame only if this
    // runs after each one.
    const std::vector<engine::RunEvent>& posted = events.Events();
    for (; _eventsSeen < posted.size(); ++_eventsSeen)
        if (posted[_eventsSeen].Name == engine::RunEvents::CUT) ++cuts;

    zorvell::StageManager* manager = zorvell::StageManager::Singleton.Get();
    const zorvell::Stage* stage = manager ? manager->CurrentStage() : nullptr;
    if (!stage) return;
    // The counter advances only while a stage exists. With an interval of 3, stage frames 0, 3 and
    // 6 are due; a cut in frame 4 adds a row without shifting that schedule.
    const bool due = _tracedFrames++ % static_cast<std::uint64_t>(_every) == 0;
    if (!due && cuts == 0) return;

    const std::vector<Sample> characters = Characters(stage->GetGameObject());
    if (!_headerWritten) WriteHeader(characters);
    // The insert is reached only for names without a column, and succeeds once for each name, so
    // the warning is not repeated on every row.
    for (const Sample& character : characters)
        if (std::find(_columns.begin(), _columns.end(), character.Name) == _columns.end() &&
            _warned.insert(character.Name).second)
            engine::Log::Warning("trace: '{}' was not in the first level, so it has no columns",
                                 character.Name);

    const engine::FrameTime& clock = engine.Time();
    _out << fmt::format("{},{:.6f},{},{}", clock.frameCount, clock.time, events.Level(), cuts);
    // Going through the columns rather than the samples keeps each row aligned with the header. A
    // character with no sample still takes up its three cells.
    for (const std::string& column : _columns) {
        const auto found = std::find_if(characters.begin(), characters.end(),
                                        [&](const Sample& s) { return s.Name == column; });
        if (found == characters.end())
            _out << ",,,";
        else
            _out << fmt::format(",{:.4f},{:.4f},{}", found->X, found->Y, found->State);
    }
    _out << '\n';
    ++_rows;
}

}  // namespace host
