// The --trace CSV of a real stage played headless by its shipped solution,
// and --set laid over a real stage: what it changes in the loaded template
// and in the run, and the errors of one that names nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "common/AssetRoot.h"
#include "common/TempDir.h"
#include "engine/assets/Assets.h"
#include "engine/render/Screen.h"
#include "engine/run/RunSession.h"
#include "game/characters/Walker.h"
#include "game/hazards/Animal.h"
#include "host/CharacterTrace.h"
#include "host/GameHost.h"
#include "host/HeadlessLoop.h"
#include "host/StageOverrides.h"

namespace {

using engine::test::AssetsDir;

struct Row {
    std::vector<std::string> Cells;
    // Throws if the row is too short or the cell does not begin with a number, so it must not be
    // used on the state columns.
    double Number(std::size_t column) const { return std::stod(Cells.at(column)); }
};

struct Trace {
    std::vector<std::string> Header;
    std::vector<Row> Rows;
    engine::RunReport Report;

    // A missing column is recorded as a failure but does not stop the test. The 0 returned then
    // points at the first column, so later checks may fail as well.
    std::size_t Column(const std::string& name) const {
        for (std::size_t i = 0; i < Header.size(); ++i)
            if (Header[i] == name) return i;
        ADD_FAILURE() << "no column " << name;
        return 0;
    }
};

std::vector<std::string> SplitCsvLine(const std::string& line) {
    // Starts with one cell and opens another at each comma, so "a,,b" gives three cells with an
    // empty middle one, and an empty line gives one empty cell. Quotes have no special meaning.
    std::vector<std::string> cells(1);
    for (char c : line) {
        if (c == ',')
            cells.emplace_back();
        else
            cells.back().push_back(c);
    }
    return cells;
}

engine::FieldOverride Change(const char* text) {
    std::string error;
    auto change = engine::FieldOverride::Parse(text, error);
    // The ASSERT macros can only be used in functions returning void, so a text that does not
    // parse is recorded as a failure and a blank override is returned in its place.
    EXPECT_TRUE(change) << error;
    return change ? *change : engine::FieldOverride{};
}

// Stage `stage` played by its shipped solution in a fresh data directory, traced every `every` frames.
Trace PlayTraced(int stage, int every, std::vector<engine::FieldOverride> overrides = {}) {
    // Declared first and so destroyed last: the directory outlives the host that works in it.
    engine::test::TempDir dir("zorvell-trace");
    host::RunOptions options;
    options.Headless = true;
    options.Scene = "GameScene";
    options.Stage = stage;
    options.Overrides = std::move(overrides);
    host::RunInputs inputs;
    inputs.DataDir = dir.Path();
    inputs.AssetsDir = AssetsDir();
    engine::Screen::SetSize(options.Size);
    char name[32];
    // The stage number is padded to three digits, so stage 22 loads solutions/Stage_022.json.
    std::snprintf(name, sizeof name, "solutions/Stage_%03d.json", stage);
    engine::ScriptError error;
    auto script = engine::InputScript::Load(AssetsDir() / name, error);
    EXPECT_TRUE(script) << error.ToString();

    // The tracer writes into this stream from inside the block below, so the stream is declared
    // outside it and can still be read once the host is gone.
    std::ostringstream csv;
    Trace trace;
    {
        host::GameHost host(inputs, options);
        // Checked before the scene loads, so an override that does not fit the stage is reported
        // as such and not only through an odd run.
        EXPECT_TRUE(host::StageOverrideErrors(stage).empty());
        EXPECT_TRUE(host.GetEngine().LoadSceneNow("GameScene"));
        engine::RunSession run(host.GetEngine(), {std::move(script), 30.0f}, host.ScriptHooks());
        host::ScreenshotPlan shot;
        host::FrameStats stats;
        host::CharacterTrace tracer(csv, every);
        EXPECT_EQ(host::RunHeadlessLoop(host, run, 60, shot, stats, &tracer), 0);
        trace.Report = run.Report();
        const std::string text = csv.str();
        // The header takes one line that Rows does not count: 300 rows make 301 line ends.
        EXPECT_EQ(tracer.Rows() + 1, static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    }
    std::istringstream lines(csv.str());
    std::string line;
    // The first line is taken as the header. With no output at all, both the header and the rows
    // stay empty.
    if (std::getline(lines, line)) trace.Header = SplitCsvLine(line);
    while (std::getline(lines, line)) trace.Rows.push_back({SplitCsvLine(line)});
    return trace;
}

TEST(CharacterTrace, TheSolutionOfStage1HasARowPerFrameAndHisXGrowsWhileHeWalksToTheDoor) {
    const Trace trace = PlayTraced(1, 1);
    ASSERT_EQ(trace.Report.Outcome, "goal");
    EXPECT_EQ(trace.Header, (std::vector<std::string>{"frame", "time", "level", "cuts", "Player.x",
                                                      "Player.y", "Player.state"}));
    ASSERT_GT(trace.Rows.size(), 300u);
    const std::size_t x = trace.Column("Player.x"), state = trace.Column("Player.state");

    int cuts = 0;
    std::vector<std::string> states;
    for (std::size_t i = 0; i < trace.Rows.size(); ++i) {
        const Row& row = trace.Rows[i];
        ASSERT_EQ(row.Cells.size(), trace.Header.size());
        if (i > 0) {
            EXPECT_EQ(row.Number(0), trace.Rows[i - 1].Number(0) + 1) << "one row per frame";
        }
        // The column holds the cuts made since the previous row, not a running total, so the rows
        // have to be added up to match the report.
        cuts += static_cast<int>(row.Number(3));
        // Stores a state only when it changes, so walking, walking, falling, falling, standing
        // becomes walking, falling, standing.
        if (states.empty() || states.back() != row.Cells[state]) states.push_back(row.Cells[state]);
    }
    EXPECT_EQ(cuts, trace.Report.Cuts);
    EXPECT_EQ(cuts, 1);
    // He walks left, the cut drops him to the floor, he walks right to the door and stands there.
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states.front(), "walking");
    EXPECT_NE(std::find(states.begin(), states.end(), "falling"), states.end());
    EXPECT_EQ(states.back(), "standing");

    // The last stretch of walking before he stands: x grows at the walker's speed.
    std::size_t end = trace.Rows.size();
    while (end > 0 && trace.Rows[end - 1].Cells[state] != "walking") --end;
    // `end` is now one past the last walking row. The comparison reaches back to row `end` - 31,
    // so there must be at least that many rows before it.
    ASSERT_GT(end, 31u);
    const Row& last = trace.Rows[end - 1];
    const Row& before = trace.Rows[end - 31];
    // If he had started walking less than 30 rows before the end of the stretch, the distance
    // below would include another state and the speed would be wrong.
    ASSERT_EQ(before.Cells[state], "walking");
    EXPECT_GT(last.Number(x), before.Number(x));
    EXPECT_NEAR((last.Number(x) - before.Number(x)) / (last.Number(1) - before.Number(1)),
                zorvell::Walker::SPEED, 0.1);
}

TEST(CharacterTrace, EveryNthFrameKeepsTheFrameOfTheCutAndNamesEveryCharacter) {
    const Trace every = PlayTraced(22, 30);
    ASSERT_EQ(every.Report.Outcome, "goal");
    EXPECT_EQ(every.Header, (std::vector<std::string>{"frame", "time", "level", "cuts", "Player.x",
                                                      "Player.y", "Player.state", "Agent.x", "Agent.y",
                                                      "Agent.state", "Boar.x", "Boar.y", "Boar.state"}));
    int cuts = 0;
    // -1 means no cut found yet, so the loop below keeps the time of the first cut and ignores
    // later ones.
    float cutTime = -1.0f;
    for (const engine::RunEvent& event : every.Report.Events)
        if (event.Name == "cut" && cutTime < 0) cutTime = event.Time;
    bool cutRow = false;
    for (std::size_t i = 0; i < every.Rows.size(); ++i) {
        const Row& row = every.Rows[i];
        cuts += static_cast<int>(row.Number(3));
        if (row.Number(3) > 0) {
            cutRow = true;
            // The row may be off by one frame from the event. The small extra allows for rounding
            // in the printed time.
            EXPECT_NEAR(row.Number(1), cutTime, 1.0 / 60.0 + 1e-4);
        } else if (i > 0 && every.Rows[i - 1].Number(3) == 0) {
            // The gap is checked only between two rows without cuts. A cut adds a row of its own
            // between the regular ones, so a cut 17 frames after a regular row gives a gap of 17,
            // and the gap after it is not a full 30 either.
            EXPECT_EQ(static_cast<int>(row.Number(0) - every.Rows[i - 1].Number(0)), 30);
        }
    }
    // Without this, a trace with no cut row at all would pass the loop's time check unnoticed.
    EXPECT_TRUE(cutRow);
    EXPECT_EQ(cuts, every.Report.Cuts);
    // In this solution the boar drops onto the gunman and ends on the spikes.
    EXPECT_EQ(every.Rows.back().Cells[every.Column("Agent.state")], "dead");
    EXPECT_EQ(every.Rows.back().Cells[every.Column("Boar.state")], "dead");
}

TEST(StageOverrides, ASetChangesTheLoadedStageAndItsRunButNotTheFile) {
    const char* path = "Stages/Stage_022";
    // Loads the template on every call instead of keeping a pointer, so each check sees the
    // overrides laid at that moment. Returns null if the stage has no direct child named Boar.
    auto boar = [&]() -> const engine::GameObject* {
        const engine::GameObject* root = engine::Assets::LoadTemplate(path);
        for (const engine::Transform* child : root->GetTransform().Children())
            if (child->GetGameObject().Name() == "Boar") return &child->GetGameObject();
        return nullptr;
    };
    ASSERT_TRUE(host::CheckStageOverrides(AssetsDir(), 22, {}).empty());
    // The value in the stage file, checked first so that both the change to 0.5 and the return to
    // 1.8 below mean something.
    EXPECT_FLOAT_EQ(boar()->GetComponent<zorvell::Animal>()->speed, 1.8f);

    const std::vector<engine::FieldOverride> changes = {Change("Boar.Animal.speed=0.5"),
                                                        Change("Boar.transform.position=[-1,5,0]")};
    ASSERT_TRUE(host::CheckStageOverrides(AssetsDir(), 22, changes).empty());
    // The check above only reports errors. This call lays the changes over the stage, where they
    // stay until ClearStageOverrides.
    host::SetStageOverrides(22, changes);
    EXPECT_FLOAT_EQ(boar()->GetComponent<zorvell::Animal>()->speed, 0.5f);
    EXPECT_EQ(boar()->GetTransform().LocalPosition(), glm::vec3(-1, 5, 0));
    host::ClearStageOverrides();
    EXPECT_FLOAT_EQ(boar()->GetComponent<zorvell::Animal>()->speed, 1.8f);

    // Played: the boar starts high on the left, falls onto the walkway and the solution no longer clears.
    const Trace moved = PlayTraced(22, 1, changes);
    const std::size_t x = moved.Column("Boar.x"), y = moved.Column("Boar.y");
    // The first row is written once the run is under way, when the boar may already have moved a
    // little, hence the tolerance around its starting place.
    EXPECT_NEAR(moved.Rows.front().Number(x), -1.0, 0.05);
    EXPECT_NEAR(moved.Rows.front().Number(y), 5.0, 0.05);
    EXPECT_NE(moved.Report.Outcome, "goal");
}

TEST(StageOverrides, ASetThatNamesNothingOrHasAWrongValueIsAnErrorOfTheStageFile) {
    // One case for each part of "Object.Component.field=value" that can be wrong: the object, the
    // component, the field and the type of the value. All four are well formed and parse, so the
    // error has to come from comparing them with the stage.
    const std::pair<const char*, const char*> cases[] = {
        {"Bor.Animal.speed=1", "no object 'Stage_022/Bor'"},
        {"Boar.Board.LeftJoint=null", "no component 'Board'"},
        {"Boar.Animal.sped=1", "field 'sped': no such field"},
        {"Boar.Animal.speed=[1]", "field 'speed': expected a number"},
    };
    for (const auto& [text, message] : cases) {
        const std::vector<std::string> errors = host::CheckStageOverrides(AssetsDir(), 22, {Change(text)});
        ASSERT_EQ(errors.size(), 1u) << text;
        // rfind with start position 0 can match only at the beginning, so this demands that the
        // message starts with the stage file's path.
        EXPECT_EQ(errors.front().rfind("templates/Stages/Stage_022.json: ", 0), 0u) << errors.front();
        EXPECT_NE(errors.front().find(message), std::string::npos) << errors.front();
    }
    // Nothing stays laid over the stage after a failed check.
    EXPECT_TRUE(host::CheckStageOverrides(AssetsDir(), 22, {}).empty());
}

}  // namespace
