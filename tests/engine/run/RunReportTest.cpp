/*
 * Checks the report made from a run's events: its JSON text, the outcome it names, its count of
 * cuts, and the writing to a file. Make takes the event list together with the frame count, end
 * time, step reached, timeout flag and an optional error. From the events it derives the outcome,
 * the level and stage in play, and the number of cuts. The JSON text is what Write puts on disk,
 * so the format test and the file test meet in ToJsonText.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "common/TempDir.h"
#include "engine/run/RunReport.h"

namespace engine {
namespace {

RunEvents Events(std::initializer_list<const char*> names) {
    RunEvents events;
    float time = 0.0f;
    // The time is raised before it is passed, so the events lie at 0.5, 1.0, 1.5 and so on, all in
    // level 1.
    for (const char* name : names) events.Add(name, time += 0.5f, 1, "Stage_001");
    return events;
}

TEST(RunReport, WritesTheDocumentedFormat) {
    RunEvents events;
    events.Add(RunEvents::LEVEL_LOADED, 1.0f / 60.0f, 3, "Stage_003");
    events.Add(RunEvents::CUT, 1.25f, 3, "Stage_003");
    events.Add(RunEvents::GOAL, 4.5f, 3, "Stage_003");
    events.Add(RunEvents::CLEAR_SCREEN, 4.5f, 3, "Stage_003");
    const RunReport report = RunReport::Make(events, 300, 5.0f, 4, false);

    // The whole text is compared, so key order, indentation and the final newline are part of the
    // format. The first time is 1/60 in the shortest form that fits a float. Widened to double, it
    // would print with more digits.
    const std::string expected = R"({
  "outcome": "goal",
  "level": 3,
  "stage": "Stage_003",
  "frames": 300,
  "time": 5.0,
  "cuts": 1,
  "step": 4,
  "events": [
    {
      "name": "level-loaded",
      "time": 0.016666668,
      "level": 3,
      "stage": "Stage_003"
    },
    {
      "name": "cut",
      "time": 1.25,
      "level": 3,
      "stage": "Stage_003"
    },
    {
      "name": "goal",
      "time": 4.5,
      "level": 3,
      "stage": "Stage_003"
    },
    {
      "name": "clear-screen",
      "time": 4.5,
      "level": 3,
      "stage": "Stage_003"
    }
  ]
}
)";
    EXPECT_EQ(report.ToJsonText(), expected);
}

TEST(RunReport, NamesTheLevelInPlayAtTheEndAndAnError) {
    RunEvents events;
    events.Add(RunEvents::GOAL, 3.0f, 1, "Stage_001");
    events.Add(RunEvents::LEVEL_LOADED, 4.0f, 2, "Stage_002");
    const auto json = nlohmann::json::parse(
        RunReport::Make(events, 10, 4.0f, 2, false, "step 2: tap: no UI element").ToJsonText());
    // The goal belongs to level 1, but level 2 was loaded after it, so level and stage follow the
    // later event while the outcome stays with the goal.
    EXPECT_EQ(json["level"], 2);
    EXPECT_EQ(json["stage"], "Stage_002");
    EXPECT_EQ(json["outcome"], "goal") << "the last of goal, dead, fell";
    EXPECT_EQ(json["error"], "step 2: tap: no UI element");

    const auto empty = nlohmann::json::parse(RunReport::Make(RunEvents(), 0, 0.0f, 0, false).ToJsonText());
    EXPECT_EQ(empty["outcome"], "none");
    EXPECT_EQ(empty["level"], 0);
    EXPECT_EQ(empty["stage"], "");
    // The check for an array matters because a JSON null also counts as empty.
    EXPECT_TRUE(empty["events"].is_array() && empty["events"].empty());
    // Without an error the key is left out altogether and not written as an empty string.
    EXPECT_FALSE(empty.contains("error"));
}

TEST(RunReport, OutcomeIsTheLastEndingEventOrTimeout) {
    struct Case {
        std::initializer_list<const char*> events;
        bool timedOut;
        const char* outcome;
    };
    // Only goal, dead and fell set the outcome, and the last of them wins: dead followed by goal
    // gives goal. Loads, cuts and screens do not change it, so a goal followed by a clear-screen
    // stays a goal. A timeout overrides everything, even a goal already reached.
    const Case cases[] = {
        {{}, false, "none"},
        {{"level-loaded", "cut", "clear-screen"}, false, "none"},
        {{"level-loaded", "goal", "clear-screen"}, false, "goal"},
        {{"dead", "fail-screen", "level-loaded", "goal"}, false, "goal"},
        {{"goal", "level-loaded", "fell"}, false, "fell"},
        {{"goal", "dead"}, false, "dead"},
        {{"goal"}, true, "timeout"},
        {{}, true, "timeout"},
    };
    for (const Case& c : cases) {
        const RunEvents events = Events(c.events);
        EXPECT_EQ(RunReport::OutcomeOf(events.Events(), c.timedOut), c.outcome)
            << testing::PrintToString(c.timedOut);
    }
}

TEST(RunReport, CountsCutEvents) {
    const RunReport report =
        RunReport::Make(Events({"cut", "level-loaded", "cut", "cut"}), 1, 1.0f, 0, false);
    EXPECT_EQ(report.Cuts, 3);
}

TEST(RunReport, WriteReplacesTheFileAndFailsCleanly) {
    test::TempDir dir;
    const RunReport report = RunReport::Make(Events({"goal"}), 60, 1.0f, 1, false);
    std::string error;
    { std::ofstream(dir / "report.json") << "an older, longer report that must not survive"; }
    // The file already exists with other text, so appending or refusing to overwrite would fail
    // here or in the comparison below.
    ASSERT_TRUE(report.Write(dir / "report.json", error)) << error;
    std::ifstream in(dir / "report.json");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), report.ToJsonText());

    // Write does not create missing folders. It returns false and puts the path into the error
    // text.
    EXPECT_FALSE(report.Write(dir / "no-such-dir" / "report.json", error));
    EXPECT_NE(error.find("no-such-dir"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
