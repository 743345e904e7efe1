// `zorvell verify-stages --set`: the change reaches every run of the judged
// stage, and one that names nothing in it stops the judge before any run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <tuple>
#include <vector>

#include "common/AssetRoot.h"
#include "tools/stages/VerifyStagesCommand.h"

namespace tools {
namespace {

// Runs the command in this process against the test assets and returns its exit code, standard
// output and error output. The argument pointers must stay valid during the call, which string
// literals do.
std::tuple<int, std::string, std::string> VerifyStages(std::vector<const char*> args) {
    ::setenv("ZORVELL_ASSETS", engine::test::AssetsDir().c_str(), 1);
    // The command name takes the place of argv[0].
    args.insert(args.begin(), "verify-stages");
    std::ostringstream out, err;
    const int code = VerifyStagesMain(static_cast<int>(args.size()), args.data(), {}, out, err);
    return {code, out.str(), err.str()};
}

// Judges the stage twice with arguments that differ only in --set, so the second verdict can be
// put down to the changed speed.
TEST(VerifyStagesSet, AFasterBoarFailsStage22AndTheShippedOnePasses) {
    const auto [shippedCode, shippedOut, shippedErr] =
        VerifyStages({"--stage", "22", "--baseline", "--jobs", "1"});
    EXPECT_EQ(shippedCode, 0) << shippedOut << shippedErr;

    const auto [code, out, err] =
        VerifyStages({"--stage", "22", "--baseline", "--jobs", "1", "--set", "Boar.Animal.speed=3"});
    // Code 1 means the stage was judged and failed; code 2, in the test below, means the judge
    // stopped before judging.
    EXPECT_EQ(code, 1) << err;
    EXPECT_NE(out.find("Stage_022  FAIL"), std::string::npos) << out;
    EXPECT_NE(out.find("the solution does not reach the goal: dead at"), std::string::npos) << out;
}

TEST(VerifyStagesSet, ASetThatNamesNothingOrIsNoSetStopsTheJudgeWithCode2) {
    // One case for each way to go wrong: a path to an object the stage does not have, a bare word
    // where JSON would need quotes, and a name with two parts where object path, component and
    // field are needed.
    const std::pair<const char*, const char*> cases[] = {
        {"Bor.Animal.speed=1",
         "--set: templates/Stages/Stage_022.json: object 'Stage_022': override "
         "'Bor.Animal.speed=1': no object 'Stage_022/Bor'"},
        {"Boar.Animal.speed=fast", "--set: 'Boar.Animal.speed=fast': the value is not JSON"},
        {"Boar.speed=1", "is not PATH.Component.field"},
    };
    for (const auto& [set, message] : cases) {
        const auto [code, out, err] = VerifyStages({"--stage", "22", "--baseline", "--set", set});
        EXPECT_EQ(code, 2) << set;
        EXPECT_NE(err.find(message), std::string::npos) << err;
        // The stage's name may appear in the error text, as in the first case, but a verdict line
        // would put it on standard output.
        EXPECT_EQ(out.find("Stage_022"), std::string::npos) << "no stage judged: " << out;
    }
}

}  // namespace
}  // namespace tools
