#pragma once
// A live game scene for the cutting tests: the game scene's main camera, the haptics
// manager, a canvas with the real swipe area (templates/Cutting/SwipeArea)
// and a stage manager that loads "Stages/Stage_001", a stage the test writes
// from the real board templates. Pointer samples go through the engine's UI
// event system; physics is real Box2D. Haptic impacts land in a counting fake.
//
//   WriteStage({{"B0", "Boards/BoardHingedBoth", {0, 0, 0}, {2, 0.2f, 0.4f}}});
//   StartGame();
//   Down(Screen({0, 1, 0}));
//   Drag(Screen({0, -1, 0}));          // one drag step, one frame
//   EXPECT_EQ(Boards().size(), 2u);

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/AssetRoot.h"
#include "common/EngineStack.h"
#include "common/TempDir.h"
#include "engine/assets/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/run/RunEvents.h"
#include "engine/services/IHaptics.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Ui.h"
#include "game/GameComponents.h"
#include "game/ads/InterstitialTimer.h"
#include "game/core/RemoteConfigDataStore.h"
#include "game/core/Stage.h"
#include "game/core/StageManager.h"
#include "game/cutting/Board.h"
#include "game/cutting/PointerEventHandler.h"
#include "game/services/HapticActiveManager.h"

namespace zorvell::test {

/// Counts the impacts the game asks for, by strength.
class CountingHaptics final : public engine::IHaptics {
public:
    void Impact(engine::HapticStrength strength) override { Impacts.push_back(strength); }
    std::vector<engine::HapticStrength> Impacts;
};

/// One board of a test stage, made from a real board template.
struct BoardSpec {
    std::string Name;
    std::string Template = "Boards/BoardHingedBoth";
    glm::vec3 Position{0.0f};
    glm::vec3 Scale{2.0f, 0.2f, 0.4f};
    /// Euler degrees.
    glm::vec3 Rotation{0.0f};
};

class CuttingFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    CuttingFixture() {
        MakeAssetRoot();
        _prefs = engine::Prefs::Open(_dir / "save");
        engine::Prefs::SetCurrent(_prefs.get());
        _stack = std::make_unique<engine::test::EngineStack>(
            engine::test::EngineStackDef{.Assets = _dir / "assets",
                                         .ScreenSize = glm::ivec2(540, 960),
                                         .RegisterComponents = RegisterGameComponents,
                                         .Physics = true,
                                         .Ui = true,
                                         .Events = true});
        _engine = &_stack->GetEngine();
        _ui = &_stack->Ui();
        _events = &_stack->Events();
        _haptics = std::make_shared<CountingHaptics>();
        _engine->GetServices().Register<engine::IHaptics>(_haptics);
    }

    ~CuttingFixture() override {
        _stack.reset();
        engine::Prefs::SetCurrent(nullptr);
        _prefs.reset();
        engine::Assets::SetRoot(engine::test::AssetsDir());
    }

    /// Writes templates/Stages/Stage_001.json: a Stage with a placeholder
    /// player and a door far below the view, `boards` (all in its Boards list,
    /// in order) and, when asked, a guide line.
    void WriteStage(const std::vector<BoardSpec>& boards, bool withGuideLine = true) {
        using nlohmann::json;
        json boardEntries = json::array();
        json boardRefs = json::array();
        for (const BoardSpec& b : boards) {
            boardEntries.push_back({{"name", b.Name},
                                    {"template", b.Template},
                                    {"transform",
                                     {{"position", {b.Position.x, b.Position.y, b.Position.z}},
                                      {"rotation", {b.Rotation.x, b.Rotation.y, b.Rotation.z}},
                                      {"scale", {b.Scale.x, b.Scale.y, b.Scale.z}}}}});
            boardRefs.push_back({{"ref", "Stage_001/Boards/" + b.Name}});
        }
        json stageFields = {{"_player", {{"ref", "Stage_001/Player"}, {"component", "Player"}}},
                            {"Boards", boardRefs}};
        json children = json::array();
        children.push_back({{"name", "Player"},
                            {"template", "Characters/Player"},
                            {"transform", {{"position", {-3, -40, 0}}}}});
        children.push_back(
            {{"name", "Door"}, {"template", "Door"}, {"transform", {{"position", {3, -40, 0}}}}});
        children.push_back({{"name", "Floor"},
                            {"transform", {{"position", {0, -41, 0}}, {"scale", {40, 1, 1}}}},
                            {"components", json::array({{{"type", "BoxCollider"}}})}});
        if (withGuideLine) {
            children.push_back({{"name", "GuideLine"}, {"transform", {{"position", {0, 2, 0}}}}});
            stageFields["GuideLine"] = {{"ref", "Stage_001/GuideLine"}};
        }
        children.push_back({{"name", "Boards"}, {"children", boardEntries}});
        const json stage = {{"name", "Stage_001"},
                            {"components", json::array({{{"type", "Stage"}, {"fields", stageFields}}})},
                            {"children", children}};
        std::ofstream(_dir / "assets/templates/Stages/Stage_001.json") << stage.dump(2);
    }

