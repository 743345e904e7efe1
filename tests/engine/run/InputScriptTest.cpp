/*
 * Checks how JSON text becomes an InputScript and how faulty text is refused. Parse and Load
 * return the script, or nothing together with a ScriptError that holds a step number and a reason.
 * Steps count from 1, and 0 stands for a fault in the script as a whole or in its file. Valid
 * input is checked field by field, while a table of bad scripts runs through one parameterized
 * test that looks at the number, the reason and the printed form.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/TempDir.h"
#include "engine/run/InputScript.h"

namespace engine {
namespace {

TEST(InputScript, ParsesEveryKindOfStep) {
    // The three swipes differ in what they leave out: the second has no duration, and the third
    // has neither space nor duration, so the defaults show. A comment is accepted both on the
    // script and on a step.
    const char* text = R"({"comment": "the showcase", "steps": [
        {"waitFor": "level-loaded", "timeout": 10},
        {"wait": 1.5, "comment": "let the boards settle"},
        {"swipe": {"from": [-1.0, 2.0], "to": [1.0, 2.4], "space": "world", "duration": 0.25}},
        {"swipe": {"from": [100, 200], "to": [900, 200], "space": "screen"}},
        {"swipe": {"from": [0, 0], "to": [1, 1]}},
        {"tap": "NextButton"},
        {"pause": true},
        {"pause": false}]})";
    ScriptError error;
    auto script = InputScript::Parse(text, error);
    ASSERT_TRUE(script) << error.ToString();
    const auto& s = script->Steps;
    // This check is fatal because the lines below index up to s[7].
    ASSERT_EQ(s.size(), 8u);

    EXPECT_EQ(s[0].Kind, StepKind::WaitFor);
    EXPECT_EQ(s[0].Event, "level-loaded");
    EXPECT_FLOAT_EQ(s[0].Timeout, 10.0f);
    EXPECT_EQ(s[1].Kind, StepKind::Wait);
    EXPECT_FLOAT_EQ(s[1].Seconds, 1.5f);
    EXPECT_EQ(s[2].Kind, StepKind::Swipe);
    EXPECT_EQ(s[2].From, glm::vec2(-1.0f, 2.0f));
    EXPECT_EQ(s[2].To, glm::vec2(1.0f, 2.4f));
    EXPECT_EQ(s[2].Space, PointSpace::World);
    EXPECT_FLOAT_EQ(s[2].Duration, 0.25f);
    EXPECT_EQ(s[3].Space, PointSpace::Screen);
    EXPECT_FLOAT_EQ(s[3].Duration, InputScript::DEFAULT_SWIPE_DURATION) << "duration defaults";
    EXPECT_EQ(s[4].Space, PointSpace::World) << "space defaults to world";
    EXPECT_EQ(s[5].Kind, StepKind::Tap);
    EXPECT_EQ(s[5].Target, "NextButton");
    EXPECT_EQ(s[6].Kind, StepKind::Pause);
    EXPECT_TRUE(s[6].Pause);
    EXPECT_FALSE(s[7].Pause);
}

TEST(InputScript, EmptyStepListIsAValidScript) {
    ScriptError error;
    // An empty list is fine, whereas a missing steps key is refused in the table below.
    auto script = InputScript::Parse(R"({"steps": []})", error);
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->Steps.empty());
}

// One row of the table: the text, the step that must be blamed (0 for the whole script), and part
// of the expected reason, so the full wording may change without breaking the row.
struct BadScript {
    const char* text;
    int step;
    const char* reason;  // a fragment of the reason
};

// The fixture holds nothing of its own and only fixes the parameter type. Each row of the table
// runs as a separate test.
class InputScriptRejects : public testing::TestWithParam<BadScript> {};

TEST_P(InputScriptRejects, WithStepNumberAndReason) {
    const BadScript& bad = GetParam();
    ScriptError error;
    EXPECT_FALSE(InputScript::Parse(bad.text, error)) << bad.text;
    EXPECT_EQ(error.Step, bad.step) << error.ToString();
    EXPECT_NE(error.Reason.find(bad.reason), std::string::npos) << error.ToString();
    // Step 3 has to print as "step 3: ", and step 0 as "script: ".
    const std::string prefix = bad.step > 0 ? "step " + std::to_string(bad.step) + ": " : "script: ";
    EXPECT_EQ(error.ToString().rfind(prefix, 0), 0u) << error.ToString();
}

// The good steps around the bad one make sure the number points at the right step.
#define OK1 R"({"wait": 1}, )"
// Adjacent string literals are joined at compile time, so these macros can be placed in the middle
// of a script. Both end in a comma, so another step must follow. OK1 puts the bad step at number
// 2, OK2 at number 3.
#define OK2 OK1 R"({"tap": "Button"}, )"

// The rows begin with faults of the whole script, which expect step 0, and go on to faults of
// single steps. Misspelt names such as 'gaol' and 'tiemout' must be refused and not ignored, or a
// typing error would quietly change what a script does. A new row needs the step number that fits
// its prefix: 1 without a macro, 2 after OK1, 3 after OK2.
INSTANTIATE_TEST_SUITE_P(
    Table, InputScriptRejects,
    testing::Values(
        BadScript{R"({"steps": [)", 0, "not valid JSON"},
        BadScript{R"([{"wait": 1}])", 0, "must be an object"},
        BadScript{R"({"step": []})", 0, "unknown key 'step'"},
        BadScript{R"({})", 0, "'steps' must be a list"},
        BadScript{R"({"steps": {"wait": 1}})", 0, "'steps' must be a list"},
        BadScript{R"({"steps": [)" OK1 R"(3]})", 2, "must be an object"},
        BadScript{R"({"steps": [)" OK2 R"({}]})", 3, "no action"},
        BadScript{R"({"steps": [)" OK2 R"({"wait": 1, "tap": "A"}]})", 3, "more than one action"},
        BadScript{R"({"steps": [)" OK1 R"({"wait": -0.5}]})", 2, "wait must not be negative"},
        BadScript{R"({"steps": [)" OK1 R"({"wait": "1"}]})", 2, "wait must be a number"},
        BadScript{R"({"steps": [)" OK1 R"({"wait": 1, "timeout": 3}]})", 2, "unknown key 'timeout'"},
        BadScript{R"({"steps": [{"waitFor": "gaol", "timeout": 3}]})", 1, "unknown event 'gaol'"},
        BadScript{R"({"steps": [)" OK2 R"({"waitFor": "goal"}]})", 3, "'timeout' is missing"},
        BadScript{R"({"steps": [{"waitFor": "goal", "timeout": 0}]})", 1, "more than 0"},
        BadScript{R"({"steps": [{"waitFor": "goal", "timeout": 5, "tiemout": 1}]})", 1,
                  "unknown key 'tiemout'"},
        BadScript{R"({"steps": [)" OK1 R"({"swipe": {"from": [0, 0]}}]})", 2, "'to' is missing"},
        BadScript{R"({"steps": [{"swipe": {"from": [0], "to": [1, 1]}}]})", 1, "'from' must be [x, y]"},
        BadScript{R"({"steps": [{"swipe": {"from": [0, "a"], "to": [1, 1]}}]})", 1,
                  "'from' y must be a number"},
        BadScript{R"({"steps": [{"swipe": {"from": [0, 0], "to": [1, 1], "space": "pixels"}}]})", 1,
                  "'space'"},
        BadScript{R"({"steps": [{"swipe": {"from": [0, 0], "to": [1, 1], "duration": -1}}]})", 1, "negative"},
        BadScript{R"({"steps": [{"swipe": {"from": [0, 0], "to": [1, 1], "speed": 1}}]})", 1,
                  "unknown key 'speed'"},
        BadScript{R"({"steps": [{"swipe": [0, 0, 1, 1]}]})", 1, "swipe must be an object"},
        BadScript{R"({"steps": [)" OK2 R"({"tap": ""}]})", 3, "tap must be an object name"},
        BadScript{R"({"steps": [{"tap": 3}]})", 1, "tap must be an object name"},
        BadScript{R"({"steps": [{"tap": "A", "ifShown": "yes"}]})", 1, "'ifShown' must be true or false"},
        BadScript{R"({"steps": [)" OK1 R"({"pause": "yes"}]})", 2, "pause must be true or false"},
        BadScript{R"({"steps": [{"pause": true, "comment": 5}]})", 1, "'comment' must be a string"}));

TEST(InputScript, LoadReadsAFileAndNamesAnUnreadableOne) {
    test::TempDir dir;
    { std::ofstream(dir / "script.json") << R"({"steps": [{"wait": 2}]})"; }
    ScriptError error;
    // The stream above is a temporary, destroyed at the end of its statement. That flushes and
    // closes the file before it is read here.
    auto script = InputScript::Load(dir / "script.json", error);
    ASSERT_TRUE(script) << error.ToString();
    EXPECT_EQ(script->Steps.size(), 1u);

    EXPECT_FALSE(InputScript::Load(dir / "missing.json", error));
    // The fault concerns the file and not a step, so the number is 0, and the path has to be in
    // the reason.
    EXPECT_EQ(error.Step, 0);
    EXPECT_NE(error.Reason.find("missing.json"), std::string::npos) << error.ToString();
    // On some platforms a directory can be opened as a stream and fails only when read, so
    // checking the opening alone would not be enough.
    EXPECT_FALSE(InputScript::Load(dir.Path(), error)) << "a directory is not a script";
}

}  // namespace
}  // namespace engine
