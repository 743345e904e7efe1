/*
 * Judges a shipped stage by playing its solution, playing it again without input, and then
 * replaying the solution with changes. FindShippedStages pairs the files, VerifyStage makes the
 * two plain runs and returns early on a failure, and JudgeAtFingerScale splits the rest into parts
 * that ForkEach hands out. PlayPart measures one part and returns JSON, which is folded into the
 * one StageVerdict in the order of the parts. A stage passes exactly when the verdict's problem
 * list is empty, so a check fails a stage by adding a sentence there before the verdict is
 * finished.
 */
#include "tools/stages/StageVerifier.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sys/resource.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/run/RunEvents.h"
#include "game/core/RemoteConfigDataStore.h"
#include "tools/stages/StageMeasures.h"
#include "tools/stages/StageRun.h"
#include "tools/stages/StageWorkers.h"
#include "tools/stages/SwipePlan.h"

namespace tools {

namespace {

// Used both to parse file names and to build stage names, so the two directions stay in step.
constexpr const char* STAGE_PREFIX = "Stage_";
constexpr const char* SCRIPT_FIRST_EVENT = engine::RunEvents::LEVEL_LOADED;
constexpr const char* CONSENT_OK_BUTTON = "ConsentOkButton";

// All three conditions count: a tap on this button without the ifShown flag is not optional and is
// not skipped at the start of a script.
bool IsOptionalConsentTap(const engine::InputStep& step) {
    return step.Kind == engine::StepKind::Tap && step.IfShown && step.Target == CONSENT_OK_BUTTON;
}
/// Game seconds the no-input run waits for the level to load.
constexpr float LOAD_TIMEOUT = 10.0f;

// The id of "Stage_NNN.json" (three digits or more), or 0 when the name is not one.
int IdOfFileName(const std::filesystem::path& file) {
    // Each test returns 0 on a mismatch, and the caller drops 0. "Stage_007.json" gives 7, while
    // "Stage_07.json" has too few digits and "Stage_007b.json" has a letter.
    if (file.extension() != ".json") return 0;
    const std::string stem = file.stem().string();
    if (stem.rfind(STAGE_PREFIX, 0) != 0) return 0;
    const std::string digits = stem.substr(std::char_traits<char>::length(STAGE_PREFIX));
    if (digits.size() < 3 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    int id = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // The digits are already checked, so this catches a number too large for an int, which
    // from_chars reports as an error.
    if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
    return id;
}

// Calls back with the id and path of each regular file whose name holds a positive id. The
// directory gives no fixed order, so a caller that needs one must sort.
template <typename Each>
void ForEachStageFile(const std::filesystem::path& folder, Each each) {
    // With the error code, a folder that is missing or cannot be opened gives an empty range
    // instead of an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (const int id = IdOfFileName(entry.path()); id > 0 && entry.is_regular_file(ec))
            each(id, entry.path());
}

// "dead at 6.30 s", "fell at 4.10 s", "a waitFor gave up at 30.00 s", "no goal by 120.00 s".
std::string WhatHappened(const StageRunResult& run) {
    // The reasons are tried from the most specific to the least: a script error hides a death, and
    // a death hides a wait that gave up. The last line is what remains when the run simply ended
    // without a goal.
    const engine::RunReport& report = run.Report;
    if (!report.Error.empty()) return "the script stopped: " + report.Error;
    for (const char* end : {engine::RunEvents::DEAD, engine::RunEvents::FELL})
        if (const float time = run.TimeOf(end); time >= 0.0f) return fmt::format("{} at {:.2f} s", end, time);
    if (report.Outcome == engine::RunReport::OUTCOME_TIMEOUT)
        return fmt::format("a waitFor gave up at {:.2f} s (step {})", report.Time, report.Step);
    return fmt::format("no goal by {:.2f} s", report.Time);
}

// CPU seconds of this process and of its children that have ended (the
// processes that judged parts of a stage), user and system time.
double ProcessCpuSeconds() {
    // The totals count from the start of the process, so a caller subtracts an earlier reading. A
    // child's time appears here only after it has been waited for, so the second reading must come
    // after the parallel parts are done.
    double seconds = 0.0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        ::getrusage(who, &usage);
        for (const timeval& t : {usage.ru_utime, usage.ru_stime})
            seconds += static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    }
    return seconds;
}

// "1.23 s", or "none" for a negative figure.
std::string Seconds(float value) {
    // Times in the verdict use a negative value for "did not happen" or "not measured", and zero
    // is a real time.
    return value < 0.0f ? std::string("none") : fmt::format("{:.2f} s", value);
}

// The stage that the run's first "level-loaded" names, or empty.
std::string LoadedStage(const StageRunResult& run) {
    // Only the first load counts, as it tells which stage the game opened with; later loads do not
    // change the answer.
    for (const engine::RunEvent& event : run.Report.Events)
        if (event.Name == engine::RunEvents::LEVEL_LOADED) return event.Stage;
    return {};
}

}  // namespace

// Pads to three digits and does not cut longer ids: 7 gives "Stage_007" and 1234 gives
// "Stage_1234". VerifyStage compares this text with the stage name in the load event, so the
// format must match the game's.
std::string ShippedStage::Name() const {
    return fmt::format("{}{:03d}", STAGE_PREFIX, Id);
}

std::vector<ShippedStage> FindShippedStages(const std::filesystem::path& assetsDir) {
    // The map merges the two folders by id and keeps the ids ascending. An id found in just one
    // folder still gets an entry with the other path empty, which VerifyStage reports as a
    // problem.
    std::map<int, ShippedStage> stages;
    ForEachStageFile(assetsDir / "templates" / "Stages", [&](int id, const std::filesystem::path& file) {
        stages[id].Id = id;
        stages[id].Template = file;
    });
    ForEachStageFile(assetsDir / "solutions", [&](int id, const std::filesystem::path& file) {
        stages[id].Id = id;
        stages[id].Solution = file;
    });
    std::vector<ShippedStage> list;
    for (auto& [id, stage] : stages) list.push_back(std::move(stage));
    return list;
}

int DefaultOrderPosition(int id) {
    const std::vector<int> order = zorvell::RemoteConfigDataStore::DefaultStageIdList();
    const auto found = std::find(order.begin(), order.end(), id);
    // The index is shifted by one so that 0 stays free for "not in the order". With an order of 5,
    // 2, 9, id 9 gives 3 and id 4 gives 0.
    return found == order.end() ? 0 : static_cast<int>(found - order.begin()) + 1;
}

// A position of 0 takes the later, looser margins but is still judged on random play. Position 3
// needs 3.0 s, 0.5 s and 60 px with random play not judged; position 11 needs 3.0 s, 0.15 s and 40
// px with it judged; position 31 differs from 11 only in needing 2.0 s of reading time.
StageBars StageBars::AtPosition(int position) {
    const bool known = position > 0;
    StageBars bars;
    bars.ReadingTime = known && position <= 30 ? 3.0f : 2.0f;
    bars.TimingMargin = known && position <= 10 ? 0.5f : 0.15f;
    bars.PositionMargin = known && position <= 10 ? 60.0f : 40.0f;
    bars.JudgeRandomPlay = !(known && position <= 3);
    return bars;
}

std::string StageVerdict::Line(bool swipeSpans) const {
    std::string line = fmt::format("{}  {}  pos {:>3}  ", Name, Passed ? "ok  " : "FAIL", Position);
    if (GoalTime >= 0.0f)
        line += fmt::format(
            "goal {:.2f} s, {} cut{}; reading {}", GoalTime, Cuts, Cuts == 1 ? "" : "s",
            ReadingTime < 0.0f ? std::string("none (no death without input)") : Seconds(ReadingTime));
    // Figures that were not measured are left out instead of printed as zeros: no replays means no
    // jitter or random count, and a negative timing margin means the swipes were not measured.
    if (!Baseline && GoalTime >= 0.0f) {
        if (JitterRuns > 0) line += fmt::format("; jitter {}/{}", JitterClears, JitterRuns);
        if (!JitterFailures.empty())
            line += fmt::format(" (run{} {} failed)", JitterFailures.size() == 1 ? "" : "s",
                                fmt::join(JitterFailures, ", "));
        if (TimingMargin >= 0.0f)
            line += fmt::format(
                "; timing {:.2f} s (window {:.2f} s); position {:.0f} px (window {:.0f} px); "
                "first cut until {}",
                TimingMargin, TimingWindow, PositionMargin, PositionWindow, Seconds(FirstCutUntil));
        if (RandomRuns > 0) line += fmt::format("; random {}/{}", RandomClears, RandomRuns);
    }
    line += fmt::format("  ({} runs, {:.1f} cpu-s)", Runs, CpuSeconds);
    for (const std::string& problem : Problems) line += "\n    - " + problem;
    if (swipeSpans)
        for (const std::string& span : SwipeSpans) line += "\n    " + span;
    return line;
}

nlohmann::json StageVerdict::ToJson() const {
    // These keys are the ones FromJson reads. A new field has to be added in both places under the
    // same key, or it falls back to its default on the way back.
    return {{"id", Id},
            {"name", Name},
            {"position", Position},
            {"passed", Passed},
            {"problems", Problems},
            {"swipeSpans", SwipeSpans},
            {"baseline", Baseline},
            {"goalTime", GoalTime},
            {"cuts", Cuts},
            {"clearsWithoutInput", ClearsWithoutInput},
            {"readingTime", ReadingTime},
            {"swipes", Swipes},
            {"jitterRuns", JitterRuns},
            {"jitterClears", JitterClears},
            {"jitterFailures", JitterFailures},
            {"randomRuns", RandomRuns},
            {"randomClears", RandomClears},
            {"timingMargin", TimingMargin},
            {"timingWindow", TimingWindow},
            {"positionMargin", PositionMargin},
            {"positionWindow", PositionWindow},
            {"firstCutUntil", FirstCutUntil},
            {"runs", Runs},
            {"frames", Stats.Frames},
            {"workSeconds", Stats.WorkSeconds},
            {"cpuSeconds", CpuSeconds},
            {"wallSeconds", WallSeconds}};
}

// A missing key takes the same default as a fresh verdict, so times that were not measured stay
// negative instead of becoming 0. A key that is present with an unfitting type still throws.
StageVerdict StageVerdict::FromJson(const nlohmann::json& json) {
    StageVerdict v;
    v.Id = json.value("id", 0);
    v.Name = json.value("name", std::string());
    v.Position = json.value("position", 0);
    v.Passed = json.value("passed", false);
    v.Problems = json.value("problems", std::vector<std::string>{});
    v.SwipeSpans = json.value("swipeSpans", std::vector<std::string>{});
    v.Baseline = json.value("baseline", false);
    v.GoalTime = json.value("goalTime", -1.0f);
    v.Cuts = json.value("cuts", 0);
    v.ClearsWithoutInput = json.value("clearsWithoutInput", false);
    v.ReadingTime = json.value("readingTime", -1.0f);
    v.Swipes = json.value("swipes", 0);
    v.JitterRuns = json.value("jitterRuns", 0);
    v.JitterClears = json.value("jitterClears", 0);
    v.JitterFailures = json.value("jitterFailures", std::vector<int>{});
    v.RandomRuns = json.value("randomRuns", 0);
    v.RandomClears = json.value("randomClears", 0);
    v.TimingMargin = json.value("timingMargin", -1.0f);
    v.TimingWindow = json.value("timingWindow", -1.0f);
    v.PositionMargin = json.value("positionMargin", -1.0f);
    v.PositionWindow = json.value("positionWindow", -1.0f);
    v.FirstCutUntil = json.value("firstCutUntil", -1.0f);
    v.Runs = json.value("runs", 0);
    v.Stats.Frames = json.value("frames", std::uint64_t{0});
    v.Stats.WorkSeconds = json.value("workSeconds", 0.0);
    v.CpuSeconds = json.value("cpuSeconds", 0.0);
    v.WallSeconds = json.value("wallSeconds", 0.0);
    return v;
}

namespace {

// The replays of the full judgement fall into parts that need nothing of
// one another: the jittered replays, the random play, and each swipe's
// margins. Each part has its own replays (and so its own turn of load
// frames), so the figures do not depend on whether the parts run in turn or
// in parallel processes.
enum class PartKind { Jitter, Random, Swipe };
// One unit of work for ForkEach. The swipe index points into the plan's swipes and is read only
// for the Swipe kind.
struct Part {
    PartKind Kind;
    std::size_t Swipe = 0;
};

// Builds its own replays object, so nothing is carried over from another part. The no-input run
// supplies the camera scale and the play area. Returns the kind's own figures plus the runs,
// frames and work time, which the caller adds to the verdict.
nlohmann::json PlayPart(const Part& part, const SwipePlan& plan, const StageRunResult& idle,
                        const StageBars& bars, const VerifyDef& def, int stageId) {
    StageReplays replays(def, stageId, plan, idle.ReferencePixelsPerWorldUnit);
    nlohmann::json out;
    switch (part.Kind) {
        case PartKind::Jitter: {
            std::vector<int> failed;
            out["clears"] = replays.JitterClears(def.Replays, &failed);
            out["failed"] = failed;
            break;
        }
        case PartKind::Random:
            // The area is optional and is read unchecked here; JudgeAtFingerScale creates a Random
            // part only when the no-input run found one.
            out["clears"] = replays.RandomClears(def.Replays, *idle.Area);
            break;
        case PartKind::Swipe: {
            const float fps = static_cast<float>(plan.Fps);
            // The bar in whole frames, rounded up so that the probe reaches it. The small
            // subtraction keeps float error from adding a frame: 0.15 s at 60 frames per second
            // gives 9, not 10.
            const int timingProbe = static_cast<int>(std::ceil(bars.TimingMargin * fps - 1e-3f));
            const int positionProbe = static_cast<int>(std::ceil(bars.PositionMargin / POSITION_STEP_PIXELS));
            int after = TIMING_SEARCH_FRAMES;
            if (part.Swipe == 0) {  // far enough to see whether the first cut can wait for the reading time
                const int readFrames = static_cast<int>(std::ceil(bars.ReadingTime * fps - 1e-3f));
                // The search must be able to pass the reading-time bar, or a wide window would
                // look too short. With a bar of 3.0 s at 60 frames per second and a swipe starting
                // at frame 60, it needs 180 - 60 + 1 = 121 frames; the larger of this and the
                // usual limit is used.
                after = std::max(after, readFrames - plan.Swipes[0].StartFrame + 1);
            }
            const WindowEdges timing = replays.TimingWindow(part.Swipe, timingProbe, after);
            const WindowEdges across = replays.PositionWindow(part.Swipe, positionProbe);
            out["timing"] = {timing.Before, timing.After};
            out["across"] = {across.Before, across.After};
            break;
        }
    }
    out["runs"] = replays.Runs();
    out["frames"] = replays.Stats().Frames;
    out["work"] = replays.Stats().WorkSeconds;
    return out;
}

// Adds a swipe's windows (frames, and steps of POSITION_STEP_PIXELS) to the verdict.
void AddSwipeFigures(std::size_t index, WindowEdges timing, WindowEdges across, const SwipePlan& plan,
                     const StageBars& bars, StageVerdict& verdict) {
    const float fps = static_cast<float>(plan.Fps);
    // The margin is the smaller side and the window is both sides together. With 12 frames before
    // and 30 after at 60 frames per second, the margin is 0.2 s and the window 0.7 s.
    const float margin = static_cast<float>(std::min(timing.Before, timing.After)) / fps;
    const float window = static_cast<float>(timing.Before + timing.After) / fps;
    const float position = static_cast<float>(std::min(across.Before, across.After)) * POSITION_STEP_PIXELS;
    const float span = static_cast<float>(across.Before + across.After) * POSITION_STEP_PIXELS;
    const bool first = index == 0;
    // The verdict keeps the smallest figure over the swipes. The first swipe is stored without
    // comparing, because the fields start at -1 and no real margin is below that.
    if (first || margin < verdict.TimingMargin) verdict.TimingMargin = margin;
    if (first || window < verdict.TimingWindow) verdict.TimingWindow = window;
    if (first || position < verdict.PositionMargin) verdict.PositionMargin = position;
    if (first || span < verdict.PositionWindow) verdict.PositionWindow = span;
    // The solution's own start plus the room after it: a start at frame 60 with 90 frames to spare
    // at 60 frames per second gives 2.5 s.
    if (first) verdict.FirstCutUntil = static_cast<float>(plan.Swipes[0].StartFrame + timing.After) / fps;
    verdict.SwipeSpans.push_back(fmt::format(
        "swipe {}: starts {:.2f} s after the load; clears from {:.2f} s earlier to {:.2f} s later, and moved "
        "{:.0f} px "
        "back or {:.0f} px forward across",
        index + 1, static_cast<float>(plan.Swipes[index].StartFrame) / fps, timing.Before / fps,
        timing.After / fps, across.Before * POSITION_STEP_PIXELS, across.After * POSITION_STEP_PIXELS));
    // The tolerance lets a margin that equals the bar pass even when the division lands slightly
    // under it.
    if (margin < bars.TimingMargin - 1e-4f)
        verdict.Problems.push_back(
            fmt::format("swipe {}: timing margin {:.2f} s ({:.2f} s early, {:.2f} s late), "
                        "at least {:.2f} s needed",
                        index + 1, margin, timing.Before / fps, timing.After / fps, bars.TimingMargin));
    if (position < bars.PositionMargin - 1e-3f)
        verdict.Problems.push_back(
            fmt::format("swipe {}: position margin {:.0f} px ({:.0f} and {:.0f} px across), "
                        "at least {:.0f} px needed",
                        index + 1, position, across.Before * POSITION_STEP_PIXELS,
                        across.After * POSITION_STEP_PIXELS, bars.PositionMargin));
}

// The full judgement after the baseline passed: fills the figures and adds a problem per bar missed.
void JudgeAtFingerScale(const SwipePlan& plan, const StageRunResult& idle, const StageBars& bars,
                        const VerifyDef& def, int stageId, StageVerdict& verdict) {
    // A negative reading time means that nothing killed the player without input, so there is no
    // bar to miss.
    if (verdict.ReadingTime >= 0.0f && verdict.ReadingTime < bars.ReadingTime - 1e-4f)
        verdict.Problems.push_back(fmt::format("reading time {:.2f} s, at least {:.1f} s needed",
                                               verdict.ReadingTime, bars.ReadingTime));
    // The order of this list is also the order of the problems in the verdict: jitter, then the
    // swipes in turn, then random play.
    std::vector<Part> parts;
    if (def.Replays > 0) parts.push_back({PartKind::Jitter});
    if (def.Margins)
        for (std::size_t i = 0; i < plan.Swipes.size(); ++i) parts.push_back({PartKind::Swipe, i});
    if (def.Replays > 0 && idle.Area) parts.push_back({PartKind::Random});

    std::vector<nlohmann::json> results(parts.size());
    std::string lost;
    // The work callback may run in another process, so it hands its figures back as text and must
    // not write to the verdict. The second callback stores each text under its part's index, so
    // the order in which parts finish does not matter.
    ForkEach(
        parts.size(), def.Jobs,
        [&](std::size_t i) { return PlayPart(parts[i], plan, idle, bars, def, stageId).dump(); },
        [&](std::size_t i, const std::string& text) {
            // Text that does not parse becomes a discarded value instead of an exception. Like the
            // null left by a lost part, it is not an object and the loop below skips it.
            results[i] = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
        },
        [&](std::size_t, const std::string& why) { lost = why; });
    if (!lost.empty()) verdict.Problems.push_back("a part of the judgement was lost: " + lost);

    for (std::size_t i = 0; i < parts.size(); ++i) {
        const nlohmann::json& result = results[i];
        if (!result.is_object()) continue;
        verdict.Runs += result.value("runs", 0);
        verdict.Stats.Frames += result.value("frames", std::uint64_t{0});
        verdict.Stats.WorkSeconds += result.value("work", 0.0);
        switch (parts[i].Kind) {
            case PartKind::Jitter: {
                verdict.JitterRuns = def.Replays;
                verdict.JitterClears = result.value("clears", 0);
                verdict.JitterFailures = result.value("failed", std::vector<int>{});
                // Scales the bar from 20 replays to the number asked for, rounding up: 16 of 20
                // becomes (16 * 10 + 19) / 20 = 8 for 10 replays, and 3 for 3 replays, where the
                // exact share is 2.4.
                const int needed = (bars.JitterClearsNeeded * def.Replays + 19) / 20;
                if (verdict.JitterClears < needed)
                    verdict.Problems.push_back(fmt::format("finger jitter: {} of {} replays clear, {} needed",
                                                           verdict.JitterClears, verdict.JitterRuns, needed));
                break;
            }
            case PartKind::Swipe: {
                const auto timing = result.value("timing", std::vector<int>{0, 0});
                const auto across = result.value("across", std::vector<int>{0, 0});
                if (timing.size() == 2 && across.size() == 2)
                    AddSwipeFigures(parts[i].Swipe, {timing[0], timing[1]}, {across[0], across[1]}, plan,
                                    bars, verdict);
                // Compared once, at the last swipe, so this problem follows those of the single
                // swipes. The value itself comes from the first swipe, and a negative one means it
                // was not measured.
                if (parts[i].Swipe + 1 == plan.Swipes.size() && verdict.FirstCutUntil >= 0.0f &&
                    verdict.FirstCutUntil < bars.ReadingTime - 1e-4f)
                    verdict.Problems.push_back(
                        fmt::format("the first cut must come by {:.2f} s, before the "
                                    "reading time of {:.1f} s",
                                    verdict.FirstCutUntil, bars.ReadingTime));
                break;
            }
            case PartKind::Random: {
                verdict.RandomRuns = def.Replays;
                verdict.RandomClears = result.value("clears", 0);
                // Rounds down, so a small count is judged strictly: 5 of 20 becomes 2 for 10
                // replays and 0 for 3 replays.
                const int allowed = bars.RandomClearsAllowed * def.Replays / 20;
                // On stages where random play is not judged, the counts are still recorded for the
                // report but cannot fail the stage.
                if (bars.JudgeRandomPlay && verdict.RandomClears > allowed)
                    verdict.Problems.push_back(
                        fmt::format("random play: {} of {} replays clear, at most {} allowed",
                                    verdict.RandomClears, verdict.RandomRuns, allowed));
                break;
            }
        }
    }
    // No Random part was created in this case, so the missing area is reported here as a problem
    // of its own.
    if (def.Replays > 0 && !idle.Area)
        verdict.Problems.push_back("random play: the stage has no play area (no colliders)");
}

}  // namespace

// The shared base of the solution run, the no-input run and the camera-scale run in
// LoadStageSolution, so that a setting added here reaches all three. The last two replace the
// script and the time limit afterwards.
StageRunDef JudgedRun(const VerifyDef& def, int stageId, engine::InputScript script) {
    StageRunDef run;
    run.AssetsDir = def.AssetsDir;
    run.StageId = stageId;
    run.SkinId = def.SkinId;
    run.SettingsFile = def.SettingsFile;
    run.Overrides = def.Overrides;
    run.Script = std::move(script);
    run.Seconds = def.SolutionSeconds;
    run.StopAtOutcome = true;
    run.BuildDrawList = def.BuildDrawList;
    return run;
}

// Goes from cheap checks to costly ones: files, script, solution run, no-input run, then the
// replays. The time spent is recorded on the early returns too, since they all go through the
// finish helper.
StageVerdict VerifyStage(const ShippedStage& stage, const VerifyDef& def, int position) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const double cpuStart = ProcessCpuSeconds();
    StageVerdict verdict;
    verdict.Id = stage.Id;
    verdict.Name = stage.Name();
    // A position given by the caller wins; 0 or less falls back to the default order, which may
    // itself give 0.
    verdict.Position = position > 0 ? position : DefaultOrderPosition(stage.Id);
    verdict.Baseline = def.Baseline;
    auto finish = [&](std::string problem) {
        // The problem that ended the judgement goes to the front, so that Problem() returns it. An
        // empty text adds nothing, and the verdict then passes only if the earlier checks added no
        // problem either.
        if (!problem.empty()) verdict.Problems.insert(verdict.Problems.begin(), std::move(problem));
        verdict.Passed = verdict.Problems.empty();
        verdict.WallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        verdict.CpuSeconds = ProcessCpuSeconds() - cpuStart;
        return verdict;
    };

