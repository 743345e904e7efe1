#pragma once
// A bare engine over a real save in a temporary directory, with the given
// settings; fakes of the outside services are registered by each test.

#include <memory>
#include <nlohmann/json.hpp>

#include "common/TempDir.h"
#include "engine/core/Engine.h"
#include "engine/run/RunEvents.h"
#include "engine/run/Settings.h"
#include "engine/store/Prefs.h"

namespace zorvell::test {

struct ServicesFixture {
    static constexpr float FRAME = 1.0f / 60.0f;

    explicit ServicesFixture(nlohmann::json settings = nlohmann::json::object()) {
        prefs = engine::Prefs::Open(dir.Path());
        engine::Prefs::SetCurrent(prefs.get());
        Start(std::move(settings));
    }
    ~ServicesFixture() {
        engine.reset();
        engine::Prefs::SetCurrent(nullptr);
    }
    /// A restart: a new engine over the same save.
    void Restart(nlohmann::json settings = nlohmann::json::object()) {
        engine.reset();
        Start(std::move(settings));
    }
    void Start(nlohmann::json settings) {
        engine = std::make_unique<engine::Engine>();
        engine->GetServices().Register<engine::Settings>(
            std::make_shared<engine::Settings>(std::move(settings)));
        events = std::make_shared<engine::RunEvents>();
        engine->GetServices().Register<engine::RunEvents>(events);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->Frame(FRAME);
    }

    engine::test::TempDir dir{"zorvell-services"};
    std::unique_ptr<engine::Prefs> prefs;
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<engine::RunEvents> events;
};

}  // namespace zorvell::test
