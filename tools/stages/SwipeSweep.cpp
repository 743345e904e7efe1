/*
 * Replays a solution many times with one swipe moved in time and sideways, and draws the outcomes
 * as a character grid. SweepSwipe turns the ranges into frame shifts and offsets, then hands each
 * row to ForkEach. PlayRow plays the row's cells and returns them as a string, which is also the
 * format sent through the worker's pipe. SweepCell picks the character for a run, and Text lays
 * the finished grid out with labels and a legend. A row's length must equal the number of offsets,
 * since that is how the parent recognizes a complete one.
 */
#include "tools/stages/SwipeSweep.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include "engine/run/RunEvents.h"
#include "tools/stages/StageWorkers.h"

namespace tools {

namespace {

// A finite float that fills all of `text`, or nothing.
std::optional<float> ParseNumber(std::string_view text) {
    float value = 0.0f;
    // from_chars does not accept a leading plus, which the labels printed here do carry.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing text such as "3s", and isfinite rejects "inf" and "nan",
    // which from_chars can parse.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "+40", "-200", "+12.5"; never "-0".
std::string OffsetLabel(float offset) {
    if (std::fabs(offset) < 1e-4f) offset = 0.0f;
    return fmt::format("{:+g}", offset);
}

// The row of `shift` frames, one character per offset.
std::string PlayRow(const StageSolution& solution, const VerifyDef& def, std::size_t index, int shift,
                    const std::vector<float>& offsets) {
    const PlannedSwipe& own = solution.Plan.Swipes[index];
    // The row is filled without playing anything, but at full width so that it still passes the
    // length check in SweepSwipe.
    if (own.StartFrame + shift < 0) return std::string(offsets.size(), SWEEP_BEFORE_LOAD);
    std::string row;
    for (const float offset : offsets) {
        // Each cell starts from a new copy of the plan, so shifts never add up from one cell to
        // the next.
        SwipePlan plan = solution.Plan;
        plan.Swipes[index].StartFrame = own.StartFrame + shift;
        plan.Swipes[index].Step = ShiftedAcross(own.Step, offset, solution.ReferencePixelsPerWorldUnit);
        const StageRunResult result = PlayStage(JudgedRun(def, solution.Stage.Id, plan.ToScript()));
        row += result.Started ? SweepCell(result) : SWEEP_SCRIPT_ERROR;
    }
    return row;
}

}  // namespace

std::vector<float> SweepRange::Values() const {
    std::vector<float> values;
    // Written as a negation so that a NaN step is refused as well.
    if (!(Step > 0.0f) || To < From) return values;
    const double span = (static_cast<double>(To) - From) / Step;
    // For -3 to 3 by 0.1f the span comes out just under 60, since 0.1f is slightly more than 0.1.
    // The small allowance lifts it to 60, giving 61 values with 3 included.
    const int count = static_cast<int>(std::floor(span + 1e-4)) + 1;
    // Each value is computed from `From` rather than from the one before, so rounding errors do
    // not pile up along the range.
    for (int i = 0; i < count && i < SWEEP_MAX_VALUES; ++i)
        values.push_back(static_cast<float>(static_cast<double>(From) + i * static_cast<double>(Step)));
    return values;
}

std::optional<SweepRange> SweepRange::Parse(std::string_view text, std::string& error) {
    const std::size_t first = text.find(':');
    // When the first colon is missing, `second` becomes npos too, so the one check below covers
    // none, one and too many colons.
    const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos || text.find(':', second + 1) != std::string_view::npos) {
        error = "'" + std::string(text) + "' is not FROM:TO:STEP";
        return std::nullopt;
    }
    const std::optional<float> from = ParseNumber(text.substr(0, first));
    const std::optional<float> to = ParseNumber(text.substr(first + 1, second - first - 1));
    const std::optional<float> step = ParseNumber(text.substr(second + 1));
    if (!from || !to || !step) {
        error = "'" + std::string(text) + "' is not FROM:TO:STEP (three numbers)";
        return std::nullopt;
    }
    if (*step <= 0.0f) {
        error = "'" + std::string(text) + "': STEP must be more than 0";
        return std::nullopt;
    }
    if (*to < *from) {
        error = "'" + std::string(text) + "': TO must not be less than FROM";
        return std::nullopt;
    }
    // Compared as a double, before any conversion to int that a huge range could overflow.
    // "0:999:1" has exactly 1000 values and passes; "0:1000:1" does not.
    if ((static_cast<double>(*to) - *from) / *step + 1.0 > SWEEP_MAX_VALUES) {
        error = fmt::format("'{}' has more than {} values", text, SWEEP_MAX_VALUES);
        return std::nullopt;
    }
    return SweepRange{*from, *to, *step};
}

char SweepCell(const StageRunResult& result) {
    switch (result.End()) {
        case RunEnd::Goal:
            return SWEEP_GOAL;
        case RunEnd::Dead: {
            const std::string cause = result.DeathCause();
            // Causes are matched by exact text; one that is not in the table falls through to
            // SWEEP_DEAD.
            for (const SweepDeath& death : SWEEP_DEATHS)
                if (cause == death.Cause) return death.Cell;
            return SWEEP_DEAD;
        }
        case RunEnd::Fell:
            return SWEEP_FELL;
        case RunEnd::Timeout:
            return SWEEP_TIMEOUT;
        case RunEnd::ScriptError:
            return SWEEP_SCRIPT_ERROR;
    }
    return SWEEP_LOST;
}

std::string SweepGrid::Text() const {
    const float fps = static_cast<float>(Fps);
    // Offsets right-aligned; each cell under its label's last character, the solution's in brackets.
    std::size_t width = 2;
    for (const float offset : Offsets) width = std::max(width, OffsetLabel(offset).size());
    // Leaves room for a space on either side of the widest label. It also keeps the unsigned
    // subtractions in `label` and `cell` from wrapping below zero.
    width += 2;
    auto label = [&](const std::string& text) {
        return std::string(width - 1 - text.size(), ' ') + text + " ";
    };
    // With "-200" as the widest label the width is 6: the character sits in column 5, under the
    // label's last digit, with or without brackets.
    auto cell = [&](char c, bool solution) {
        return solution ? std::string(width - 3, ' ') + "[" + c + "]" : std::string(width - 2, ' ') + c + " ";
    };
    std::string text = fmt::format(
        "{} swipe {} of {} (starts {:.2f} s after the load): {} start times x {} offsets, {} runs "
        "in {:.1f} s\n",
        StageName, Swipe, Swipes, static_cast<float>(StartFrame) / fps, FrameShifts.size(), Offsets.size(),
        Runs, WallSeconds);
    // As wide as the prefix of the rows below, 18 characters up to and including the bar, so a
    // change to one format needs the same change in the other.
    std::string header = "   shift   start |";
    for (const float offset : Offsets) header += label(OffsetLabel(offset));
    text += header + "  px across\n";
    for (std::size_t r = 0; r < Cells.size(); ++r) {
        // A SolutionRow of -1 equals no row index, so nothing is marked when the solution is
        // outside the grid.
        const bool solutionRow = static_cast<int>(r) == SolutionRow;
        std::string line = fmt::format("{}{:+7.2f} {:7.2f} |", solutionRow ? '>' : ' ',
                                       static_cast<float>(FrameShifts[r]) / fps,
                                       static_cast<float>(StartFrame + FrameShifts[r]) / fps);
        for (std::size_t c = 0; c < Cells[r].size(); ++c)
            line += cell(Cells[r][c], solutionRow && static_cast<int>(c) == SolutionColumn);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + "\n";
    }
    std::string deaths;
    // Built from the table SweepCell searches, so a new cause appears in the legend by itself.
    for (const SweepDeath& death : SWEEP_DEATHS) deaths += fmt::format("{} {}  ", death.Cell, death.Legend);
    text += "dead by: " + deaths + fmt::format("{} other\n", SWEEP_DEAD);
    text += fmt::format(
        "{} goal  {} fell  {} timeout (no goal, death or fall in time)  {} script error\n"
        "{} not played (before the load)  {} lost  [ ] the solution\n"
        "shift: s from the solution's start; start: s after the load; px across: + to the left of the "
        "swipe's travel\n",
        SWEEP_GOAL, SWEEP_FELL, SWEEP_TIMEOUT, SWEEP_SCRIPT_ERROR, SWEEP_BEFORE_LOAD, SWEEP_LOST);
    return text;
}

std::optional<SweepGrid> SweepSwipe(const StageSolution& solution, const VerifyDef& def,
                                    const SweepDef& sweep, std::string& error) {
    const int swipes = static_cast<int>(solution.Plan.Swipes.size());
    // Checked before the subtraction below turns the number, counted from 1, into an index.
    if (sweep.Swipe < 1 || sweep.Swipe > swipes) {
        error = fmt::format("{} has no swipe {}: its solution has {} swipe{}", solution.Stage.Name(),
                            sweep.Swipe, swipes, swipes == 1 ? "" : "s");
        return std::nullopt;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const std::size_t index = static_cast<std::size_t>(sweep.Swipe - 1);
    SweepGrid grid;
    grid.StageName = solution.Stage.Name();
    grid.Swipe = sweep.Swipe;
    grid.Swipes = swipes;
    grid.Fps = solution.Plan.Fps;
    grid.StartFrame = solution.Plan.Swipes[index].StartFrame;
    // At 60 fps, 0.1 s becomes 6 frames. Steps shorter than a frame can round to the same shift
    // and give repeated rows.
    for (const float time : sweep.Times.Values())
        grid.FrameShifts.push_back(static_cast<int>(std::lround(time * static_cast<float>(grid.Fps))));
    grid.Offsets = sweep.Offsets.Values();
    // Takes the first row with no shift, as rounding can produce several.
    for (std::size_t r = 0; r < grid.FrameShifts.size(); ++r)
        if (grid.FrameShifts[r] == 0 && grid.SolutionRow < 0) grid.SolutionRow = static_cast<int>(r);
    for (std::size_t c = 0; c < grid.Offsets.size(); ++c)
        if (std::fabs(grid.Offsets[c]) < 1e-3f && grid.SolutionColumn < 0)
            grid.SolutionColumn = static_cast<int>(c);
    // The solution's cell needs both its row and its column; with only one found, both are cleared
    // so that Text does not mark a row without a cell.
    if (grid.SolutionRow < 0 || grid.SolutionColumn < 0) grid.SolutionRow = grid.SolutionColumn = -1;

    // Every cell starts out as lost, so a row whose worker fails needs no handling and the failure
    // callback can stay empty.
    grid.Cells.assign(grid.FrameShifts.size(), std::string(grid.Offsets.size(), SWEEP_LOST));
    ForkEach(
        grid.FrameShifts.size(), sweep.Jobs,
        [&](std::size_t r) { return PlayRow(solution, def, index, grid.FrameShifts[r], grid.Offsets); },
        [&](std::size_t r, const std::string& row) {
            // Rows arrive in any order and go in by index; one of the wrong length is dropped and
            // stays marked as lost.
            if (row.size() == grid.Offsets.size()) grid.Cells[r] = row;
        },
        [](std::size_t, const std::string&) {});
    // Counted from the start frames, because a counter raised inside a forked child would not
    // reach this process. For a swipe starting at frame 60, a shift of -180 frames adds no runs.
    for (std::size_t r = 0; r < grid.FrameShifts.size(); ++r)
        if (solution.Plan.Swipes[index].StartFrame + grid.FrameShifts[r] >= 0)
            grid.Runs += static_cast<int>(grid.Offsets.size());
    grid.WallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return grid;
}

}  // namespace tools