    // A stage listed only for its solution file gets a different message from one with neither
    // file.
    if (stage.Template.empty())
        return finish(stage.Solution.empty()
                          ? "no stage template (templates/Stages/" + verdict.Name + ".json)"
                          : std::string("a solution without a stage template"));
    if (stage.Solution.empty()) return finish("no solution script (solutions/" + verdict.Name + ".json)");
    engine::ScriptError scriptError;
    std::optional<engine::InputScript> script = engine::InputScript::Load(stage.Solution, scriptError);
    if (!script) return finish("solution script: " + scriptError.ToString());
    // A solution may open with the optional consent tap, which does nothing in a pre-accepted run.
    std::size_t first = 0;
    while (first < script->Steps.size() && IsOptionalConsentTap(script->Steps[first])) ++first;
    // The size is tested first, so an empty script, or one with nothing but consent taps, fails
    // here without reading past the end.
    if (first == script->Steps.size() || script->Steps[first].Kind != engine::StepKind::WaitFor ||
        script->Steps[first].Event != SCRIPT_FIRST_EVENT)
        return finish(std::string("the solution script must start by waiting for ") + SCRIPT_FIRST_EVENT +
                      " (after an optional {\"tap\": \"" + CONSENT_OK_BUTTON + "\", \"ifShown\": true})");

