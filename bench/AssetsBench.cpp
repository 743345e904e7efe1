// Cost of reading a stage-sized template (parse, build, resolve references)
// and of instantiating the loaded tree, for stages of 10 to 80 boards.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace {

using namespace engine;

// Times two stages of handling one generated JSON template: turning its text into an object tree,
// and copying a tree that is already loaded. The three component types give that tree references
// to resolve, since a stage lists its boards and each board points at its two hinges. The stage
// text takes its boards from the template Parts/Board, so a BenchAssets has to be alive first: it
// registers the types, writes that template and sets the asset root. Both benchmarks take the
// number of boards as their argument.
class BenchHinge : public Component {
    ENGINE_COMPONENT(BenchHinge)
public:
    float anchor = 0.5f;
    glm::vec3 axis{0.0f, 0.0f, 1.0f};
    void VisitFields(FieldVisitor& v) override {
        v.Field("anchor", anchor);
        v.Field("axis", axis);
    }
};

class BenchBoard : public Component {
    ENGINE_COMPONENT(BenchBoard)
public:
    float length = 1.0f;
    glm::vec4 color{1.0f};
    Ref<BenchHinge> LeftJoint;
    Ref<BenchHinge> RightJoint;
    void VisitFields(FieldVisitor& v) override {
        v.Field("length", length);
        v.Field("color", color);
        v.Field("LeftJoint", LeftJoint);
        v.Field("RightJoint", RightJoint);
    }
};

class BenchStage : public Component {
    ENGINE_COMPONENT(BenchStage)
public:
    std::vector<Ref<BenchBoard>> Boards;
    void VisitFields(FieldVisitor& v) override { v.Field("Boards", Boards); }
};

// Reference paths start with the root object's own name, so Board/Left is the child Left of this
// root. The "name" values and the paths have to change together.
const char* BOARD = R"({ "name": "Board", "layer": 8,
  "components": [ { "type": "BenchBoard", "fields": {
      "LeftJoint": { "ref": "Board/Left", "component": "BenchHinge" },
      "RightJoint": { "ref": "Board/Right", "component": "BenchHinge" } } } ],
  "children": [ { "name": "Left", "transform": { "position": [-0.5, 0, 0] },
                  "components": [ { "type": "BenchHinge", "fields": { "anchor": 0 } } ] },
                { "name": "Right", "transform": { "position": [0.5, 0, 0] },
                  "components": [ { "type": "BenchHinge", "fields": { "anchor": 1 } } ] } ] })";

// The reference list and the child objects are built in one loop because their names must agree.
// For boards = 2 the list holds Stage/Boards/Board_0 and Stage/Boards/Board_1, and the children
// are Board_0 at x = 0 and Board_1 at x = 1. With 0 both arrays are empty, which is still valid
// JSON.
std::string Stage(int boards) {
    std::string list;
    std::string children;
    for (int i = 0; i < boards; ++i) {
        const std::string name = "Board_" + std::to_string(i);
        list += (i ? ", " : "") + std::string(R"({ "ref": "Stage/Boards/)") + name + R"(" })";
        children += (i ? ", " : "") + std::string(R"({ "name": ")") + name +
                    R"(", "template": "Parts/Board", "transform": { "position": [)" + std::to_string(i) +
                    R"(, 1, 0], "rotation": [0, 0, 15], "scale": [2, 0.2, 1] },
                       "components": [ { "type": "BenchBoard", "fields": { "color": [0.8, 0.6, 0.3] } } ] })";
    }
    return R"({ "name": "Stage", "components": [ { "type": "BenchStage", "fields": { "Boards": [ )" + list +
           R"( ] } } ], "children": [ { "name": "Boards", "children": [ )" + children + " ] } ] }";
}

// An asset root in a fresh directory under /tmp with the board template.
struct BenchAssets {
    BenchAssets() {
        ComponentRegistry::Global().Register<BenchHinge>();
        ComponentRegistry::Global().Register<BenchBoard>();
        ComponentRegistry::Global().Register<BenchStage>();
        std::string pattern = "/tmp/zorvell-bench-XXXXXX";
        // mkdtemp replaces the X characters in place, so the pattern must be a writable string and
        // Dir can be set only afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        Dir = pattern;
        std::filesystem::create_directories(Dir / "templates/Parts");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a template is read.
        std::ofstream(Dir / "templates/Parts/Board.json") << BOARD;
        Assets::SetRoot(Dir);
    }
    ~BenchAssets() {
        // Each run makes a new directory but reuses the names Stage and Parts/Board, with 10
        // boards in one run and 80 in another, so loaded templates must not carry over.
        Assets::ClearCache();
        std::error_code ignored;
        std::filesystem::remove_all(Dir, ignored);
    }
    std::filesystem::path Dir;
};

void BM_ReadStageTemplate(benchmark::State& state) {
    BenchAssets assets;
    const std::string text = Stage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LoadErrors errors("Stage.json");
        auto root = Assets::ReadTemplateText(text, errors);
        if (!root) state.SkipWithError("stage did not load");
        benchmark::DoNotOptimize(root);
    }
    // Counts the stage text alone; the bytes of Board.json are not included.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadStageTemplate)->Arg(10)->Arg(80)->Unit(benchmark::kMicrosecond);

void BM_InstantiateStage(benchmark::State& state) {
    BenchAssets assets;
    std::ofstream(assets.Dir / "templates/Stage.json") << Stage(static_cast<int>(state.range(0)));
    // Loaded once before the loop, so parsing stays out of the measured time.
    const GameObject* stage = Assets::LoadTemplate("Stage");
    if (!stage) {
        state.SkipWithError("stage did not load");
        return;
    }
    Engine engine;
    for (auto _ : state) {
        GameObject& copy = engine.Instantiate(*stage);
        Engine::Destroy(copy);
        // Runs inside the timed loop, so the result covers copying, destroying and an engine frame
        // with a zero time step.
        engine.Frame(0.0f);  // frees the copy
    }
}
BENCHMARK(BM_InstantiateStage)->Arg(10)->Arg(80)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
