#pragma once
// A running engine over a real SQLite save in a temporary directory, for the
// level-flow tests. Frames advance game time at a fixed rate.
//
//   class MyTest : public GameFixture {};
//   TEST_F(MyTest, ...) { Frames(3); RunFor(1.5f); ReopenSave(); }

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/EngineStack.h"
#include "common/FieldSetter.h"
#include "common/TempDir.h"
#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"

namespace zorvell::test {

using engine::test::SetRef;

class GameFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    GameFixture() { OpenSave(); }
    ~GameFixture() override {
        StopEngine();
        engine::Prefs::SetCurrent(nullptr);
    }

    /// The engine, built on first use as `_stackDef` says.
    engine::Engine& Engine() { return Stack().GetEngine(); }
    engine::test::EngineStack& Stack() {
        if (!_stack) _stack = std::make_unique<engine::test::EngineStack>(_stackDef);
        return *_stack;
    }
    /// Tears the engine and its systems down (every object destroyed with its life-cycle calls).
    void StopEngine() { _stack.reset(); }

    /// Opens the save file in the temporary directory and makes it the current store.
    void OpenSave() {
        engine::Prefs::SetCurrent(nullptr);
        _prefs.reset();
        _prefs = engine::Prefs::Open(_dir.Path());
        engine::Prefs::SetCurrent(_prefs.get());
    }
    /// Closes the save file (no store is current), so a test can change it as another program would.
    void CloseSave() {
        engine::Prefs::SetCurrent(nullptr);
        _prefs.reset();
    }
    engine::Prefs& Save() { return *_prefs; }
    const engine::test::TempDir& Dir() const { return _dir; }

    void Frames(int count, float dt = FRAME) {
        for (int i = 0; i < count; ++i) Engine().Frame(dt);
    }
    /// Runs frames until `seconds` of game time have passed.
    void RunFor(float seconds, float dt = FRAME) {
        Frames(static_cast<int>(std::ceil(seconds / dt - 1e-4f)), dt);
    }
    /// Runs frames until `done` holds or `seconds` have passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, float seconds, float dt = FRAME) {
        const int limit = static_cast<int>(std::ceil(seconds / dt));
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Engine().Frame(dt);
        }
        return done();
    }
    float Now() { return Engine().Time().time; }

private:
    engine::test::TempDir _dir{"zorvell-levelloop"};
    std::unique_ptr<engine::Prefs> _prefs;
    std::unique_ptr<engine::test::EngineStack> _stack;

protected:
    /// What Engine() builds; a fixture sets it before the first use.
    engine::test::EngineStackDef _stackDef;
};

}  // namespace zorvell::test