    StageRunDef run = JudgedRun(def, stage.Id, *script);
    const StageRunResult solved = PlayStage(run);
    ++verdict.Runs;
    if (!solved.Started) return finish("the game did not start: " + solved.Error);
    verdict.Stats = solved.Stats;
    verdict.Cuts = solved.Report.Cuts;
    // The load event is compared with the expected name because the game may open another stage,
    // and its figures would then be credited to this one.
    if (const std::string loaded = LoadedStage(solved); loaded != verdict.Name)
        return finish(loaded.empty() ? std::string("the stage never loaded")
                                     : "the stage did not load (" + loaded + " was played instead)");
    // Measured from the level load, not from the start of the run: a load at 1.2 s and a goal at
    // 8.7 s give 7.5 s.
    if (solved.Reached(engine::RunEvents::GOAL))
        verdict.GoalTime = solved.TimeOf(engine::RunEvents::GOAL) - solved.LevelStart();

    // A copy of the solution run with only the script and limit changed, so both runs use the same
    // settings, skin and overrides.
    StageRunDef idle = run;
    idle.Script.Steps = {engine::InputStep::WaitFor(SCRIPT_FIRST_EVENT, LOAD_TIMEOUT),
                         engine::InputStep::WaitFor(engine::RunEvents::GOAL, def.IdleSeconds)};
    // With the default 20 s of watching this is 31 s; the extra second lets both waits run out
    // before the run itself is cut off.
    idle.Seconds = LOAD_TIMEOUT + def.IdleSeconds + 1.0f;
    const StageRunResult untouched = PlayStage(idle);
    ++verdict.Runs;
    verdict.Stats.Frames += untouched.Stats.Frames;
    verdict.Stats.WorkSeconds += untouched.Stats.WorkSeconds;
    verdict.ClearsWithoutInput = untouched.Reached(engine::RunEvents::GOAL);
    // Without a death or fall in the watched time the reading time stays negative, which later
    // counts as no bar to miss.
    if (!verdict.ClearsWithoutInput && untouched.OutcomeTime() >= 0.0f)
        verdict.ReadingTime = untouched.OutcomeTime() - untouched.LevelStart();

    // Reported only after the no-input run, so a stage with a failing solution still shows its
    // reading time.
    if (verdict.GoalTime < 0.0f)
        return finish("the solution does not reach the goal: " + WhatHappened(solved));
    if (verdict.ClearsWithoutInput)
        return finish(fmt::format("clears without input (goal at {:.2f} s)",
                                  untouched.TimeOf(engine::RunEvents::GOAL) - untouched.LevelStart()));
    if (def.Baseline) return finish({});

    std::string planError;
    // Timed at the frame rate of the run just played, so that the plan's frame numbers fit the
    // replays.
    const std::optional<SwipePlan> plan = SwipePlan::From(*script, run.Fps, planError);
    if (!plan) return finish("the solution cannot be timed: " + planError);
    verdict.Swipes = static_cast<int>(plan->Swipes.size());
    // The no-input run is passed on for its camera scale and play area.
    JudgeAtFingerScale(*plan, untouched, StageBars::AtPosition(verdict.Position), def, stage.Id, verdict);
    return finish({});
}

}  // namespace tools
