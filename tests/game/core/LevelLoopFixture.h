#pragma once
// The game scene running for real: registered components, the asset root,
// the physics system with the project's collision matrix, the UI system, a
// run-event sink and the save in a temporary directory.
//
//   class MyTest : public test::LevelLoopFixture {};
//   TEST_F(MyTest, ...) {
//       StartGame();                                   // loads GameScene, runs its first frame
//       ASSERT_TRUE(WaitFor("clear-screen", 15));
//       Click("Canvas/ClearResult/NextButton");
//   }
//
// Tests that need other stage templates copy the assets first (UseCopiedAssets)
// and add or remove templates in the copy.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "GameFixture.h"
#include "common/AssetRoot.h"
#include "engine/assets/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/run/LaunchOptions.h"
#include "engine/run/RunEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/core/StageManager.h"
#include "game/services/GDPRManager.h"

namespace zorvell::test {

class LevelLoopFixture : public GameFixture {
protected:
    LevelLoopFixture() {
        _stackDef.RegisterComponents = RegisterGameComponents;
        engine::test::RegisterStackComponents(RegisterGameComponents);
        // The level loop is tested on stages of its own (a walk to the door, a
        // pit, a fire ball), so the shipped stages can change freely.
        CopyAssets();
        for (int id : {1, 2, 3}) AddStage(id, id);
    }
    ~LevelLoopFixture() override {
        StopGame();
        engine::Assets::SetRoot(engine::test::AssetsDir());
    }

    /// Copies the assets into the temporary directory and reads them from there.
    void CopyAssets() {
        _assets = Dir() / "assets";
        std::filesystem::copy(engine::test::AssetsDir(), _assets, std::filesystem::copy_options::recursive);
        UseCopiedAssets();
    }

    /// The test stages: Stage_001 walks to the door, Stage_002 has a pit, Stage_003 a fire ball.
    static std::filesystem::path FixtureStages() {
        return std::filesystem::path(ZORVELL_SOURCE_DIR) / "tests/game/core/fixtures/Stages";
    }

    /// Removes every stage template from the copied assets the test runs on.
    void UseCopiedAssets() {
        std::filesystem::remove_all(_assets / "templates/Stages");
        std::filesystem::create_directories(_assets / "templates/Stages");
        engine::Assets::SetRoot(_assets);
    }
    /// Writes stage `id` into the copied assets as a copy of test stage `from`, renamed.
    void AddStage(int id, int from = 1) {
        const std::string source = StageName(from), target = StageName(id);
        std::ifstream in(FixtureStages() / (source + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        std::string json = text.str();
        for (std::size_t at = json.find(source); at != std::string::npos;
             at = json.find(source, at + target.size()))
            json.replace(at, source.size(), target);
        std::ofstream(_assets / "templates/Stages" / (target + ".json")) << json;
        engine::Assets::SetRoot(_assets);  // forget what was cached
    }
    static std::string StageName(int id) {
        return StageManager::StagePath(id).substr(std::string("Stages/").size());
    }

    /// Plays every level on stage `id`, as `--stage id` does.
    void SetDebugStage(int id) { _debugStage = id; }
    /// Leaves consent to the player: the game starts on the consent screen as on a fresh install.
    void KeepConsentScreen() { _consentScreen = true; }

    /// The run-event sink, the launch options, physics and the UI, on an empty scene.
    void StartSystems() {
        Engine().GetServices().Register<engine::RunEvents>(_events = std::make_shared<engine::RunEvents>());
        auto launch = std::make_shared<engine::LaunchOptions>();
        if (_debugStage) launch->Stage = *_debugStage;
        Engine().GetServices().Register<engine::LaunchOptions>(launch);
        Stack().AddPhysics();
        _ui = &Stack().AddUi();
    }
    /// Builds GameScene (creation calls done, no frame run yet).
    void LoadGame() {
        StartSystems();
        ASSERT_TRUE(engine::Assets::RegisterSceneFile(Engine(), "GameScene"));
        if (!_consentScreen) zorvell::GDPRManager::StoreAccepted();  // the level loop, not the consent screen
        ASSERT_TRUE(Engine().LoadSceneNow("GameScene"));
    }
    /// Builds GameScene and runs its first frame (the first level loads).
    void StartGame() {
        LoadGame();
        Frames(1);
    }
    void StopGame() {
        _ui = nullptr;
        StopEngine();
    }
    /// A restart of the app: the engine goes, the save file is opened again.
    void Restart() {
        StopGame();
        OpenSave();
        StartGame();
    }

    StageManager& Manager() {
        StageManager* manager = StageManager::Singleton.Get();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
    Stage* CurrentStage() { return Manager().CurrentStage(); }
    std::string CurrentStageName() {
        Stage* stage = CurrentStage();
        return stage ? stage->GetGameObject().Name() : std::string("(none)");
    }
    /// An object of the scene by path from a root ("Canvas/ClearResult"), active or not.
    engine::GameObject* Object(const std::string& path) {
        const std::size_t slash = path.find('/');
        const std::string rootName = path.substr(0, slash);
        for (engine::GameObject* root : Engine().ActiveScene().Roots()) {
            if (root->Name() != rootName) continue;
            engine::Transform* at = &root->GetTransform();
            for (std::size_t from = slash; at && from != std::string::npos;) {
                const std::size_t next = path.find('/', from + 1);
                at = at->Find(
                    path.substr(from + 1, next == std::string::npos ? std::string::npos : next - from - 1));
                from = next;
            }
            return at ? &at->GetGameObject() : nullptr;
        }
        return nullptr;
    }
    bool IsShown(const std::string& path) {
        engine::GameObject* object = Object(path);
        return object && object->ActiveInHierarchy();
    }
    std::string LevelLabel() { return Object("Canvas/LevelText")->GetComponent<engine::Text>()->GetText(); }
    /// Clicks the button at `path` (as a tap on it would).
    void Click(const std::string& path) {
        engine::GameObject* object = Object(path);
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<engine::Button>()->OnClick.Invoke();
    }
    /// Taps the shown UI element named `name` through the pointer events, then runs two frames.
    void Tap(const std::string& name) {
        auto centre = _ui->ScreenCenterOf(name);
        ASSERT_TRUE(centre.has_value()) << name << " is not shown";
        _ui->QueuePointer({engine::PointerPhase::Down, *centre});
        _ui->QueuePointer({engine::PointerPhase::Up, *centre});
        Frames(2);
    }

    engine::RunEvents& Events() { return *_events; }
    /// Runs until one more event `name` than now has been posted; false after `seconds`.
    bool WaitFor(const std::string& name, float seconds) {
        const std::size_t before = Events().Count(name);
        return RunUntil([&] { return Events().Count(name) > before; }, seconds);
    }
    /// Time of the last event named `name`, or -1.
    float LastTime(const std::string& name) {
        float time = -1.0f;
        for (const auto& event : Events().Events())
            if (event.Name == name) time = event.Time;
        return time;
    }

private:
    std::filesystem::path _assets;
    std::optional<int> _debugStage;
    bool _consentScreen = false;
    std::shared_ptr<engine::RunEvents> _events;
    engine::UiSystem* _ui = nullptr;
};

}  // namespace zorvell::test
