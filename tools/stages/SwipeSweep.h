#pragma once
// The outcome of one swipe of a solution moved over a grid: rows of start
// times around its own, columns of offsets across its direction, every
// other swipe unchanged. Behind `zorvell verify-stages --stage ID --sweep K`.
//
//   tools::SweepDef sweep;                       // ±3 s by 0.1 s, ±200 px by 40
//   sweep.Swipe = 2;
//   std::optional<tools::SweepGrid> grid = tools::SweepSwipe(solution, def, sweep, error);
//   std::cout << grid->Text();
//
// Each cell is one run from a fresh start, as the judge plays the solution
// itself, so the solution's own cell is its goal. Rows are played in
// parallel worker processes (StageWorkers.h); the grid is the same for any
// number of them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/stages/StageRun.h"
#include "tools/stages/StageSolution.h"
#include "tools/stages/StageVerifier.h"

namespace tools {

/// The most values a sweep range may have.
inline constexpr int SWEEP_MAX_VALUES = 1000;

/// Evenly spaced values FROM, FROM + STEP, … up to TO (included when a step lands on it).
struct SweepRange {
    float From = 0.0f;
    float To = 0.0f;
    float Step = 1.0f;

    /// The values, ascending.
    std::vector<float> Values() const;
    /// "FROM:TO:STEP", with FROM ≤ TO and STEP > 0, at most SWEEP_MAX_VALUES values; nothing (and
    /// `error` says why) otherwise.
    static std::optional<SweepRange> Parse(std::string_view text, std::string& error);
};

struct SweepDef {
    /// The swipe swept, from 1 in the solution's order.
    int Swipe = 1;
    /// Start times relative to the swipe's own, seconds (rounded to frames).
    SweepRange Times{-3.0f, 3.0f, 0.1f};
    /// Offsets across the swipe's direction, reference-screen px (positive: to the left of its travel).
    SweepRange Offsets{-200.0f, 200.0f, 40.0f};
    /// Rows played at once, each in its own process.
    int Jobs = 1;
};

/// One cell's character.
inline constexpr char SWEEP_GOAL = 'G';
/// Dead, by what the "dead" event names; SWEEP_DEAD for anything else.
inline constexpr char SWEEP_DEAD = 'D';
struct SweepDeath {
    /// The "dead" event's kind, its cell, and the word in the legend.
    const char* Cause;
    char Cell;
    const char* Legend;
};
inline constexpr SweepDeath SWEEP_DEATHS[] = {{"Saw", 'S', "saw"},       {"Needle", 'N', "spikes"},
                                              {"Fire", 'X', "fire"},     {"Bomb", 'B', "bomb"},
                                              {"Bullet", 'U', "bullet"}, {"Animal", 'A', "animal"}};
inline constexpr char SWEEP_FELL = 'F';
inline constexpr char SWEEP_TIMEOUT = 'T';
inline constexpr char SWEEP_SCRIPT_ERROR = 'E';
/// Not played: the swipe would start before the level load.
inline constexpr char SWEEP_BEFORE_LOAD = '-';
/// The process that played the row was lost.
inline constexpr char SWEEP_LOST = '?';

/// The character of a run's end (for a death, of its cause).
char SweepCell(const StageRunResult& result);

struct SweepGrid {
    std::string StageName;
    /// The swipe swept (from 1), the solution's swipes, and the swipe's own start after the load, frames.
    int Swipe = 0;
    int Swipes = 0;
    int StartFrame = 0;
    int Fps = 60;
    /// Row shifts of the start, frames, and column offsets, reference px.
    std::vector<int> FrameShifts;
    std::vector<float> Offsets;
    /// One string per row, one character per column.
    std::vector<std::string> Cells;
    /// The solution's own cell (no shift, no offset); -1 when the grid leaves it out.
    int SolutionRow = -1;
    int SolutionColumn = -1;
    /// Runs played and the wall-clock seconds they took.
    int Runs = 0;
    double WallSeconds = 0.0;

    /// A title line, a header of offsets, a row per start time (the solution's marked), and the legend.
    std::string Text() const;
};

/// Plays the grid of `sweep` on `solution`; nothing when the swipe is not one of the solution's
/// (`error` says so).
std::optional<SweepGrid> SweepSwipe(const StageSolution& solution, const VerifyDef& def,
                                    const SweepDef& sweep, std::string& error);

}  // namespace tools
