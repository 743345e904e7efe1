/*
 * Turns a run's events and closing counters into a plain record, then into JSON text or a file.
 * Make copies the events, so the report no longer depends on the sink. ToJsonText reads only the
 * record, and Write adds the file handling around it.
 */
#include "engine/run/RunReport.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/StdCompat.h"

namespace engine {

namespace {

// A float as the shortest decimal that reads back to it (0.016666668, not
// 0.01666666753590107), so the report shows the values the game used.
double Shortest(float value) {
    return ShortestDouble(value);
}

}  // namespace

std::string RunReport::OutcomeOf(const std::vector<RunEvent>& events, bool timedOut) {
    // A timeout outranks the events, even a goal already reached.
    if (timedOut) return OUTCOME_TIMEOUT;
    // Walking backwards makes the latest deciding event win: dead, goal, cut gives "goal", the
    // trailing cut being passed over.
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->Name == RunEvents::GOAL || it->Name == RunEvents::DEAD || it->Name == RunEvents::FELL)
            return it->Name;
    return OUTCOME_NONE;
}

RunReport RunReport::Make(const RunEvents& events, std::uint64_t frames, float time, int step, bool timedOut,
                          std::string error) {
    RunReport report;
    report.Outcome = OutcomeOf(events.Events(), timedOut);
    report.Level = events.Level();
    report.Stage = events.Stage();
    report.Frames = frames;
    report.Time = time;
    report.Cuts = static_cast<int>(events.Count(RunEvents::CUT));
    report.Events = events.Events();
    report.Step = step;
    report.Error = std::move(error);
    return report;
}

std::string RunReport::ToJsonText() const {
    // The ordered type keeps keys as inserted, so the order of these assignments is the order in
    // the text.
    nlohmann::ordered_json root;
    root["outcome"] = Outcome;
    root["level"] = Level;
    root["stage"] = Stage;
    root["frames"] = Frames;
    root["time"] = Shortest(Time);
    root["cuts"] = Cuts;
    root["step"] = Step;
    if (!Error.empty()) root["error"] = Error;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const RunEvent& e : Events) {
        nlohmann::ordered_json event;
        event["name"] = e.Name;
        event["time"] = Shortest(e.Time);
        event["level"] = e.Level;
        event["stage"] = e.Stage;
        if (!e.Kind.empty()) event["kind"] = e.Kind;
        list.push_back(std::move(event));
    }
    root["events"] = std::move(list);
    // Replace invalid UTF-8 (a stage name from a bad file) instead of throwing.
    return root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool RunReport::Write(const std::filesystem::path& file, std::string& error) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << ToJsonText();
    // Closing flushes the buffered text, so a write that fails only at the end still shows in the
    // check below. A failed open is caught by that same check.
    out.close();
    if (!out) {
        error = "cannot write report '" + file.string() + "'";
        return false;
    }
    return true;
}

}  // namespace engine