    /// Builds the scene and runs the first frame: the stage is live and its boards have started.
    void StartGame() {
        engine::Engine& e = *_engine;
        ASSERT_NO_FATAL_FAILURE(AddGameSceneCamera());

        e.CreateGameObject("HapticActiveManager").AddComponent<HapticActiveManager>();
        e.CreateGameObject("RemoteConfig").AddComponent<RemoteConfigDataStore>();
        e.CreateGameObject("InterstitialTimer").AddComponent<InterstitialTimer>();

        engine::GameObject& canvas = e.CreateGameObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        const engine::GameObject* area = engine::Assets::LoadTemplate("Cutting/SwipeArea");
        ASSERT_NE(area, nullptr);
        engine::GameObject& swipe = e.Instantiate(*area, &canvas.GetTransform());
        _handler = swipe.GetComponent<PointerEventHandler>();
        ASSERT_NE(_handler, nullptr);
        _trail = swipe.GetComponentInChildren<engine::TrailRenderer>();
        // A panel over the lower quarter of the screen: the pointer leaves the swipe area there.
        engine::GameObject& blocker = e.CreateGameObject("Blocker", &canvas.GetTransform());
        auto& layout = blocker.AddComponent<engine::RectTransform>();
        layout.SetAnchors({0.0f, 0.0f}, {1.0f, 0.25f});
        layout.SetSizeDelta({0.0f, 0.0f});
        blocker.AddComponent<engine::Image>();

        e.CreateGameObject("StageManager").AddComponent<StageManager>();
        Frame();
        ASSERT_NE(LiveStage(), nullptr) << "Stage_001 did not load";
        for (const auto& board : LiveStage()->Boards) ASSERT_TRUE(board && board->HasStarted());
    }

    void Frame() { _engine->Frame(FRAME); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    /// Screen pixels of a world point, as the main camera sees it.
    glm::vec2 Screen(const glm::vec3& world) const {
        const glm::vec3 s = _camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    /// Bottom edge of the swipe area (the blocker lies below), pixels.
    static float AreaBottom() { return 960.0f * 0.25f; }

    void Queue(engine::PointerPhase phase, const glm::vec2& at) { _ui->QueuePointer({phase, at, true}); }
    /// A finger goes down at `at` (delivered with the next frame).
    void Down(const glm::vec2& at) { Queue(engine::PointerPhase::Down, at); }
    void Up(const glm::vec2& at) { Queue(engine::PointerPhase::Up, at); }
    /// One drag step to `to`: the finger moves there and a frame runs.
    void Drag(const glm::vec2& to) {
        Queue(engine::PointerPhase::Move, to);
        Frame();
    }

    Stage* LiveStage() const {
        StageManager* manager = StageManager::Singleton.Get();
        return manager ? manager->CurrentStage() : nullptr;
    }
    std::vector<engine::Ref<Board>>& Boards() { return LiveStage()->Boards; }
    Board& BoardAt(std::size_t index) { return *Boards().at(index); }
    std::size_t Cuts() const { return _events->Count(engine::RunEvents::CUT); }
    std::size_t Impacts() const { return _haptics->Impacts.size(); }

    /// World x length of a board.
    static float Length(const Board& board) { return board.GetTransform().LossyScale().x; }
    /// Ends of a board from its transform now (also for a piece that has not started).
    static glm::vec3 LeftEnd(const Board& board) {
        const engine::Transform& t = board.GetTransform();
        return t.Position() - t.Right() * (t.LossyScale().x / 2.0f);
    }
    static glm::vec3 RightEnd(const Board& board) {
        const engine::Transform& t = board.GetTransform();
        return t.Position() + t.Right() * (t.LossyScale().x / 2.0f);
    }

    engine::Engine& Engine() { return *_engine; }
    engine::Camera& Camera() { return *_camera; }
    PointerEventHandler& Handler() { return *_handler; }
    engine::TrailRenderer& Trail() { return *_trail; }
    CountingHaptics& Haptics() { return *_haptics; }

private:
    /// The game scene's own main camera entry, built as the scene builds it.
    void AddGameSceneCamera() {
        const auto scene = engine::Assets::LoadJson("scenes/GameScene.json");
        ASSERT_TRUE(scene && scene->contains("objects"));
        for (const nlohmann::json& entry : (*scene)["objects"]) {
            if (entry.value("name", "") != "Main Camera") continue;
            engine::LoadErrors errors("scenes/GameScene.json");
            std::unique_ptr<engine::GameObject> camera =
                engine::Assets::ReadTemplateText(entry.dump(), errors);
            ASSERT_NE(camera, nullptr);
            _camera = _engine->Instantiate(*camera).GetComponent<engine::Camera>();
            ASSERT_NE(_camera, nullptr);
            ASSERT_EQ(engine::Camera::Main(), _camera);
            return;
        }
        FAIL() << "GameScene has no \"Main Camera\"";
    }

    /// assets/ of the test: every real asset folder linked in, except
    /// templates/Stages, which is the test's own.
    void MakeAssetRoot() {
        namespace fs = std::filesystem;
        const fs::path real = engine::test::AssetsDir();
        const fs::path root = _dir / "assets";
        fs::create_directories(root / "templates" / "Stages");
        for (const auto& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "templates")
                fs::create_symlink(entry.path(), root / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(real / "templates"))
            if (entry.path().filename() != "Stages")
                fs::create_symlink(entry.path(), root / "templates" / entry.path().filename());
    }

    engine::test::TempDir _dir{"zorvell-cutting"};
    std::unique_ptr<engine::Prefs> _prefs;
    std::unique_ptr<engine::test::EngineStack> _stack;
    engine::Engine* _engine = nullptr;
    engine::UiSystem* _ui = nullptr;
    engine::RunEvents* _events = nullptr;
    std::shared_ptr<CountingHaptics> _haptics;
    engine::Camera* _camera = nullptr;
    PointerEventHandler* _handler = nullptr;
    engine::TrailRenderer* _trail = nullptr;
};

}  // namespace zorvell::test
