// The sweep of one swipe over start times and offsets on a shipped stage:
// the grid's shape, the solution's own cell a goal and marked, a death named
// by its cause, rows before the load left unplayed, the same grid from one
// process and from several; range parsing and the command's usage errors.

#include <gtest/gtest.h>

#include <sstream>
#include <tuple>

#include "common/AssetRoot.h"
#include "tools/stages/StageSolution.h"
#include "tools/stages/SwipeSweep.h"
#include "tools/stages/VerifyStagesCommand.h"

namespace tools {
namespace {

// Walks the shipped stages for the one with this id. On a miss ADD_FAILURE marks the test failed
// without ending it, since a fatal ASSERT cannot be used in a function that returns a value, and
// the caller goes on with a default stage.
ShippedStage Shipped(int id) {
    for (const ShippedStage& stage : FindShippedStages(engine::test::AssetsDir()))
        if (stage.Id == id) return stage;
    ADD_FAILURE() << "no shipped stage " << id;
    return {};
}

// Stage 19's second swipe (the trapdoor under the wolf and the gunman) moved
// 200 px to the right of its travel misses the trapdoor: the wolf bites him.
TEST(SwipeSweep, GridOfAShippedStageHasTheSolutionsGoalAtItsMarkedCell) {
    VerifyDef def;
    def.AssetsDir = engine::test::AssetsDir();
    std::string error;
    const std::optional<StageSolution> solution = LoadStageSolution(Shipped(19), def, error);
    ASSERT_TRUE(solution) << error;
    SweepDef sweep;
    sweep.Swipe = 2;
    // From, to and step in seconds: three rows at -0.1, 0 and +0.1 s. The frame shifts expected
    // below, -6, 0 and 6, are these times at 60 frames per second.
    sweep.Times = {-0.1f, 0.1f, 0.1f};
    // Three columns at -200, -100 and 0 px. The range ends at 0, so the solution's own offset is
    // the last column, not the middle one.
    sweep.Offsets = {-200.0f, 0.0f, 100.0f};
    sweep.Jobs = 3;

    const std::optional<SweepGrid> grid = SweepSwipe(*solution, def, sweep, error);
    ASSERT_TRUE(grid) << error;
    EXPECT_EQ(grid->FrameShifts, (std::vector<int>{-6, 0, 6}));
    EXPECT_EQ(grid->Offsets, (std::vector<float>{-200.0f, -100.0f, 0.0f}));
    // Fatal, because the checks below index the rows directly.
    ASSERT_EQ(grid->Cells.size(), 3u);
    for (const std::string& row : grid->Cells) EXPECT_EQ(row.size(), 3u);
    // Row 1 is the zero time shift and column 2 the zero offset, so this cell replays the solution
    // unchanged and has to be a goal.
    EXPECT_EQ(grid->SolutionRow, 1);
    EXPECT_EQ(grid->SolutionColumn, 2);
    EXPECT_EQ(grid->Cells[1][2], SWEEP_GOAL);
    // Column 0 is the -200 px offset, and the death is expected at all three start times. The
    // cells at -100 px and the shifted ones at 0 px are not pinned to an outcome.
    for (const std::string& row : grid->Cells) EXPECT_EQ(row[0], 'A') << "bitten by the wolf";
    // Three rows by three columns, all of them played.
    EXPECT_EQ(grid->Runs, 9);
    const std::string text = grid->Text();
    // In the printed grid the solution's row carries the > mark and its cell stands in brackets;
    // the legend explains the letters that occur.
    EXPECT_NE(text.find(">  +0.00    4.43 |"), std::string::npos) << text;
    EXPECT_NE(text.find("[G]"), std::string::npos) << text;
    EXPECT_NE(text.find("A animal"), std::string::npos) << text;

    // Only the number of processes changes, so a difference in the cells could come only from how
    // the runs are shared out or gathered.
    sweep.Jobs = 1;
    const std::optional<SweepGrid> alone = SweepSwipe(*solution, def, sweep, error);
    ASSERT_TRUE(alone) << error;
    EXPECT_EQ(alone->Cells, grid->Cells) << "the same grid in one process";

    // Stage 30's only swipe starts 1.60 s after the load: 2 s earlier is before it.
    const std::optional<StageSolution> early = LoadStageSolution(Shipped(30), def, error);
    ASSERT_TRUE(early) << error;
    sweep.Swipe = 1;
    // From -2 to 0 s in steps of 2 s gives two rows, and the offsets from 0 to 0 give a single
    // column, so the grid is two rows of one character.
    sweep.Times = {-2.0f, 0.0f, 2.0f};
    sweep.Offsets = {0.0f, 0.0f, 1.0f};
    const std::optional<SweepGrid> before = SweepSwipe(*early, def, sweep, error);
    ASSERT_TRUE(before) << error;
    // The first row would start the swipe at 1.60 - 2.00 = -0.40 s, before the load, and is shown
    // as a dash. The second is the solution as it stands.
    EXPECT_EQ(before->Cells, (std::vector<std::string>{"-", "G"}));
    // The unplayed cell does not count as a run.
    EXPECT_EQ(before->Runs, 1);

    // Swipes are numbered from 1, so 2 is the first number past the end of this one-swipe
    // solution. The sweep returns nothing and puts the reason in the error.
    sweep.Swipe = 2;
    EXPECT_FALSE(SweepSwipe(*early, def, sweep, error));
    EXPECT_EQ(error, "Stage_030 has no swipe 2: its solution has 1 swipe");
}

TEST(SweepRange, ParsesFromToStepAndRejectsTheRest) {
    struct Case {
        const char* text;
        std::size_t values = 0;  // 0: rejected
        float first = 0.0f;
        float last = 0.0f;
    };
    // Both ends count when the step lands on them: -3:3:0.1 gives 6 / 0.1 + 1 = 61 values.
    // Otherwise the range stops short: +1:2.5:1 gives 1 and 2, as 3 would pass 2.5. A range of
    // 1000 values is accepted and one of 1001 is not, and the step must be above zero.
    for (const Case& c :
         {Case{"-3:3:0.1", 61, -3.0f, 3.0f}, Case{"-200:200:40", 11, -200.0f, 200.0f},
          Case{"0:0:1", 1, 0.0f, 0.0f}, Case{"+1:2.5:1", 2, 1.0f, 2.0f}, Case{"0:999:1", 1000, 0.0f, 999.0f},
          Case{"0:1000:1", 0}, Case{"1:0:1", 0}, Case{"0:1:0", 0}, Case{"0:1:-1", 0}, Case{"0:1", 0},
          Case{"0:1:1:1", 0}, Case{"a:1:1", 0}, Case{"0:1:1x", 0}, Case{"::", 0}, Case{"", 0},
          Case{"0:inf:1", 0}}) {
        std::string error;
        const std::optional<SweepRange> range = SweepRange::Parse(c.text, error);
        // A rejected range must quote the text it was given, so that a user can see which argument
        // was wrong.
        if (c.values == 0) {
            EXPECT_FALSE(range) << c.text;
            EXPECT_NE(error.find(c.text), std::string::npos) << c.text << ": " << error;
            continue;
        }
        ASSERT_TRUE(range) << c.text << ": " << error;
        const std::vector<float> values = range->Values();
        // The size is settled with a fatal check first, because front and back of an empty vector
        // are undefined.
        ASSERT_EQ(values.size(), c.values) << c.text;
        EXPECT_FLOAT_EQ(values.front(), c.first) << c.text;
        // Steps such as 0.1 have no exact float value, so the last of 61 values may miss 3 by a
        // little; hence an absolute tolerance here.
        EXPECT_NEAR(values.back(), c.last, 1e-4f) << c.text;
    }
}

// Runs the whole command in this process for each case and expects exit code 2 with a message that
// names the problem.
TEST(VerifyStagesCommand, BadSweepAndJitterRunArgumentsAreUsageErrors) {
    ::setenv("ZORVELL_ASSETS", engine::test::AssetsDir().c_str(), 1);
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    // The limits come from the stage and from the other options: stage 19 has 3 swipes, so 4 is
    // refused, and --replays 2 lowers the highest jitter run from 20 to 2, so 3 is refused. In the
    // last case the options fit together and it is the script file that cannot be written, which
    // gives code 2 as well.
    for (const Case& c : std::vector<Case>{
             {{"--stage", "19", "--sweep", "4"}, "--sweep 4: Stage_019's solution has 3 swipes"},
             {{"--sweep", "1"}, "--sweep needs exactly one --stage ID"},
             {{"--stage", "19", "--stage", "20", "--sweep", "1"}, "--sweep needs exactly one --stage ID"},
             {{"--stage", "19", "--sweep", "1", "--sweep-times", "3:-3:0.1"}, "--sweep-times: '3:-3:0.1'"},
             {{"--stage", "19", "--sweep", "1", "--sweep-offsets", "0:40"}, "--sweep-offsets: '0:40'"},
             {{"--stage", "19", "--sweep-times", "0:1:0.1"}, "need --sweep K"},
             {{"--stage", "19", "--sweep", "0"}, "--sweep"},
             {{"--stage", "19", "--sweep", "1", "--jitter-run", "1"}, "do not go together"},
             {{"--stage", "19", "--jitter-run", "21"},
              "--jitter-run 21: the jitter check plays runs 1 to 20"},
             {{"--stage", "19", "--jitter-run", "3", "--replays", "2"}, "plays runs 1 to 2"},
             {{"--jitter-run", "1"}, "--jitter-run needs exactly one --stage ID"},
             {{"--stage", "19", "--write-script", "x.json"}, "--write-script needs --jitter-run N"},
             {{"--stage", "19", "--jitter-run", "1", "--write-script", "/no/such/dir/x.json"},
              "cannot write the script /no/such/dir/x.json"},
         }) {
        // The command expects its own name as argv[0], so it goes in ahead of the case's
        // arguments.
        std::vector<const char*> args{"verify-stages"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Fresh streams for each case, so a message left by an earlier one cannot satisfy the
        // search below.
        std::ostringstream out, err;
        const int code = VerifyStagesMain(static_cast<int>(args.size()), args.data(), {}, out, err);
        EXPECT_EQ(code, 2) << c.says;
        EXPECT_NE(err.str().find(c.says), std::string::npos)
            << "wanted: " << c.says << "\ngot: " << err.str();
    }
    ::unsetenv("ZORVELL_ASSETS");
}

}  // namespace
}  // namespace tools
