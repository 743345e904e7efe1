// Cost of one drag step of the swipe over a stage of 50 or 500 boards (made from
// the real board template, hinged at both ends, with live Box2D bodies): the
// step projects both ends of every board and tests one segment pair each.
// A step that crosses no board is the common case; one that cuts a board
// adds the copy of its object, its body and hinges.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/ui/UiComponents.h"
#include "game/GameComponents.h"
#include "game/cutting/Board.h"
#include "game/cutting/PointerEventHandler.h"
#include "game/services/HapticActiveManager.h"

namespace {

constexpr int COLUMNS = 5;
constexpr float FRAME = 1.0f / 60.0f;

/// `count` boards in a grid of 5 columns (rows 1 unit apart, upwards from
/// y = −4.5) in front of a camera at z = −10.
class BoardField {
public:
    explicit BoardField(int count = 50) : _rows(count / COLUMNS) {
        engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
        engine::RegisterPhysicsComponents(registry);
        engine::RegisterRenderComponents(registry);
        engine::RegisterUiComponents(registry);
        zorvell::RegisterGameComponents(registry);
        engine::Assets::SetRoot(std::filesystem::path(ZORVELL_SOURCE_DIR) / "assets");
        _physics = std::make_unique<engine::PhysicsSystem>(_engine);
        engine::GameObject& cameraObject = _engine.CreateGameObject("Main Camera");
        cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        Camera = &cameraObject.AddComponent<engine::Camera>();
        _engine.CreateGameObject("Haptics").AddComponent<zorvell::HapticActiveManager>();
        _template = engine::Assets::LoadTemplate("Boards/BoardHingedBoth");
        if (!_template) std::abort();
        Build();
    }
    ~BoardField() { _physics.reset(); }

    /// Replaces every board (and piece) by a fresh grid whose boards have started.
    void Build() {
        if (_root) engine::Engine::Destroy(*_root);
        _root = &_engine.CreateGameObject("Boards");
        Boards.clear();
        for (int row = 0; row < _rows; ++row) {
            for (int column = 0; column < COLUMNS; ++column) {
                const glm::vec3 at(-3.2f + 1.6f * column, -4.5f + 1.0f * row, 0.0f);
                engine::GameObject& board =
                    _engine.Instantiate(*_template, at, glm::quat(1, 0, 0, 0), &_root->GetTransform());
                board.GetTransform().SetLocalScale({1.2f, 0.1f, 0.3f});
                Boards.emplace_back(board.GetComponent<zorvell::Board>());
            }
        }
        _engine.Frame(FRAME);
    }

    /// Screen pixels of a world point.
    glm::vec2 Screen(const glm::vec3& world) const {
        const glm::vec3 s = Camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    engine::Camera* Camera = nullptr;
    zorvell::PointerEventHandler::BoardList Boards;

private:
    int _rows;
    engine::Engine _engine;
    std::unique_ptr<engine::PhysicsSystem> _physics;
    const engine::GameObject* _template = nullptr;
    engine::GameObject* _root = nullptr;
};

void BM_DragStepMissingAll(benchmark::State& state) {
    BoardField field(static_cast<int>(state.range(0)));
    // Between two columns, from the top row to the bottom one: near every board, across none.
    const glm::vec2 from = field.Screen({-2.4f, 4.6f, 0});
    const glm::vec2 to = field.Screen({-2.4f, -4.6f, 0});
    // As the swipe does it: each board's ends of the previous step are kept for the next.
    zorvell::PointerEventHandler::StrokeEnds ends;
    int cuts = 0;
    for (auto _ : state) {
        cuts += zorvell::PointerEventHandler::CutAlong(*field.Camera, field.Boards, from, to, &ends);
        benchmark::ClobberMemory();
    }
    if (cuts != 0) state.SkipWithError("the step cut a board");
}
BENCHMARK(BM_DragStepMissingAll)->Arg(50)->Arg(500);

void BM_DragStepCuttingOneOf50(benchmark::State& state) {
    BoardField field;
    // A short step across the middle board of the first column.
    const glm::vec2 from = field.Screen({-3.2f, 0.8f, 0});
    const glm::vec2 to = field.Screen({-3.2f, 0.2f, 0});
    for (auto _ : state) {
        state.PauseTiming();
        field.Build();
        state.ResumeTiming();
        if (zorvell::PointerEventHandler::CutAlong(*field.Camera, field.Boards, from, to) != 1)
            state.SkipWithError("the step did not cut exactly one board");
    }
}
BENCHMARK(BM_DragStepCuttingOneOf50)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
