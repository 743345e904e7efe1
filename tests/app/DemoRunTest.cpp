// The headless demo plays the first stage with its shipped solution and
// clears it; a solution it cannot read is a clear error, not a silent run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/AppMain.h"
#include "common/AssetRoot.h"
#include "common/TempDir.h"

namespace app {
namespace {

using engine::test::AssetsDir;

struct Invocation {
    int code = -1;
    std::string out, err;
};

// The variable is process-wide, so it is changed only around the AppMain call and then put back;
// otherwise later tests in the same binary would read this test's assets through AssetsDir().
Invocation Demo(const std::filesystem::path& assets, const std::filesystem::path& data) {
    const std::string dataDir = data.string();
    const char* argv[] = {"zorvell", "--headless", "--demo", "--data-dir", dataDir.c_str()};
    std::ostringstream out, err;
    // The assets folder comes from the environment first, as in the app.
    const char* previous = std::getenv("ZORVELL_ASSETS");
    // Copied before setenv runs, since the text getenv points to may be changed by it. From here
    // on `previous` only tells whether the variable was set at all.
    const std::string saved = previous ? previous : "";
    ::setenv("ZORVELL_ASSETS", assets.c_str(), 1);
    Invocation result;
    result.code = AppMain(static_cast<int>(std::size(argv)), argv, assets, out, err);
    if (previous)
        ::setenv("ZORVELL_ASSETS", saved.c_str(), 1);
    else
        ::unsetenv("ZORVELL_ASSETS");
    result.out = out.str();
    result.err = err.str();
    return result;
}

TEST(DemoRun, ClearsTheFirstStageWithItsShippedSolution) {
    engine::test::TempDir dir("zorvell-demo");
    const Invocation run = Demo(AssetsDir(), dir / "data");
    // Stops here on failure, because the parse below throws when the output is not JSON.
    ASSERT_EQ(run.code, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["outcome"], "goal") << report.dump(2);
    EXPECT_EQ(report["stage"], "Stage_001");
    EXPECT_GE(report["cuts"].get<int>(), 1);
    EXPECT_FALSE(report.contains("error")) << report.dump(2);
}

TEST(DemoRun, AnUnreadableSolutionIsAnErrorNamingTheFile) {
    engine::test::TempDir dir("zorvell-demo");
    // Works on a private copy, as the next line overwrites a solution. The copy must be recursive
    // to bring the solutions folder along.
    std::filesystem::copy(AssetsDir(), dir / "assets", std::filesystem::copy_options::recursive);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // run. Its single step has index 0, and the error below counts it as step 1.
    std::ofstream(dir / "assets" / "solutions" / "Stage_001.json") << R"({"steps": [{"swipe": 3}]})";
    const Invocation run = Demo(dir / "assets", dir / "data");
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("--demo: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Stage_001.json: step 1"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
}

}  // namespace
}  // namespace app
